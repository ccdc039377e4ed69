#!/bin/sh
# The portable folders (gfx/, game/, demos/) build for real mode too: they
# include only <stdint.h>, <stddef.h> and project headers and use no new,
# no exceptions and no standard library. The seam headers (pc/pc.h,
# pc/runtime.h) name no platform: the include path picks the platform's seam
# (pc/emu/seam/ or pc/dos/seam/), and what a file sees of a platform, as
# its compiler lists it for either PC, is that seam and nothing beneath.
# Usage: check_portable.sh [root] [compiler]
root=${1:-.}
cxx=${2:-${CXX:-g++}}
status=0

# The platform files a portable file includes on one PC, directly or not;
# a file the compiler cannot list is named as such.
platform_includes() {
  file=$1
  shift
  deps=$("$cxx" -std=c++17 -x c++ -MM "$@" "$file" 2>&1) || { echo "(the compiler cannot list its includes: $deps)"; return; }
  echo "$deps" | tr ' \\' '\n\n' | grep -E 'pc/(emu|dos)/' | grep -vE 'pc/(emu|dos)/seam/[^/]+$'
}

for f in $(find "$root/gfx" "$root/game" "$root/demos" -name '*.cpp' -o -name '*.h'); do
  bad=$(grep -nE '^\s*#\s*include\s*<' "$f" | grep -vE '<(stdint|stddef)\.h>')
  [ -n "$bad" ] && { echo "$f: standard header: $bad"; status=1; }
  bad=$(platform_includes "$f" -I"$root" -I"$root/pc/emu/seam")
  [ -n "$bad" ] && { echo "$f: sees the emulated PC beneath its seam:" $bad; status=1; }
  bad=$(platform_includes "$f" -m16 -DPC_REAL_MODE -I"$root" -I"$root/pc/dos/seam")
  [ -n "$bad" ] && { echo "$f: sees the real-mode PC beneath its seam:" $bad; status=1; }
  bad=$(grep -nE '\b(new|delete|throw|try|catch|std::)\b' "$f" | grep -vE '^\S+:\s*//')
  [ -n "$bad" ] && { echo "$f: not freestanding: $bad"; status=1; }
done
for f in "$root/pc/pc.h" "$root/pc/runtime.h"; do
  bad=$(grep -nE 'pc/(emu|dos)/' "$f")
  [ -n "$bad" ] && { echo "$f: names a platform: $bad"; status=1; }
done
[ $status = 0 ] && echo "portable code rules: ok"
exit $status
