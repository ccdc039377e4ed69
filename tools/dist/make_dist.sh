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
case "$dist" in /*) ;; *) dist=$PWD/$dist ;; esac
stage=$dist/files
for tool in zip mkfs.fat mcopy; do
  command -v $tool >/dev/null || { echo "dist: $tool is missing (sudo apt-get install -y zip dosfstools mtools)"; exit 1; }
done
rm -rf "$stage" "$dist/velmork-dos.zip" "$dist/velmork-dos.img"
mkdir -p "$stage"
for name in $("$root/tools/programs.sh" dos-names); do
  [ -f "$build/dos/$name.COM" ] || { echo "dist: $build/dos/$name.COM is not built"; exit 1; }
  cp "$build/dos/$name.COM" "$stage/"
done
for file in $("$root/tools/programs.sh" data); do
  cp "$root/data/$file" "$stage/$(echo "$file" | tr a-z A-Z)"
done
sed 's/\r*$/\r/' "$root/tools/dist/README.TXT" > "$stage/README.TXT"
touch -d '2026-01-01 12:00' "$stage"/*  # the same archive from the same files
(cd "$stage" && zip -q -X -D "$dist/velmork-dos.zip" *)
image=$dist/velmork-dos.img
mkfs.fat -C -F 12 -n VELMORK -i 15151515 "$image" 1440 >/dev/null
mcopy -i "$image" -m "$stage"/* ::
echo "dist: $dist/velmork-dos.zip ($(stat -c %s "$dist/velmork-dos.zip") bytes)"
echo "dist: $image (1.44 MB FAT12 floppy, $(MTOOLS_SKIP_CHECK=1 mdir -i "$image" :: | grep -c 'COM\|PCX\|TXT') files)"
