#!/usr/bin/env bash
# The DOS archive and floppy: the same bytes from the same files whenever
# they are built, every file at the fixed time; and
# made from a build folder and into an output folder whose names a shell
# would run, nothing is run and nothing of the output folder's is deleted.
# tests/run/dist_test.sh <build folder>
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export MTOOLS_SKIP_CHECK=1 HOME=$WORK/home  # a name's "cd" lands here
mkdir -p "$HOME"
"$ROOT/tools/dist/make_dist.sh" "$ROOT" "$1" "$WORK/first" >/dev/null

# The second from the same programs, made at another time: their copies
# are dated years apart, so an archive that kept any file's own time differs.
odd="name \$(cd; touch INJECTED) \`cd; touch INJECTED2\` 'q'"
mkdir -p "$WORK/$odd/dos" "$WORK/out $odd/files"
cp "$1"/dos/*.COM "$WORK/$odd/dos/"
touch -d '2001-02-03 04:05:06' "$WORK/$odd"/dos/*.COM
echo "the user's" > "$WORK/out $odd/files/KEEP.TXT"
(cd "$WORK" && "$ROOT/tools/dist/make_dist.sh" "$ROOT" "$WORK/$odd" "$WORK/out $odd" >"$WORK/dist.log" 2>&1) \
  || fail "make_dist: $(cat "$WORK/dist.log")"
injected=$(find "$WORK" -name 'INJECTED*')
[ -z "$injected" ] || fail "a folder's name was run: $injected"
[ -f "$WORK/out $odd/files/KEEP.TXT" ] || fail "the output folder's files/ was deleted"
for made in velmork-dos.zip velmork-dos.img; do
  cmp "$WORK/first/$made" "$WORK/out $odd/$made" || fail "$made differs from the same files made earlier"
done

image=$WORK/first/velmork-dos.img
dates=$(mdir -i "$image" :: | grep -E ' (COM|PCX|TXT) ' | grep -cv '2026-01-01  12:00' || true)
[ "$dates" = 0 ] || fail "files on the floppy not at the fixed time: $(mdir -i "$image" ::)"
dates=$(unzip -l "$WORK/first/velmork-dos.zip" | grep -E '\.(COM|PCX|TXT)$' | grep -cv '2026-01-01 12:00' || true)
[ "$dates" = 0 ] || fail "files in the zip not at the fixed time: $(unzip -l "$WORK/first/velmork-dos.zip")"
echo "the same archive and floppy, at fixed times, from any folder names"
