#!/bin/sh
# Compiles the portable folders for real mode (objects only), so nothing
# host-only creeps into code that the DOS build must compile.
root=${1:-.}
out=$(mktemp -d)
status=0
for f in $(find "$root/gfx" "$root/game" "$root/demos" -name '*.cpp' | sort); do
  g++ -m16 -march=i386 -Os -std=c++17 -ffreestanding -fno-exceptions -fno-rtti -fno-pic \
      -fno-stack-protector -fno-threadsafe-statics -fno-math-errno -nostdlib -Wall -Werror=return-type \
      -I"$root" -c "$f" -o "$out/$(basename "$f").o" || { echo "real-mode compile failed: $f"; status=1; continue; }
  # The DOS build links no libgcc: no 64-bit division or other helpers.
  helpers=$(nm "$out/$(basename "$f").o" | grep -E ' U __' || true)
  [ -n "$helpers" ] && { echo "$f needs compiler helpers the DOS build lacks:$helpers"; status=1; }
done
rm -rf "$out"
[ $status = 0 ] && echo "real-mode compile: ok"
exit $status
