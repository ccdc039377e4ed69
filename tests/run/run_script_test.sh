#!/usr/bin/env bash
# ./run <program> on its own: it builds only that program's target and says
# so, two at once wait for each other's build instead of breaking it, and the
# program starts in data/ with screenshots going to the caller's folder and
# relative paths taken from there. ./run --dos runs the DOS programs of
# RUN_BUILD_DIR with those paths too; --help is the usage and a success.
# cmake, dpkg-query and dosbox are stand-ins here, so nothing is really
# built or run.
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
echo "files: ${PC_SCRIPT:-} ${PC_SNAPSHOTS:-} ${PC_LAST_SCREEN:-}"
FAKE
# DOSBox keeps its configuration for the test and says the program ended.
cat > "$WORK/fake/dosbox" <<FAKE
#!/bin/sh
cp "\$2" "$WORK/dosbox.conf"
work=\$(sed -n 's/^mount e "\\(.*\\)"\$/\\1/p' "\$2")
echo 0 > "\$work/EXIT.TXT"
FAKE
mkdir -p "$WORK/build/dos/harness"
touch "$WORK/build/dos/COLORTST.COM" "$WORK/build/dos/harness/COLORTST.COM"
printf '#!/bin/sh\necho machine=svga_s3; echo memsize=16; echo xms=true\n' > "$WORK/build/bin/dos_settings"
printf '#!/bin/sh\necho "$1" > "%s/events_from"\n' "$WORK" > "$WORK/build/bin/script_to_events"
chmod +x "$WORK/fake/"* "$WORK/build/bin/"*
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
# Relative paths are the caller's; absolute ones stay as they are.
PC_SCRIPT=four.txt PC_SNAPSHOTS=snaps PC_LAST_SCREEN=/tmp/last.png "$ROOT/run" colortest > "$WORK/paths.txt" 2>&1 \
  || fail "./run with paths failed: $(cat "$WORK/paths.txt")"
grep -qx "files: $WORK/caller/four.txt $WORK/caller/snaps /tmp/last.png" "$WORK/paths.txt" \
  || fail "the paths were not taken from the caller's folder: $(cat "$WORK/paths.txt")"
PC_SCREENSHOTS=shots "$ROOT/run" colortest > "$WORK/paths.txt" 2>&1
grep -q "screenshots to $WORK/caller/shots$" "$WORK/paths.txt" || fail "PC_SCREENSHOTS: $(cat "$WORK/paths.txt")"

# The DOS run: the programs of RUN_BUILD_DIR, the script from the caller's folder.
touch "$WORK/release"
PC_SCRIPT=four.txt "$ROOT/run" --dos colortest > "$WORK/dos.txt" 2>&1 || fail "./run --dos failed: $(cat "$WORK/dos.txt")"
grep -qx "mount d \"$WORK/build/dos\"" "$WORK/dosbox.conf" || fail "DOSBox did not get RUN_BUILD_DIR's programs"
[ "$(cat "$WORK/events_from")" = "$WORK/caller/four.txt" ] || fail "the DOS script was $(cat "$WORK/events_from")"
# Without a display DOSBox is not started: the host programs' line, status 2.
for display in "" "nowhere.invalid:0"; do
  rm -f "$WORK/dosbox.conf"
  status=0
  env -u SDL_VIDEODRIVER DISPLAY="$display" "$ROOT/run" --dos colortest > "$WORK/dos.txt" 2> "$WORK/dos.err" || status=$?
  [ "$status" = 2 ] || fail "DISPLAY='$display': status $status, not 2: $(cat "$WORK/dos.err")"
  [ "$(cat "$WORK/dos.err")" = "run_dos: no display to open a window on; set PC_SCRIPT=<script file> for a headless run" ] \
    || fail "DISPLAY='$display': $(cat "$WORK/dos.err")"
  [ -e "$WORK/dosbox.conf" ] && fail "DISPLAY='$display': DOSBox was started"
done
# ./run install: the build's install under the prefix, a relative one the caller's.
"$ROOT/run" install rel/prefix > "$WORK/install.txt" 2>&1 || fail "./run install failed: $(cat "$WORK/install.txt")"
grep -qx -- "--install $WORK/build --prefix $WORK/caller/rel/prefix --strip" "$WORK/cmake.log" \
  || fail "./run install did not install under the caller's prefix: $(cat "$WORK/cmake.log")"
status=0
"$ROOT/run" install > "$WORK/install.txt" 2>&1 || status=$?
[ "$status" = 2 ] || fail "./run install without a prefix: status $status"
# --help is the usage on stdout and a success; anything ./run does not take
# is the usage on stderr and status 2.
for args in --help -h nosuch ""; do
  status=0
  "$ROOT/run" $args > "$WORK/usage.out" 2> "$WORK/usage.err" || status=$?
  case "$args" in -*) expected=0 shown=usage.out silent=usage.err ;; *) expected=2 shown=usage.err silent=usage.out ;; esac
  [ "$status" = "$expected" ] || fail "./run $args: status $status, not $expected"
  head -1 "$WORK/$shown" | grep -q "^usage: ./run <" || fail "./run $args: no usage in $shown: $(cat "$WORK/$shown")"
  [ -s "$WORK/$silent" ] && fail "./run $args wrote $silent: $(cat "$WORK/$silent")"
done
rm "$WORK/build/dos/COLORTST.COM"
RUN_BUILD_DIR=$WORK/build "$ROOT/tools/dos/run_dos.sh" COLORTST > "$WORK/dos.txt" 2>&1 && fail "a missing program ran"
grep -qx "run_dos: $WORK/build/dos/COLORTST.COM is not built (./run build)" "$WORK/dos.txt" \
  || fail "the missing program was not looked for in RUN_BUILD_DIR: $(cat "$WORK/dos.txt")"
echo "run script: ok"
