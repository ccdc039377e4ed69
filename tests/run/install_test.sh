#!/usr/bin/env bash
# The programs installed as a Linux user installs them: under a prefix
# (cmake --install) or as a .deb (CPack's, checked by lintian and unpacked
# with dpkg-deb -x). Each, started by its installed path from another
# folder, finds its data files; pixo opens a user's picture from the folder
# it was started in, before a sample of the same name.
# tests/run/install_test.sh <build folder> prefix|deb
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
PROGRAMS=$("$ROOT/tools/programs.sh" names)
SETTINGS=$(sed -n 's/^| `\(PC_[A-Z_]*\)` .*/\1/p' "$ROOT/docs/emulated-pc.md")  # the settings table's
[ -n "$SETTINGS" ] || fail "no settings in docs/emulated-pc.md"

case "$2" in
  prefix)
    # A prefix no shell may expand, as a desktop entry must quote it.
    root="$WORK/pre fix \$(touch INJECTED) 'q'"
    (cd "$WORK" && cmake --install "$BUILD" --prefix "$root" >"$WORK/install.log") \
      || fail "cmake --install: $(cat "$WORK/install.log")"
    [ -e "$WORK/INJECTED" ] && fail "the prefix's name was run as a command"
    quoted=$(printf '%s' "$root" | sed 's/[$`"\\]/\\\\&/g')
    for program in $PROGRAMS; do
      entry="$root/share/applications/$program.desktop"
      [ -f "$entry" ] || fail "no desktop entry $entry"
      grep -qxF "Exec=\"$quoted/bin/$program\"" "$entry" || fail "$entry runs: $(grep Exec "$entry")"
      grep -qx "Icon=$program" "$entry" || fail "$entry has no icon of its own"
      grep -qx "Terminal=true" "$entry" || fail "$entry opens no terminal for the program's text"
      ls "$root"/share/icons/hicolor/*/apps/"$program.png" >/dev/null 2>&1 || fail "no icon for $program"
      zcat "$root/share/man/man6/$program.6.gz" | grep -q "^\.TH $program 6" || fail "no man page for $program"
      for setting in $SETTINGS; do
        zcat "$root/share/man/man6/$program.6.gz" | grep -q "^\.B $setting=" || fail "$program's man page lacks $setting"
      done
    done
    bin=$root/bin
    ;;
  deb)
    (cd "$WORK" && cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/deb" >"$WORK/cpack.log" 2>&1) \
      || fail "cpack: $(tail -20 "$WORK/cpack.log")"
    deb=$(ls "$WORK"/deb/*.deb)
    unchecked=""
    if command -v lintian >/dev/null; then
      lintian --fail-on error --tag-display-limit 0 "$deb" >"$WORK/lintian.log" 2>&1 \
        || fail "lintian finds errors in the package: $(cat "$WORK/lintian.log")"
    else
      unchecked="no lintian (./run tests installs it): the package itself is not checked"
    fi
    dpkg-deb -x "$deb" "$WORK/unpacked"
    bin=$WORK/unpacked/usr/bin
    ;;
  *) fail "usage: tests/run/install_test.sh <build folder> prefix|deb" ;;
esac

# Each program from a folder without its data, by its installed path.
start=$WORK/elsewhere
mkdir -p "$start/pics" "$WORK/shots"
cp "$ROOT/data/krajina.pcx" "$start/pics/Mine.PCX"
run() {  # run <program> <script text>: its console in $WORK/out.txt, its status in $status
  printf '%s' "$2" >"$WORK/script.txt"
  status=0
  (cd "$start" && PC_SCRIPT="$WORK/script.txt" PC_SNAPSHOTS="$WORK/shots" "$bin/$1" >"$WORK/out.txt" 2>&1) || status=$?
}
expect_line() { grep -qxF -- "$2" "$WORK/out.txt" || fail "$1: no line '$2' in: $(cat "$WORK/out.txt")"; }

run velmork $'key space\nkey 3\nkey 3\nkey 3\nkey 3\nkey n\n'  # the computer takes the last match
[ "$status" = 0 ] || fail "velmork ended with $status: $(cat "$WORK/out.txt")"
expect_line velmork "Nacitam grafiku (2/2) .... OK"
run ringdemo $'key x\n'
[ "$status" = 0 ] || fail "ringdemo ended with $status: $(cat "$WORK/out.txt")"
expect_line ringdemo "Graficky font 1 byl nahran do pameti..."
run colortest $'key a\nkey a\nkey a\nkey a\n'
[ "$status" = 0 ] || fail "colortest ended with $status: $(cat "$WORK/out.txt")"
for program in $PROGRAMS; do
  "$bin/$program" --help >"$WORK/help.txt" || fail "$program --help failed"
  grep -q "^usage: $program" "$WORK/help.txt" || fail "$program --help: $(cat "$WORK/help.txt")"
  for setting in $SETTINGS; do
    grep -q "^  $setting=" "$WORK/help.txt" || fail "$program --help lacks $setting"
  done
done

# pixo: a user's picture by a path from the start folder, in any case; a
# sample from anywhere; a user's file before a sample of its name.
for typed in pics/mine.pcx krajina.pcx; do
  run pixo "line $typed"$'\nkey esc\n'
  [ "$status" = 0 ] || fail "pixo with $typed ended with $status: $(cat "$WORK/out.txt")"
  expect_line "pixo $typed" "OK"
done
run pixo $'line mozaika.pcx\nkey esc\n'
mv "$WORK/shots/0002.png" "$WORK/sample.png"
cp "$ROOT/data/mozaika.pcx" "$start/krajina.pcx"
run pixo $'line krajina.pcx\nkey esc\n'
cmp -s "$WORK/shots/0002.png" "$WORK/sample.png" || fail "pixo did not show the start folder's krajina.pcx"
run pixo $'line nothere.pcx\nkey a\n'
expect_line "pixo nothere.pcx" "nejaka chyba..."
[ -z "${unchecked:-}" ] || { echo "$unchecked"; exit 77; }
echo "installed programs ($2): ok"
