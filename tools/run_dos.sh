#!/bin/sh
# Runs a DOS program of build/dos in DOSBox with data/ as drive C: and the
# programs as drive D:. tools/run_dos.sh <NAME> [--headless <output file>
# | --window <folder>]. Headless runs (SDL's dummy video) capture the
# console in the output file. --window runs in a window on $DISPLAY, 640 x
# 480 without scaling, the mouse captured by a click, with <folder> as E::
# standard input from E:\IN.TXT when there is one, the console in
# E:\OUT.TXT, and after the program KEYLEFT's answer in E:\KEYS.TXT.
# DOS_FLOPPY=<image>: the floppy image is drive A:, the current drive, and
# the program is the one on it (a scripted run: the harness build, with the
# data files of the floppy).
# DOS_DATA=<folder>: that folder is drive C: instead of data/.
# The emulated PC's settings map to DOSBox's where DOSBox can honour them.
# DOS_EVENTS=<file>: a scripted run of the harness build with these events
# as the harness reads them (for tests of the harness itself).
# DOSBOX_CYCLES sets DOSBox's cycles (default max; the benchmark's "fixed 10000").
# DOS_EMULATOR=dosbox-x runs headless and scripted runs in DOSBox-X instead
# (tools/run_dosx.js), on the machine type DOS_MACHINE (default svga_s3);
# --session <folder> is DOSBox-X's --window without a window: a test steers
# it through tools/dosx_session.js on standard input and output.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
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
[ -f "$root/build/dos/$name.COM" ] || [ -n "${DOS_EVENTS:-}" ] \
  || { echo "run_dos: $root/build/dos/$name.COM is not built (./run build)"; exit 2; }
machine=${DOS_MACHINE:-svga_s3}
memsize=16
granularity=${PC_VESA_GRANULARITY:-64}
xms=true
[ "${PC_VESA:-on}" = off ] && machine=vgaonly
if [ "$granularity" != 64 ] && [ "$dosx" = false ]; then
  echo "run_dos: DOSBox cannot honour PC_VESA_GRANULARITY=$granularity (DOSBox-X can)"
  exit 2
fi
[ "${PC_XMS:-on}" = off ] && xms=false
if [ -n "${PC_XMS_KB:-}" ]; then memsize=$(( (PC_XMS_KB + 1024 + 1023) / 1024 )); fi
for setting in PC_VESA=refuse PC_VESA_READ_ONLY=on PC_VESA_LINE_BYTES PC_MOUSE=off PC_XMS_VERSION PC_XMS_REVISION PC_XMS_HMA; do
  variable=${setting%%=*}
  value=$(eval echo "\${$variable:-}")
  [ -z "$value" ] && continue
  case "$setting" in *=*) [ "$value" = "${setting#*=}" ] || continue ;; esac
  echo "run_dos: DOSBox cannot honour $variable=$value"
  exit 2
done
if [ "$mode" = --window ] || [ "$mode" = --session ]; then
  work=$3  # the caller's, kept
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
run="D:\\$name.COM"
drive="c:"
floppy=""
if [ -n "${DOS_FLOPPY:-}" ]; then
  [ -f "$DOS_FLOPPY" ] || { echo "run_dos: no floppy image $DOS_FLOPPY"; exit 2; }
  floppy="imgmount a \"$(cd "$(dirname "$DOS_FLOPPY")" && pwd)/$(basename "$DOS_FLOPPY")\" -t floppy"
  drive="a:"
  run="A:\\$name.COM"
fi
[ "$mode" = --headless ] && run="$run > E:\\OUT.TXT"
if [ "$mode" = --window ] || [ "$mode" = --session ]; then
  [ -f "$work/IN.TXT" ] && run="$run < E:\\IN.TXT"
  run="$run > E:\\OUT.TXT
D:\\KEYLEFT.COM > E:\\KEYS.TXT"
fi
if [ -n "${PC_SCRIPT:-}" ] || [ -n "${DOS_EVENTS:-}" ]; then
  # A scripted run: the harness build, its events from the script (or, for
  # tests of the harness, DOS_EVENTS: a file of events as the harness reads them).
  [ -f "$root/build/dos/harness/$name.COM" ] || { echo "run_dos: the harness builds are missing (./run build)"; exit 2; }
  if [ -n "${DOS_EVENTS:-}" ]; then
    cp "$DOS_EVENTS" "$work/EVENTS.TXT"
  else
    "$root/build/bin/script_to_events" "$PC_SCRIPT" > "$work/EVENTS.TXT" || exit 2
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
[video]
vbe window granularity=$granularity
[cpu]
core=normal
cycles=${DOSBOX_CYCLES:-max}
[dos]
xms=$xms
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c "${DOS_DATA:-$root/data}"
mount d "$root/build/dos"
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
  before=$(tr -d '\r' < "$work/FREE1.TXT" 2>/dev/null)
  after=$(tr -d '\r' < "$work/FREE2.TXT" 2>/dev/null)
  if [ -n "$before" ] && [ "$before" != "$after" ]; then
    echo "pc: XMS: $((before - after)) KB still allocated at exit" >&2
  fi
}

# One run of DOSBox (or DOSBox-X) headless, its log in the work folder.
headless() {
  if [ "$dosx" = true ]; then
    timeout "$1" node "$root/tools/run_dosx.js" "$work/dosbox.conf" >"$work/dosbox.log" 2>&1
  else
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout "$1" dosbox -conf "$work/dosbox.conf" -noconsole >"$work/dosbox.log" 2>&1
  fi
}

if [ "$mode" = --headless ]; then
  headless 120
  tr -d '\r' < "$work/OUT.TXT" > "$3"
  report_leak
  report_ticks
elif [ "$mode" = --session ]; then
  timeout 300 node "$root/tools/dosx_session.js" "$work/dosbox.conf"
  report_leak
elif [ "$mode" = --window ]; then
  SDL_AUDIODRIVER=dummy timeout --foreground 300 dosbox -conf "$work/dosbox.conf" -noconsole >"$work/dosbox.log" 2>&1
  report_leak
elif [ "$mode" = --script ]; then
  headless 600
  [ -f "$work/OUT.TXT" ] && tr -d '\r' < "$work/OUT.TXT"
  [ -f "$work/ERR.TXT" ] && { cat "$work/ERR.TXT" >&2; echo >&2; }
  if [ -n "${PC_SNAPSHOTS:-}" ]; then
    for raw in "$work"/S*.RAW; do
      [ -f "$raw" ] || continue
      number=$(basename "$raw" .RAW | cut -c2-)
      "$root/build/bin/raw_to_png" "$raw" "$PC_SNAPSHOTS/$number.png"
    done
  fi
  report_leak
  report_ticks
  [ -f "$work/EXIT.TXT" ] || { echo "run_dos: the program did not end (see DOSBox)" >&2; exit 1; }
  exit "$(cat "$work/EXIT.TXT")"
else
  SDL_AUDIODRIVER=dummy dosbox -conf "$work/dosbox.conf" -noconsole >/dev/null 2>&1
fi
