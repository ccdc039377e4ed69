#!/usr/bin/env bash
# A fifth program is one line of programs.txt plus its source: in a copy of
# the source tree with a throw-away program added that way, the host build
# makes and runs it, the DOS build makes its .COM, ./run offers it and the
# distribution carries it.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in git zip mkfs.fat mcopy; do
  command -v $tool >/dev/null || PATH=$PATH:/usr/sbin:/sbin command -v $tool >/dev/null \
    || { echo "SKIP: $tool is missing"; exit 77; }
done

SRC=$WORK/src
mkdir -p "$SRC"
(cd "$ROOT" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$SRC")
echo "hello      HELLO     common  demos/hello.cpp  -  any  says hello" >> "$SRC/programs.txt"
cat > "$SRC/demos/hello.cpp" <<'PROGRAM'
#include "pc/runtime.h"

int main() {
  WriteLn("hello from a fifth program");
  return 0;
}
PROGRAM

cmake -S "$SRC" -B "$SRC/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$WORK/configure.log" 2>&1 \
  || fail "the copy does not configure: $(tail -20 "$WORK/configure.log")"
cmake --build "$SRC/build" -j4 --target hello dos_programs >"$WORK/build.log" 2>&1 \
  || fail "the copy does not build: $(grep -A5 -i error "$WORK/build.log" | head -30)"

: > "$WORK/empty.script"
said=$(cd "$SRC/data" && PC_SCRIPT=$WORK/empty.script "$SRC/build/bin/hello") || fail "hello ended with status $?"
[ "$said" = "hello from a fifth program" ] || fail "hello said: $said"
[ -f "$SRC/build/dos/HELLO.COM" ] || fail "no build/dos/HELLO.COM"
[ -f "$SRC/build/dos/harness/HELLO.COM" ] || fail "no harness build of HELLO.COM"

usage=$("$SRC/run" 2>&1 | head -1 || true)
[[ $usage == "usage: ./run <velmork|ringdemo|pixo|colortest|hello> "* ]] || fail "./run does not offer hello: $usage"
[ "$("$SRC/tools/programs.sh" dos hello)" = HELLO ] || fail "./run --dos hello has no DOS name"

"$SRC/tools/dist/make_dist.sh" "$SRC" "$SRC/build" "$WORK/dist" >"$WORK/dist.log" 2>&1 \
  || fail "the distribution fails: $(cat "$WORK/dist.log")"
listing=$(unzip -l "$WORK/dist/velmork-dos.zip")
grep -q " HELLO.COM$" <<<"$listing" || fail "the zip lacks HELLO.COM: $listing"
echo "fifth program: ok"
