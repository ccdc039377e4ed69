#!/bin/sh
# Fails naming each object file given that holds start-up code (an
# .init_array section): the DOS link leaves that code out.
status=0
for o; do
  sections=$(objdump -h "$o") || exit 2
  case $sections in *init_array*) echo "$o: needs a run-time constructor"; status=1 ;; esac
done
exit $status
