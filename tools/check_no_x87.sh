#!/bin/sh
# Fails when a linked DOS program holds an x87 instruction: a 386 or 486SX
# without a coprocessor faults or hangs on one. tools/check_no_x87.sh <ELF>...
# Only the code (.text) is disassembled, so data that looks like x87
# opcodes does not count.
status=0
for elf in "$@"; do
  # x87 mnemonics all begin with "f" ("fs" is the segment prefix); WAIT too.
  found=$(objdump -d -m i8086 -j .text "$elf" |
    awk -F'\t' 'NF >= 3 { split($3, w, " "); if ((w[1] ~ /^f/ && w[1] != "fs") || w[1] == "wait") print }')
  if [ -n "$found" ]; then
    echo "$elf: x87 instructions, which a machine without a coprocessor cannot run:"
    echo "$found" | head -5
    status=1
  fi
done
exit $status
