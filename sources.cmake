# Source lists, relative to the repository's root: the code both PCs share,
# the emulated machine, the graphics library and each program's own files;
# and the flags of the portable code.

# gfx/, game/ and demos/ must also build for real mode: freestanding rules.
set(PORTABLE_FLAGS -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-math-errno)

# Freestanding code built into the host and DOS ports.
set(PC_SHARED_SOURCES pc/shared/run_error.cpp pc/shared/key_split.cpp pc/shared/script_rules.cpp)

# The emulated PC without a frontend.
set(PC_MACHINE_SOURCES
  pc/emu/machine/machine.cpp pc/emu/machine/config.cpp pc/emu/machine/power.cpp
  pc/emu/machine/memory.cpp pc/emu/machine/xms_driver.cpp pc/emu/machine/video_bios.cpp
  pc/emu/machine/mouse_driver.cpp pc/emu/machine/retrace.cpp pc/emu/machine/pc_calls.cpp
  pc/emu/machine/dos_runtime.cpp pc/emu/machine/stop_signals.cpp pc/emu/machine/entry_gate.cpp)

set(GFX_SOURCES gfx/bios.cpp gfx/xms.cpp gfx/frame.cpp gfx/pointer.cpp gfx/gfxinit.cpp
  gfx/font.cpp gfx/pcx.cpp gfx/circle.cpp gfx/library_state.cpp)

# The programs' own sources, the same for every build.
set(COLORTEST_SOURCES demos/colortest.cpp)
set(RINGDEMO_SOURCES demos/ringdemo.cpp demos/exponent_text.cpp demos/ring_radius.cpp)
set(PIXO_SOURCES demos/pixo.cpp)
set(VELMORK_SOURCES game/velmork.cpp game/matchplay.cpp)
set(EVALUATION_SOURCES game/evaluate.cpp)
