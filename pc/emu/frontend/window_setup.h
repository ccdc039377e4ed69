// What the window frontend needs before its first window: its settings,
// a display that really shows something, and the scale that fits it.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <string>

struct SDL_Window;

namespace emu {

struct WindowSettings {
  std::string program;           // the program's name, for titles and files
  int scale = 0;                 // PC_SCALE, 0: the largest that fits
  std::string screenshotFolder;  // PC_SCREENSHOTS, default the current folder
};

// Reads PC_SCALE and PC_SCREENSHOTS; a bad value ends with status 2.
WindowSettings WindowSettingsFromEnvironment(const char* programPath);
// Starts SDL's video on a real display (or the driver SDL_VIDEODRIVER
// names); otherwise one line on stderr and status 2, at once.
void OpenDisplay(const std::string& program);
// The integer scale for a new window: the largest that fits the usable
// desktop, or the requested one when it fits (else clamped, with a note).
int WindowScale(int requested);
// The X server destroyed or lost the window (its errors are caught here).
bool WindowGone();
// A window's own X connection is watched for the server's loss too (a
// client may kill it alone); ends the run with the lost connection's line
// and status 3 when a connection to the X server is found closed.
void WatchWindow(SDL_Window* window);
void EndIfXServerLost();

// Whether a window manager looks after the window's place, size and full
// screen (on Wayland the compositor always does; on X only when one runs).
bool WindowManaged(SDL_Window* window);
// A hidden window's first place is the window manager's choice, not a
// position of ours (SDL asks for one); without a manager, the screen's centre.
void LeavePlacementToManager(SDL_Window* window);

}  // namespace emu
