# Source lists, relative to the repository's root: the code both PCs share,
# the emulated machine, the graphics library and each program's own files;
# and the flags of the portable code.

# gfx/, game/ and demos/ must also build for real mode: freestanding rules.
set(PORTABLE_FLAGS -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-math-errno)

# Freestanding code built into the host and DOS ports.
set(PC_SHARED_SOURCES pc/shared/run_error.cpp pc/shared/key_split.cpp pc/shared/script_rules.cpp
  pc/shared/device_names.cpp)

# The emulated PC without a frontend.
set(PC_MACHINE_SOURCES
  pc/emu/machine/machine.cpp pc/emu/machine/config.cpp pc/emu/machine/power.cpp
  pc/emu/machine/memory.cpp pc/emu/machine/xms_driver.cpp pc/emu/machine/video_bios.cpp
  pc/emu/machine/mouse_driver.cpp pc/emu/machine/retrace.cpp pc/emu/machine/pc_calls.cpp
  pc/emu/machine/dos_runtime.cpp pc/emu/machine/dos_names.cpp pc/emu/machine/stop_signals.cpp
  pc/emu/machine/entry_gate.cpp pc/emu/machine/shown_bytes.cpp pc/emu/machine/settings_table.cpp)

set(GFX_SOURCES gfx/bios.cpp gfx/xms.cpp gfx/frame.cpp gfx/pointer.cpp gfx/gfxinit.cpp
  gfx/font.cpp gfx/pcx.cpp gfx/circle.cpp gfx/library_state.cpp)

# The game's move evaluation, also on its own for its tests and benchmarks.
# It is the game's hot loop: the host build optimises all of its code fully,
# the page's build velmork's module; no flag of its own, so that the
# benchmarks compile it as they compile its limit.
set(EVALUATION_SOURCES game/evaluate.cpp)

# The programs, from programs.txt: PROGRAMS holds their names and, for each,
# PROGRAM_<name>_DOS its 8.3 name, _FORM the library's form, _SOURCES its
# sources, _DATA its data files, _KEYS its touch keys (comma-separated)
# and _TEXT what it is.
set(PROGRAM_LIST ${CMAKE_CURRENT_LIST_DIR}/programs.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROGRAM_LIST})
file(STRINGS ${PROGRAM_LIST} PROGRAM_LINES REGEX "^[^# ]")
set(PROGRAMS)
foreach(program_line ${PROGRAM_LINES})
  if(NOT program_line MATCHES "^([a-z0-9_]+) +([A-Z0-9_]+) +(game|common) +([^ ]+) +([^ ]+) +([^ ]+) +(.+)$")
    message(FATAL_ERROR "programs.txt: not a program's line: ${program_line}")
  endif()
  set(program ${CMAKE_MATCH_1})
  list(APPEND PROGRAMS ${program})
  set(PROGRAM_${program}_DOS ${CMAKE_MATCH_2})
  set(PROGRAM_${program}_FORM ${CMAKE_MATCH_3})
  set(PROGRAM_${program}_KEYS ${CMAKE_MATCH_6})
  set(PROGRAM_${program}_TEXT ${CMAKE_MATCH_7})
  string(REPLACE "," ";" PROGRAM_${program}_SOURCES ${CMAKE_MATCH_4})
  set(PROGRAM_${program}_DATA ${CMAKE_MATCH_5})
  if(PROGRAM_${program}_DATA STREQUAL "-")
    set(PROGRAM_${program}_DATA)
  endif()
  string(REPLACE "," ";" PROGRAM_${program}_DATA "${PROGRAM_${program}_DATA}")
endforeach()
