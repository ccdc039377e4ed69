#!/bin/sh
# The x87 check on hand-made 16-bit code: every escape and WAIT form is
# refused, bare or behind prefixes; integer code whose operands, and data
# whose bytes, look like escapes passes. tests/dos/x87_forms.sh <check script>
check=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

# verdict <expected status> <name> <.text bytes> [<.rodata bytes>]
verdict() {
  printf '.code16\n.text\n.byte %s\n.section .rodata\n.byte %s\n' "$3" "${4:-0}" >"$dir/$2.s"
  as --32 "$dir/$2.s" -o "$dir/$2.o" || exit 2
  "$check" "$dir/$2.o" >/dev/null
  status=$?
  if [ "$status" != "$1" ]; then
    echo "$2: status $status, expected $1"
    failures=$((failures + 1))
  fi
}

verdict 1 register_form 0x90,0xd9,0xc0,0xc3           # fld %st(0)
verdict 1 memory_form 0xdd,0x06,0x00,0x01             # fldl 0x100
verdict 1 every_escape 0xd8,0xc0,0xd9,0xe8,0xda,0xe9,0xdb,0xe3,0xdc,0xc0,0xdd,0xd8,0xde,0xd9,0xdf,0xe0
verdict 1 wait_alone 0x9b,0xc3                        # fwait
verdict 1 wait_before_store 0x9b,0xdf,0xe0            # fstsw %ax
verdict 1 address_size 0x67,0xd9,0x00                 # fld (%eax)
verdict 1 operand_size 0x66,0xd9,0x06,0x00,0x00       # printed "data32 flds"
verdict 1 segment_and_size 0x64,0x67,0xd9,0x00        # printed "fs addr32 ..."
verdict 1 lock_and_rep 0xf0,0xf3,0xd8,0x00            # printed "lock repz ..."
verdict 1 reserved_encoding 0xda,0xe8                 # printed "(bad)"
verdict 0 integer_code 0xb8,0xdb,0xd9,0x04,0x9b,0x64,0xa1,0xd8,0xdf,0xc3 # mov, add, fs: mov
verdict 0 escapes_in_data 0xc3 0xd8,0xd9,0xda,0xdb,0xdc,0xdd,0xde,0xdf,0x9b
# A file that cannot be disassembled is no pass.
printf 'not an object' >"$dir/garbage.o"
"$check" "$dir/garbage.o" >/dev/null 2>&1
status=$?
[ "$status" = 1 ] || { echo "garbage: status $status, expected 1"; failures=$((failures + 1)); }
exit $((failures != 0))
