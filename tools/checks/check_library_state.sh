#!/bin/sh
# Every variable of the library lies in its state section (LIBRARY_STATE,
# gfx/library_state.h), so that ResetLibraryState puts all of them back to
# zero: a variable of the library's objects in .data or .bss fails here.
# Usage: check_library_state.sh <object>...
status=0
for object in "$@"; do
  stray=$(objdump -t "$object" | awk '$3 == "O" && $4 ~ /^\.(data|bss)/ { print $NF }')
  for name in $stray; do
    echo "$object: $(echo "$name" | c++filt) is not defined with LIBRARY_STATE"
    status=1
  done
done
[ $status = 0 ] && echo "library state: every variable in its section"
exit $status
