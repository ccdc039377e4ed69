#!/bin/sh
# Makes the README's screenshots in docs/ from headless snapshots of the
# four programs and of the web page (run after ./run build and ./run web
# --build); RUN_BUILD_DIR names the build folder, as for ./run.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${RUN_BUILD_DIR:-$root/build}
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shot() {  # program, script, snapshot number, output name
  mkdir -p "$work/$1"
  printf "$2" > "$work/$1.txt"
  (cd "$root/data" && PC_SCRIPT="$work/$1.txt" PC_SNAPSHOTS="$work/$1" "$bin/$1" >/dev/null)
  cp "$work/$1/$3.png" "$root/docs/$4.png"
  rm -rf "$work/$1"
}
mkdir -p "$root/docs"
shot velmork 'key x\nkey 3\nkey 3\nkey 3\nkey 3\nkey n\n' 0001 velmork-intro
shot velmork 'key x\nkey 3\nkey 3\nkey 3\nkey 3\nkey n\n' 0003 velmork-turn
shot ringdemo 'mouse 470 120\nidle 1\nkey x\n' 0001 ringdemo
shot pixo 'line krajina.pcx\nkey x\nkey right\nkey right\nmouse 520 420\nkey esc\n' 0004 pixo
shot colortest 'key a\nkey b\nkey c\nkey d\n' 0001 colortest
node "$root/tools/data/page_screenshot.js" "$build/web" "$root/docs/web-page.png" desktop
node "$root/tools/data/page_screenshot.js" "$build/web" "$root/docs/web-phone.png" phone
echo "screenshots in $root/docs"
