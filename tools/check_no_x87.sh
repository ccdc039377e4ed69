#!/bin/sh
# Fails when a .COM program holds an x87 instruction: a 386 or 486SX without
# a coprocessor faults or hangs on one. tools/check_no_x87.sh <NAME.COM>...
# Only the code is disassembled (its extent from the link map obj/NAME.map
# beside the program), so data bytes that look like x87 opcodes do not count.
status=0
for com in "$@"; do
  map=$(dirname "$com")/obj/$(basename "$com" .COM).map
  range=""
  if [ -f "$map" ]; then
    read -r start size <<MAP
$(awk '$1 == ".text" { print $2, $3 }' "$map")
MAP
    range="--start-address=$((start)) --stop-address=$((start + size))"
  fi
  # x87 mnemonics all begin with "f" ("fs" is the segment prefix); WAIT too.
  found=$(objdump -D -b binary -mi8086 --adjust-vma=0x100 $range "$com" |
    awk -F'\t' 'NF >= 3 { split($3, w, " "); if ((w[1] ~ /^f/ && w[1] != "fs") || w[1] == "wait") print }')
  if [ -n "$found" ]; then
    echo "$com: x87 instructions (a machine without a coprocessor cannot run them):"
    echo "$found" | head -5
    status=1
  fi
done
exit $status
