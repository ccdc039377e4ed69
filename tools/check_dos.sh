#!/bin/sh
# The DOS test program (tests/dos/dostest.cpp) in headless DOSBox, on the
# VESA machine and on one without VESA, and the harness's own test program
# (tests/dos/harnkeys.cpp) with its events; skipped, status 77, without DOSBox;
# the programs are those of RUN_BUILD_DIR, as for ./run (default build/).
# The programs themselves are compared with the host build by
# tests/dos_differential_tests.cpp.
root=$(cd "$(dirname "$0")/.." && pwd)
command -v dosbox >/dev/null || { echo "DOS checks skipped: dosbox is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for vesa in on off; do
  echo "--- PC_VESA=$vesa"
  PC_VESA=$vesa "$root/tools/run_dos.sh" DOSTEST --headless "$work/dostest.txt" || exit 1
  cat "$work/dostest.txt"
  tail -1 "$work/dostest.txt" | grep -qE '^[1-9][0-9]* passed, 0 failed$' || { echo "FAIL: the DOS test program"; exit 1; }
done
grep -q "^ok   the refused mode's line stays on the text screen" "$work/dostest.txt" \
  || { echo "FAIL: the run without VESA did not check the refused mode"; exit 1; }
echo "--- the harness"
printf 'K 224 72 1\n' > "$work/events.txt"
DOS_EVENTS="$work/events.txt" "$root/tools/run_dos.sh" HARNKEYS > "$work/harnkeys.txt" || { echo "FAIL: HARNKEYS ended with $?"; exit 1; }
cat "$work/harnkeys.txt"
tail -1 "$work/harnkeys.txt" | grep -qE '^2 passed, 0 failed$' || { echo "FAIL: the harness test program"; exit 1; }
