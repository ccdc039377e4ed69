#!/usr/bin/env bash
# ./run <program> on its own: it builds only that program's target and says
# so, two at once wait for each other's build instead of breaking it, and the
# program starts in data/ with screenshots going to the caller's folder.
# cmake and dpkg-query are stand-ins here, so nothing is really built.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/fake" "$WORK/build/bin" "$WORK/caller"
cat > "$WORK/fake/dpkg-query" <<'FAKE'
#!/bin/sh
echo "install ok installed"
FAKE
cat > "$WORK/fake/cmake" <<FAKE
#!/bin/sh
echo "\$*" >> "$WORK/cmake.log"
case "\$*" in
  *--build*)  # two builds at once in one folder are the fault
    [ -e "$WORK/busy" ] && echo "overlapping builds" >> "$WORK/cmake.log"
    touch "$WORK/busy"
    for i in \$(seq 200); do [ -e "$WORK/release" ] && break; sleep 0.1; done  # the test says when
    rm -f "$WORK/busy" ;;
  -S*) touch "$WORK/build/CMakeCache.txt" ;;
esac
FAKE
cat > "$WORK/build/bin/colortest" <<'FAKE'
#!/bin/sh
echo "started in $PWD, screenshots to $PC_SCREENSHOTS"
FAKE
chmod +x "$WORK/fake/"* "$WORK/build/bin/colortest"
fail() { echo "FAIL: $*"; exit 1; }

cd "$WORK/caller"
export PATH="$WORK/fake:$PATH" RUN_BUILD_DIR="$WORK/build"
unset PC_SCREENSHOTS
# Whatever the machine's load: the second starts while the first builds,
# and the first's build ends only once the second has said it waits.
until_seen() { for i in $(seq 200); do eval "$1" && return 0; sleep 0.1; done; return 1; }
"$ROOT/run" colortest > "$WORK/first.txt" 2>&1 &
first=$!
until_seen '[ -e "$WORK/busy" ]' || fail "the first build did not start: $(cat "$WORK/first.txt")"
"$ROOT/run" colortest > "$WORK/second.txt" 2>&1 &
second=$!
until_seen 'grep -q waiting "$WORK/second.txt"' || fail "the second did not wait: $(cat "$WORK/second.txt")"
touch "$WORK/release"
wait $first || fail "the first ./run failed: $(cat "$WORK/first.txt")"
wait $second || fail "the second ./run failed: $(cat "$WORK/second.txt")"

grep -qx "run: building colortest" "$WORK/first.txt" || fail "no building line: $(cat "$WORK/first.txt")"
grep -qx "run: another ./run is building in this folder; waiting for it" "$WORK/second.txt" \
  || fail "the second did not wait: $(cat "$WORK/second.txt")"
grep -qx "started in $ROOT/data, screenshots to $WORK/caller" "$WORK/first.txt" \
  || fail "the program did not start as it should: $(cat "$WORK/first.txt")"
builds=$(grep -c -- "--build" "$WORK/cmake.log")
[ "$builds" = 2 ] || fail "expected two builds, cmake saw: $(cat "$WORK/cmake.log")"
grep -- "--build" "$WORK/cmake.log" | grep -qv -- "--target colortest" && fail "a build beyond colortest: $(cat "$WORK/cmake.log")"
grep -q "overlapping builds" "$WORK/cmake.log" && fail "the two builds ran at once"
echo "run script: ok"
