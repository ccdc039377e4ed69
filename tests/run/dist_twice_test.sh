#!/usr/bin/env bash
# Two builds of the DOS archive from the same files, seconds apart, are the
# same bytes. tests/run/dist_twice_test.sh <build folder>
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$ROOT/tools/dist/make_dist.sh" "$ROOT" "$1" "$WORK/first" >/dev/null
sleep 2  # the zip's times count in steps of two seconds
"$ROOT/tools/dist/make_dist.sh" "$ROOT" "$1" "$WORK/second" >/dev/null
cmp "$WORK/first/velmork-dos.zip" "$WORK/second/velmork-dos.zip"
echo "the same archive twice"
