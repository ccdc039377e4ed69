// The library's state back at zero.
#include "gfx/library_state.h"

#include <stddef.h>

// The section's bounds, which the linker gives a section with a C name (on
// DOS, the linker script).
extern "C" char __start_library_state[], __stop_library_state[];

void ResetLibraryState() {
  __builtin_memset(__start_library_state, 0,
                   static_cast<size_t>(__stop_library_state - __start_library_state));
}
