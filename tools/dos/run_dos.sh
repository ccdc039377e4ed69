#!/bin/sh
# Runs a DOS program of build/dos in DOSBox with data/ as drive C: and the
# programs as drive D:. tools/dos/run_dos.sh <NAME> [--headless <output file>
# | --window <folder>]. Headless runs (SDL's dummy video) capture the
# console in the output file. --window runs in a window on $DISPLAY, 640 x
# 480 without scaling, the mouse captured by a click, with <folder> as E::
# standard input from E:\IN.TXT when there is one, the console in
# E:\OUT.TXT, and after the program KEYLEFT's answer in E:\KEYS.TXT.
# DOS_FLOPPY=<image>: the floppy image is drive A:, the current drive, and
# the program is the one on it (a scripted run: the harness build, with the
# data files of the floppy).
# DOS_DATA=<folder>: that folder is drive C: instead of data/.
# The emulated PC's settings map to DOSBox's where DOSBox can honour them
# (tools/dos/dos_settings.cpp: the emulated PC's own rules and messages).
# DOS_EVENTS=<file>: a scripted run of the harness build with these events
# as the harness reads them (for tests of the harness itself).
# DOS_ARGS=<numbers>: the program's command line, decimal numbers and
# spaces only (it is written into DOSBox's start-up commands).
# DOSBOX_CYCLES sets DOSBox's cycles (default max; the benchmark's "fixed 10000").
# DOS_CPU sets DOSBox's cputype (DOSBox-X also has 8086 and 286).
# DOS_GRANULARITY sets DOSBox-X's vbe window granularity in KB directly,
# also to what the emulated PC does not take (1 or 2).
# DOS_MEMSIZE sets DOSBox's memory size in MB directly, also to 1 (no
# extended memory), which no XMS setting asks for.
# RUN_BUILD_DIR names the build folder, as for ./run (default build/).
# DOS_EMULATOR=dosbox-x runs headless and scripted runs in DOSBox-X instead
# (tools/dos/run_dosx.js), on the machine type DOS_MACHINE (default svga_s3);
# --session <folder> is DOSBox-X's --window without a window: a test steers
# it through tools/dos/dosx_session.js on standard input and output.
# Statuses as on the emulated PC: 2 a refused setting, 3 a script that does
# not fit, 4 a snapshot that cannot be written, the program's exit code
# otherwise (headless: 1 for any but 0, as IF ERRORLEVEL 1 tells it);
# SIGINT, SIGTERM and SIGHUP go on to DOSBox, and the run then
# dies by the same signal.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${RUN_BUILD_DIR:-$root/build}" 2>/dev/null && pwd) || build=${RUN_BUILD_DIR:-$root/build}
name=$1
mode=${2:-}
dosx=false
if [ "${DOS_EMULATOR:-dosbox}" = dosbox-x ]; then
  dosx=true
  [ -d "$root/tests/node_modules/emulators" ] || { echo "run_dos: DOSBox-X is not installed (./run build)"; exit 77; }
  [ "$mode" = --window ] && { echo "run_dos: DOSBox-X runs headless only (--session)"; exit 2; }
  [ -n "${DOS_FLOPPY:-}" ] && { echo "run_dos: DOSBox-X here takes folders only, no floppy image"; exit 2; }
else
  [ "$mode" = --session ] && { echo "run_dos: --session is DOSBox-X's (DOS_EMULATOR=dosbox-x)"; exit 2; }
  command -v dosbox >/dev/null || { echo "run_dos: dosbox is not installed (sudo apt-get install -y dosbox)"; exit 77; }
fi
[ -f "$build/dos/$name.COM" ] || [ -n "${DOS_EVENTS:-}" ] \
  || { echo "run_dos: $build/dos/$name.COM is not built (./run build)"; exit 2; }
# DOSBox shows the program in a window on X: without an X server it would
# run unseen until its time limit. The host programs' line, at once.
has_display() {
  [ -n "${SDL_VIDEODRIVER:-}" ] && return 0  # the user chose the video driver
  [ -n "${DISPLAY:-}" ] || return 1
  command -v xdpyinfo >/dev/null || return 0  # cannot tell: DOSBox tries
  timeout 2 xdpyinfo >/dev/null 2>&1
}
if [ "$dosx" = false ] && { [ -z "$mode" ] || [ "$mode" = --window ]; } \
  && [ -z "${PC_SCRIPT:-}" ] && [ -z "${DOS_EVENTS:-}" ] && ! has_display; then
  echo "run_dos: no display to open a window on; set PC_SCRIPT=<script file> for a headless run" >&2
  exit 2
fi
[ -x "$build/bin/dos_settings" ] || { echo "run_dos: $build/bin/dos_settings is not built (./run build)"; exit 2; }
settings=$("$build/bin/dos_settings") || exit 2
setting() { echo "$settings" | sed -n "s/^$1=//p"; }
machine=$(setting machine)
memsize=${DOS_MEMSIZE:-$(setting memsize)}
xms=$(setting xms)
granularity=${DOS_GRANULARITY:-$(setting granularity)}
[ "$machine" = vgaonly ] || machine=${DOS_MACHINE:-$machine}
if [ "$mode" = --window ] || [ "$mode" = --session ]; then
  work=$3  # the caller's, kept
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
args=${DOS_ARGS:-}
case "$args" in *[!0-9\ ]*) echo "run_dos: DOS_ARGS takes decimal numbers and spaces only"; exit 2 ;; esac
run="D:\\$name.COM${args:+ $args}"
drive="c:"
floppy=""
if [ -n "${DOS_FLOPPY:-}" ]; then
  [ -f "$DOS_FLOPPY" ] || { echo "run_dos: no floppy image $DOS_FLOPPY"; exit 2; }
  floppy="imgmount a \"$(cd "$(dirname "$DOS_FLOPPY")" && pwd)/$(basename "$DOS_FLOPPY")\" -t floppy"
  drive="a:"
  run="A:\\$name.COM"
fi
# Headless, an exit code other than 0 is status 1 (DOSBox passes none on).
[ "$mode" = --headless ] && run="$run > E:\\OUT.TXT
IF ERRORLEVEL 1 ECHO 1 > E:\\STATUS.TXT"
if [ "$mode" = --window ] || [ "$mode" = --session ]; then
  [ -f "$work/IN.TXT" ] && run="$run < E:\\IN.TXT"
  run="$run > E:\\OUT.TXT
D:\\KEYLEFT.COM > E:\\KEYS.TXT"
fi
if [ -n "${PC_SCRIPT:-}" ] || [ -n "${DOS_EVENTS:-}" ]; then
  # A scripted run: the harness build, its events from the script (or, for
  # tests of the harness, DOS_EVENTS: a file of events as the harness reads them).
  [ -f "$build/dos/harness/$name.COM" ] || { echo "run_dos: the harness builds are missing (./run build)"; exit 2; }
  if [ -n "${DOS_EVENTS:-}" ]; then
    cp "$DOS_EVENTS" "$work/EVENTS.TXT"
  else
    "$build/bin/script_to_events" "$PC_SCRIPT" > "$work/EVENTS.TXT" || exit 2
  fi
  run="D:\\HARNESS\\$name.COM > E:\\OUT.TXT"
  mode=--script
fi
# DOS_TIMED=1: the BIOS tick count just before the program and just after,
# as two "ticks: <n>" lines on stderr at the end.
if [ -n "${DOS_TIMED:-}" ]; then
  run="D:\\TICKS.COM > E:\\TICKS1.TXT
$run
D:\\TICKS.COM > E:\\TICKS2.TXT"
fi
report_ticks() {
  [ -n "${DOS_TIMED:-}" ] && cat "$work/TICKS1.TXT" "$work/TICKS2.TXT" 2>/dev/null | tr -d '\r' >&2
  return 0
}
cat > "$work/dosbox.conf" <<CONF
[sdl]
output=surface
autolock=true
sensitivity=100
[render]
aspect=false
scaler=none
frameskip=0
[dosbox]
machine=$machine
memsize=$memsize
captures=${PC_SCREENSHOTS:-capture}
[video]
vbe window granularity=$granularity
[cpu]
core=normal
cycles=${DOSBOX_CYCLES:-max}
${DOS_CPU:+cputype=$DOS_CPU}
[dos]
xms=$xms
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c "${DOS_DATA:-$root/data}"
mount d "$build/dos"
mount e "$work"
$floppy
$drive
D:\\XMSFREE.COM > E:\\FREE1.TXT
$run
D:\\XMSFREE.COM > E:\\FREE2.TXT
exit
CONF
# Extended memory free before and after the program: a block left behind is
# lost on DOS until the machine restarts; say so as the emulated PC does.
report_leak() {
  [ -f "$work/FREE1.TXT" ] && [ -f "$work/FREE2.TXT" ] || return 0
  before=$(tr -d '\r' < "$work/FREE1.TXT")
  after=$(tr -d '\r' < "$work/FREE2.TXT")
  if [ -n "$before" ] && [ "$before" != "$after" ]; then
    echo "pc: XMS: $((before - after)) KB still allocated at exit" >&2
  fi
}

# DOSBox (or DOSBox-X) under a time limit (0: none) and with the variables
# given, in the background so that the signals that end a run reach it
# (timeout passes them on; DOSBOX_FOREGROUND=1 keeps it in the terminal's
# process group).
stopped_by=""
dosbox_for() {
  limit=$1
  shift
  for signal in INT TERM HUP; do trap "stopped_by=$signal; kill -s $signal \$dosbox 2>/dev/null" $signal; done
  foreground=""
  [ -n "${DOSBOX_FOREGROUND:-}" ] && foreground=--foreground
  if [ "$dosx" = true ]; then
    env "$@" timeout $foreground "$limit" node "$root/tools/dos/run_dosx.js" "$work/dosbox.conf" &
  else
    env "$@" timeout $foreground "$limit" dosbox -conf "$work/dosbox.conf" -noconsole &
  fi
  dosbox=$!
  wait $dosbox || true
  while kill -0 $dosbox 2>/dev/null; do wait $dosbox || true; done  # a trap ended the wait early
  trap - INT TERM HUP
}
# The run ends as the emulated PC's does: by the signal that stopped it.
end_by_signal() {
  [ -z "$stopped_by" ] && return 0
  echo "pc: stopped by SIG$stopped_by" >&2
  rm -rf "$work"
  trap - EXIT "$stopped_by"
  kill -s "$stopped_by" $$
  exit 1
}

headless="SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"
if [ "$mode" = --headless ]; then
  dosbox_for 120 $headless >"$work/dosbox.log" 2>&1
  end_by_signal
  tr -d '\r' < "$work/OUT.TXT" > "$3"
  report_leak
  report_ticks
  ! grep -q 1 "$work/STATUS.TXT" 2>/dev/null || exit 1
elif [ "$mode" = --session ]; then
  timeout 300 node "$root/tools/dos/dosx_session.js" "$work/dosbox.conf"
  report_leak
elif [ "$mode" = --window ]; then
  DOSBOX_FOREGROUND=1 dosbox_for 300 SDL_AUDIODRIVER=dummy >"$work/dosbox.log" 2>&1
  end_by_signal
  report_leak
elif [ "$mode" = --script ]; then
  dosbox_for 600 $headless >"$work/dosbox.log" 2>&1
  [ -f "$work/OUT.TXT" ] && tr -d '\r' < "$work/OUT.TXT"
  [ -f "$work/ERR.TXT" ] && { cat "$work/ERR.TXT" >&2; echo >&2; }
  end_by_signal
  # As on the emulated PC, the first snapshot that cannot be written ends
  # the run with status 4 and its line; the leak report still follows.
  written=0
  if [ -n "${PC_SNAPSHOTS:-}" ]; then
    for raw in "$work"/S*.RAW; do
      [ -f "$raw" ] || continue
      number=$(basename "$raw" .RAW | cut -c2-)
      "$build/bin/raw_to_png" "$raw" "$PC_SNAPSHOTS/$number.png" || { written=4; break; }
    done
  fi
  report_leak
  report_ticks
  [ "$written" = 0 ] || exit "$written"
  [ -f "$work/EXIT.TXT" ] || { echo "run_dos: the program did not end (see DOSBox)" >&2; exit 1; }
  exit "$(cat "$work/EXIT.TXT")"
else
  dosbox_for 0 SDL_AUDIODRIVER=dummy >/dev/null 2>&1
  end_by_signal
fi
