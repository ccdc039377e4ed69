#!/bin/sh
# The DOS test program (tests/dos/dostest.cpp) in headless DOSBox; skipped,
# status 77, without DOSBox. The programs themselves are compared with the
# host build by tests/dos_differential_tests.cpp.
root=$(cd "$(dirname "$0")/.." && pwd)
command -v dosbox >/dev/null || { echo "DOS checks skipped: dosbox is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/tools/run_dos.sh" DOSTEST --headless "$work/dostest.txt" || exit 1
cat "$work/dostest.txt"
tail -1 "$work/dostest.txt" | grep -qE '^[1-9][0-9]* passed, 0 failed$' || { echo "FAIL: the DOS test program"; exit 1; }
