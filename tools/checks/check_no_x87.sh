#!/bin/sh
# Fails when a linked DOS program holds an x87 instruction: a 386 or 486SX
# without a coprocessor faults or hangs on one. tools/checks/check_no_x87.sh <ELF>...
# Only the code (.text) is disassembled, so data that looks like x87
# opcodes does not count. Each instruction's opcode byte is judged after its
# prefixes (segment, operand and address size, LOCK, REP), since objdump
# names some prefixed forms by the prefix ("data32 flds", "fs addr32 fld")
# or as "(bad)": an escape D8h-DFh or WAIT 9Bh is x87 in any of them.
status=0
for elf in "$@"; do
  found=$(objdump -d -m i8086 -j .text "$elf" |
    awk -F'\t' 'NF >= 3 && $1 ~ /^ *[0-9a-f]+:$/ {
      n = split($2, b, " ")
      for (i = 1; i <= n && b[i] ~ /^(26|2e|36|3e|64|65|66|67|f0|f2|f3)$/; i++) {}
      if (i <= n && b[i] ~ /^(d[89a-f]|9b)$/) print
    }')
  if [ -n "$found" ]; then
    echo "$elf: x87 instructions, which a machine without a coprocessor cannot run:"
    echo "$found" | head -5
    status=1
  fi
done
exit $status
