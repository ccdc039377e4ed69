#!/bin/sh
# The DOS test program (tests/dos/dostest.cpp) in headless DOSBox and in
# DOSBox-X, on the VESA machine and on one without VESA, and in DOSBox-X
# with a 4 KB window granularity, and the harness's own test program
# (tests/dos/harnkeys.cpp) with its events in DOSBox; skipped, status 77,
# with neither. The programs are those of RUN_BUILD_DIR, as for ./run
# (default build/). The programs themselves are compared with the host build by
# tests/dos/dos_differential_tests.cpp.
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ran=0
# check <emulator> <PC_VESA> <granularity>
check() {
  echo "--- $1, PC_VESA=$2, ${3} KB window granularity"
  DOS_EMULATOR=$1 PC_VESA=$2 PC_VESA_GRANULARITY=$3 "$root/tools/dos/run_dos.sh" DOSTEST --headless "$work/dostest.txt" \
    || { echo "FAIL: the DOS test program did not run"; exit 1; }
  cat "$work/dostest.txt"
  tail -1 "$work/dostest.txt" | grep -qE '^[1-9][0-9]* passed, 0 failed$' || { echo "FAIL: the DOS test program"; exit 1; }
  if [ "$2" = off ]; then
    grep -q "^ok   the refused mode's line stays on the text screen" "$work/dostest.txt" \
      || { echo "FAIL: the run without VESA did not check the refused mode"; exit 1; }
  fi
  ran=$((ran + 1))
}
if command -v dosbox >/dev/null; then
  check dosbox on 64
  check dosbox off 64
  echo "--- the harness"
  printf 'K 224 72 1\n' > "$work/events.txt"
  DOS_EVENTS="$work/events.txt" "$root/tools/dos/run_dos.sh" HARNKEYS > "$work/harnkeys.txt" || { echo "FAIL: HARNKEYS ended with $?"; exit 1; }
  cat "$work/harnkeys.txt"
  tail -1 "$work/harnkeys.txt" | grep -qE '^2 passed, 0 failed$' || { echo "FAIL: the harness test program"; exit 1; }
else
  echo "DOSBox 0.74 skipped: dosbox is not installed"
fi
if [ -d "$root/tests/node_modules/emulators" ]; then
  check dosbox-x on 64
  check dosbox-x off 64
  check dosbox-x on 4
else
  echo "DOSBox-X skipped: its npm package is not installed (./run build)"
fi
[ "$ran" -gt 0 ] || { echo "DOS checks skipped: no DOSBox"; exit 77; }
