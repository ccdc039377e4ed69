// The library's state: every variable the library changes is defined with
// LIBRARY_STATE, so that they all lie in one section and ResetLibraryState
// puts them back to zero, as they are when a program starts. (The tests
// run one program after another in one process; a check of the build finds
// any variable defined without it.)
#pragma once

#define LIBRARY_STATE __attribute__((section("library_state")))

// Called by the tests' fixture, which starts each test as a program start.
void ResetLibraryState();
