#!/bin/sh
# The DOS programs to carry: build/dist/velmork-dos.zip and the 1.44 MB
# FAT12 floppy image build/dist/velmork-dos.img, with the .COM files and
# data files of programs.txt and README.TXT, all under 8.3 names, texts
# with CRLF.
# tools/dist/make_dist.sh <source folder> <build folder> [<output folder>]
set -e
PATH=$PATH:/usr/sbin:/sbin  # mkfs.fat
root=$1
build=$(cd "${2:-${RUN_BUILD_DIR:-$root/build}}" && pwd)  # RUN_BUILD_DIR as for ./run
dist=${3:-$build/dist}
for tool in zip mkfs.fat mcopy; do
  command -v $tool >/dev/null || { echo "dist: $tool is missing (sudo apt-get install -y zip dosfstools mtools)"; exit 1; }
done
# Both are made in a folder of our own under fixed plain names, and only
# they are moved out: mtools and zip expand the names they are given, so
# no folder name of the user's may reach them, and nothing else in the
# output folder is touched.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/files
mkdir "$stage"
for name in $("$root/tools/programs.sh" dos-names); do
  [ -f "$build/dos/$name.COM" ] || { echo "dist: $build/dos/$name.COM is not built"; exit 1; }
  cp -p "$build/dos/$name.COM" "$stage/"
done
for file in $("$root/tools/programs.sh" data); do
  cp -p "$root/data/$file" "$stage/$(echo "$file" | tr a-z A-Z)"
done
sed 's/\r*$/\r/' "$root/tools/dist/README.TXT" > "$stage/README.TXT"
# The same archive from the same files: every time fixed, the files' (which
# cp -p carried from their sources) and the floppy's own.
touch -d '2026-01-01 12:00' "$stage"/*
cd "$work"
(cd files && zip -q -X -D -nw ../velmork-dos.zip ./*)
mkfs.fat -C -F 12 -n VELMORK --invariant -i 15151515 velmork-dos.img 1440 >/dev/null
mcopy -i velmork-dos.img -m files/* ::
count=$(MTOOLS_SKIP_CHECK=1 mdir -i velmork-dos.img :: | grep -c 'COM\|PCX\|TXT')
cd - >/dev/null
mkdir -p "$dist"
dist=$(cd "$dist" && pwd)
mv -f "$work/velmork-dos.zip" "$work/velmork-dos.img" "$dist/"
echo "dist: $dist/velmork-dos.zip ($(stat -c %s "$dist/velmork-dos.zip") bytes)"
echo "dist: $dist/velmork-dos.img (1.44 MB FAT12 floppy, $count files)"
