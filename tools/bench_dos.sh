#!/bin/sh
# The DOS benchmark (bench/dos/dosbench.cpp) in headless DOSBox at a fixed
# 10000 cycles a millisecond, so that its times are the same on any host;
# prints its "name: value" lines. Skipped, status 77, without DOSBox. The
# programs are those of RUN_BUILD_DIR, as for ./run (default build/).
root=$(cd "$(dirname "$0")/.." && pwd)
command -v dosbox >/dev/null || { echo "DOS figures skipped: dosbox is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DOSBOX_CYCLES="fixed 10000" "$root/tools/run_dos.sh" DOSBENCH --headless "$work/bench.txt" || exit 1
grep -E '^dos_[a-z0-9_]+: ' "$work/bench.txt" || { cat "$work/bench.txt"; echo "bench_dos: no figures"; exit 1; }
