# The real-mode .COM programs: every source compiled once with one set of
# real-mode flags, each program linked by com.ld to ELF and cut to a .COM.
set(DOS_CXX_FLAGS -m16 -march=i386 -Os -fomit-frame-pointer -std=c++17 ${PORTABLE_FLAGS} -fno-pic -fno-stack-protector
  -fno-asynchronous-unwind-tables -fno-tree-loop-distribute-patterns -ffunction-sections -fdata-sections -malign-data=abi
  -nostdlib -DPC_REAL_MODE -Wall -I${CMAKE_SOURCE_DIR} -I${CMAKE_SOURCE_DIR}/pc/dos/seam)
# The few sources whose loops a frame spends its time in are optimised for
# speed instead: at -Os a circle's point costs 14 to 17 instructions, its
# column kept on the stack, at -O2 11, for about 250 bytes of RINGDEMO.COM.
set(DOS_SPEED_SOURCES gfx/circle.cpp)
set(DOS_OBJECT_DIR ${CMAKE_BINARY_DIR}/dos/obj)
set(DOS_LINKER_SCRIPT ${CMAKE_SOURCE_DIR}/pc/dos/com.ld)

# The platform beneath every program; the harness builds take their input
# from a script instead of the keyboard.
set(DOS_PLATFORM pc/dos/crt0.S pc/dos/interrupts.S pc/dos/pc_calls.cpp pc/dos/dos_runtime.cpp
  pc/dos/keyboard.cpp pc/dos/string.cpp ${PC_SHARED_SOURCES})
set(DOS_KEYBOARD_INPUT pc/dos/input_keyboard.cpp)
set(DOS_SCRIPT_INPUT pc/dos/harness.cpp)

# dos_object(<source> <variable>): the object of a source, compiled once.
function(dos_object source variable)
  string(REPLACE "/" "_" stem ${source})
  set(object ${DOS_OBJECT_DIR}/${stem}.o)
  get_property(made GLOBAL PROPERTY DOS_OBJECTS)
  if(NOT object IN_LIST made)
    set_property(GLOBAL APPEND PROPERTY DOS_OBJECTS ${object})
    if(source MATCHES "\\.S$")
      set(flags -m16 -DPC_REAL_MODE)
    else()
      set(flags ${DOS_CXX_FLAGS})
      if(source IN_LIST DOS_SPEED_SOURCES)
        list(TRANSFORM flags REPLACE "^-Os$" "-O2")
      endif()
    endif()
    add_custom_command(OUTPUT ${object}
      COMMAND ${CMAKE_CXX_COMPILER} ${flags} -MD -MF ${object}.d -c ${CMAKE_SOURCE_DIR}/${source} -o ${object}
      DEPENDS ${CMAKE_SOURCE_DIR}/${source}
      DEPFILE ${object}.d
      COMMENT "DOS object ${source}"
      VERBATIM)
  endif()
  set(${variable} ${object} PARENT_SCOPE)
endfunction()

# dos_link(<NAME> <folder> <sources>...): the command that makes <folder>/<NAME>.COM.
function(dos_link name folder)
  set(objects)
  foreach(source ${ARGN})
    dos_object(${source} object)
    list(APPEND objects ${object})
  endforeach()
  get_filename_component(kind ${folder} NAME)
  set(elf ${DOS_OBJECT_DIR}/${kind}_${name}.elf)
  add_custom_command(OUTPUT ${folder}/${name}.COM
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ld -m elf_i386 --gc-sections -z noexecstack --no-warn-rwx-segments -T ${DOS_LINKER_SCRIPT} -Map ${elf}.map ${objects} -o ${elf}
    COMMAND ${CMAKE_SOURCE_DIR}/tools/checks/check_no_x87.sh ${elf}
    COMMAND objcopy -O binary ${elf} ${folder}/${name}.COM
    DEPENDS ${objects} ${DOS_LINKER_SCRIPT} ${CMAKE_SOURCE_DIR}/tools/checks/check_no_x87.sh
    COMMENT "DOS program ${folder}/${name}.COM"
    VERBATIM)
endfunction()

# dos_program(<NAME> <folder> <sources>...): a .COM that every build makes.
function(dos_program name folder)
  dos_link(${name} ${folder} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY DOS_PROGRAMS ${folder}/${name}.COM)
endfunction()

# dos_program_pair(<NAME> <form> <sources>...): the program and its harness build.
function(dos_program_pair name form)
  set(library ${GFX_SOURCES} gfx/form_${form}.cpp)
  dos_program(${name} ${DOS_FOLDER} ${DOS_PLATFORM} ${DOS_KEYBOARD_INPUT} ${library} ${ARGN})
  dos_program(${name} ${DOS_FOLDER}/harness ${DOS_PLATFORM} ${DOS_SCRIPT_INPUT} ${library} ${ARGN})
endfunction()

file(MAKE_DIRECTORY ${DOS_OBJECT_DIR})
set(DOS_FOLDER ${CMAKE_BINARY_DIR}/dos)
foreach(program ${PROGRAMS})
  dos_program_pair(${PROGRAM_${program}_DOS} ${PROGRAM_${program}_FORM} ${PROGRAM_${program}_SOURCES})
endforeach()
foreach(test DOSTEST XMSFREE KEYLEFT REALCALL)
  string(TOLOWER ${test} file)
  dos_program(${test} ${DOS_FOLDER} ${DOS_PLATFORM} ${DOS_KEYBOARD_INPUT} ${GFX_SOURCES} gfx/form_common.cpp
    tests/dos/${file}.cpp)
endforeach()
dos_program(HARNKEYS ${DOS_FOLDER}/harness ${DOS_PLATFORM} ${DOS_SCRIPT_INPUT} ${GFX_SOURCES} gfx/form_common.cpp
  tests/dos/harnkeys.cpp)
# The common form, ringdemo's: its frames are timed without the game's
# retrace waits.
dos_program(DOSBENCH ${DOS_FOLDER} ${DOS_PLATFORM} ${DOS_KEYBOARD_INPUT} ${GFX_SOURCES} gfx/form_common.cpp
  ${EVALUATION_SOURCES} demos/ring_frame.cpp bench/dos/dosbench.cpp)
dos_program(TICKS ${DOS_FOLDER} ${DOS_PLATFORM} ${DOS_KEYBOARD_INPUT} bench/dos/ticks.cpp)
# Made only by their tests: programs the link must refuse.
foreach(refused needs_helper too_big uses_x87)
  string(TOUPPER ${refused} name)
  dos_link(${name} ${DOS_FOLDER}/refused ${DOS_PLATFORM} ${DOS_KEYBOARD_INPUT} tests/dos/${refused}.cpp)
  add_custom_target(dos_link_${refused} DEPENDS ${DOS_FOLDER}/refused/${name}.COM)
endforeach()

get_property(programs GLOBAL PROPERTY DOS_PROGRAMS)
add_custom_target(dos_programs ALL DEPENDS ${programs})
