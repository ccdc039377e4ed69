#!/bin/sh
# The DOS-side checks, in headless DOSBox (skipped, status 77, without it):
# the DOS test program, then the console transcripts of runs that need no
# keys, on DOS against the host build, except the lines whose values come
# from the XMS driver (version, revision, HMA, free sizes).
root=$(cd "$(dirname "$0")/.." && pwd)
command -v dosbox >/dev/null || { echo "DOS checks skipped: dosbox is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

"$root/tools/run_dos.sh" DOSTEST --headless "$work/dostest.txt" || status=1
cat "$work/dostest.txt"
tail -1 "$work/dostest.txt" | grep -qE '^[1-9][0-9]* passed, 0 failed$' || { echo "FAIL: the DOS test program"; status=1; }

driverLines='^(verze ovladace XMS|je dostupna HMA|velikost XMS|maximalni celikost bloku|maimalni celikost bloku): '
compare() {  # setting, host program, DOS name
  : > "$work/empty.txt"
  (cd "$root/data" && env "$1" PC_SCRIPT="$work/empty.txt" "$root/build/bin/$2" > "$work/host.txt" 2>&1)
  env "$1" "$root/tools/run_dos.sh" "$3" --headless "$work/dos.txt"
  grep -vE "$driverLines" "$work/host.txt" > "$work/host.cmp"
  grep -vE "$driverLines" "$work/dos.txt" > "$work/dos.cmp"
  if diff -u "$work/host.cmp" "$work/dos.cmp"; then echo "ok   $2 with $1: the same transcript on DOS"
  else echo "FAIL $2 with $1: the transcripts differ"; status=1; fi
}
compare PC_VESA=off colortest COLORTST
compare PC_XMS=off colortest COLORTST
compare PC_XMS=off velmork VELMORK
exit $status
