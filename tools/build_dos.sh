#!/bin/sh
# Builds the four programs as real-mode .COM files (DOS, 386 or later):
# tools/build_dos.sh <source folder> <output folder>
# The same g++ with -m16, our linker script, no C library.
set -e
root=$1
out=$2
objects=$out/obj
mkdir -p "$objects"
flags="-m16 -march=i386 -Os -std=c++17 -ffreestanding -fno-exceptions -fno-rtti -fno-pic
       -fno-stack-protector -fno-threadsafe-statics -fno-math-errno -fno-asynchronous-unwind-tables
       -fno-tree-loop-distribute-patterns -nostdlib -DPC_REAL_MODE -Wall -I$root"
stack=8192  # below the BSS: DrawText copies a 4 KB FontRecord onto it

variant=${HARNESS:+-DPC_HARNESS}  # HARNESS=1: the scripted-run builds, in <output folder>
compile() {  # source -> object path
  o=$objects/$(echo "$1" | tr '/' '_').o
  case "$1" in
    *.S) g++ -m16 -DPC_REAL_MODE -c "$root/$1" -o "$o" ;;
    *) g++ $flags $variant -c "$root/$1" -o "$o" ;;
  esac
  echo "$o"
}

platform="pc/dos/crt0.S pc/dos/interrupts.S pc/dos/pc_dos.cpp pc/dos/dos_dos.cpp pc/dos/string.cpp"
[ -n "$variant" ] && platform="$platform pc/dos/harness.cpp"
library="gfx/bios.cpp gfx/xms.cpp gfx/frame.cpp gfx/pointer.cpp gfx/gfxinit.cpp gfx/font.cpp gfx/pcx.cpp gfx/circle.cpp"

link() {  # NAME form sources...
  name=$1 form=$2
  shift 2
  objs=""
  for s in $platform $library gfx/form_$form.cpp "$@"; do objs="$objs $(compile "$s")"; done
  ld -m elf_i386 -T "$root/pc/dos/com.ld" -Map "$objects/$name.map" $objs -o "$out/$name.COM"
  end=$(grep -E '^ +0x[0-9a-f]+ +__bss_end' "$objects/$name.map" | awk '{print $1}')
  used=$((end + stack))
  if [ "$used" -gt 65532 ]; then
    echo "$name.COM does not fit its 64 KB segment: data ends at $((end)) bytes, $stack more for the stack"
    exit 1
  fi
  "$root/tools/check_no_x87.sh" "$out/$name.COM" || { rm -f "$out/$name.COM"; exit 1; }
  echo "$name.COM: $(stat -c %s "$out/$name.COM") bytes on disk, $used of 65536 in memory"
}

link COLORTST common demos/colortest.cpp
link RINGDEMO common demos/ringdemo.cpp demos/exponent_text.cpp
link PIXO common demos/pixo.cpp
link VELMORK game game/velmork.cpp game/matchplay.cpp game/evaluate.cpp
if [ "${3:-}" = "--with-tests" ]; then
  link DOSTEST common tests/dos/dostest.cpp
  link XMSFREE common tests/dos/xmsfree.cpp
  link KEYLEFT common tests/dos/keyleft.cpp
fi
