#!/bin/sh
# The DOS test program (tests/dos/dostest.cpp) in headless DOSBox and in
# DOSBox-X, on the VESA machine and on one without VESA, and in DOSBox-X
# with a 4 KB window granularity, the port's real-mode calls
# (tests/dos/realcall.cpp) on both, and the harness's own test program
# (tests/dos/harnkeys.cpp) with its events in DOSBox; skipped, status 77,
# with neither. The programs are those of RUN_BUILD_DIR, as for ./run
# (default build/). The programs themselves are compared with the host build by
# tests/dos/dos_differential_tests.cpp.
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ran=0
# check <emulator> <PC_VESA> <granularity> [<program>]: a test program
# (DOSTEST unless named) must end with "<n> passed, 0 failed".
check() {
  program=${4:-DOSTEST}
  echo "--- $program: $1, PC_VESA=$2, ${3} KB window granularity"
  DOS_EMULATOR=$1 PC_VESA=$2 PC_VESA_GRANULARITY=$3 "$root/tools/dos/run_dos.sh" "$program" --headless "$work/out.txt"
  [ -f "$work/out.txt" ] || { echo "FAIL: $program did not run"; exit 1; }
  cat "$work/out.txt"
  tail -1 "$work/out.txt" | grep -qE '^[1-9][0-9]* passed, 0 failed$' || { echo "FAIL: $program"; exit 1; }
  if [ "$2" = off ] && [ "$program" = DOSTEST ]; then
    grep -q "^ok   the refused mode's line stays on the text screen" "$work/out.txt" \
      || { echo "FAIL: the run without VESA did not check the refused mode"; exit 1; }
  fi
  rm -f "$work/out.txt"
  ran=$((ran + 1))
}
if command -v dosbox >/dev/null; then
  check dosbox on 64
  check dosbox off 64
  check dosbox on 64 REALCALL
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
  check dosbox-x on 64 REALCALL
else
  echo "DOSBox-X skipped: its npm package is not installed (./run build)"
fi
[ "$ran" -gt 0 ] || { echo "DOS checks skipped: no DOSBox"; exit 77; }
