#!/bin/sh
# The DOS benchmark (bench/dos/dosbench.cpp) in headless DOSBox at a fixed
# 10000 cycles a millisecond, so that its times are the same on any host;
# prints its "name: value" lines, and the game's start-up: from the start of
# VELMORK.COM (its scripted build, with no events) to its intro, where it
# asks for the first key and the script's end stops it. Skipped, status 77,
# without DOSBox. The programs are those of RUN_BUILD_DIR, as for ./run
# (default build/). tools/dos/bench_dos.sh [<worst radius> <best radius>]:
# the radii of ringdemo's frame that the host's benchmarks found slowest
# and fastest, for the same pair on DOS.
root=$(cd "$(dirname "$0")/../.." && pwd)
command -v dosbox >/dev/null || { echo "DOS figures skipped: dosbox is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export DOSBOX_CYCLES="fixed 10000"
DOS_ARGS="$*" "$root/tools/dos/run_dos.sh" DOSBENCH --headless "$work/bench.txt" || exit 1
grep -E '^dos_[a-z0-9_]+: ' "$work/bench.txt" || { cat "$work/bench.txt"; echo "bench_dos: no figures"; exit 1; }
: > "$work/none.script"
DOS_TIMED=1 PC_SCRIPT="$work/none.script" "$root/tools/dos/run_dos.sh" VELMORK >/dev/null 2>"$work/start.txt"
awk '/^ticks: / { t[++n] = $2 }
     END { if (n != 2) { print "bench_dos: the start-up was not timed"; exit 1 }
           printf "dos_start_to_intro_s: %.2f\n", (t[2] - t[1]) * 65536 / 1193182 }' "$work/start.txt"
