#!/bin/sh
# The portable folders (gfx/, game/, demos/) build for real mode too: they
# include only <stdint.h>, <stddef.h> and project headers, never pc/emu or
# pc/dos, and use no new, no exceptions and no standard library. The seam
# headers (pc/pc.h, pc/runtime.h) name no platform: the include path picks it.
root=${1:-.}
status=0
for f in $(find "$root/gfx" "$root/game" "$root/demos" -name '*.cpp' -o -name '*.h'); do
  bad=$(grep -nE '^\s*#\s*include\s*<' "$f" | grep -vE '<(stdint|stddef)\.h>')
  [ -n "$bad" ] && { echo "$f: standard header: $bad"; status=1; }
  bad=$(grep -nE '#\s*include\s*"pc/(emu|dos)/' "$f")
  [ -n "$bad" ] && { echo "$f: platform internals: $bad"; status=1; }
  bad=$(grep -nE '\b(new|delete|throw|try|catch|std::)\b' "$f" | grep -vE '^\S+:\s*//')
  [ -n "$bad" ] && { echo "$f: not freestanding: $bad"; status=1; }
done
for f in "$root/pc/pc.h" "$root/pc/runtime.h"; do
  bad=$(grep -nE 'pc/(emu|dos)/' "$f")
  [ -n "$bad" ] && { echo "$f: names a platform: $bad"; status=1; }
done
[ $status = 0 ] && echo "portable code rules: ok"
exit $status
