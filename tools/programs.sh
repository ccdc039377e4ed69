#!/bin/sh
# The programs of programs.txt for the shell scripts, one a line:
#   tools/programs.sh names       velmork, ringdemo, ...
#   tools/programs.sh dos-names   the 8.3 names: VELMORK, RINGDEMO, ...
#   tools/programs.sh dos <name>  the 8.3 name of one program (none: status 1)
#   tools/programs.sh data        every program's data files, each once
list=$(dirname "$0")/../programs.txt
case "${1:-}" in
  names) awk '/^[^# ]/ { print $1 }' "$list" ;;
  dos-names) awk '/^[^# ]/ { print $2 }' "$list" ;;
  dos) awk -v name="${2:-}" '/^[^# ]/ && $1 == name { print $2; found = 1 } END { exit !found }' "$list" ;;
  data)
    awk '/^[^# ]/ && $5 != "-" {
      n = split($5, files, ",")
      for (i = 1; i <= n; i++) if (!seen[files[i]]++) print files[i]
    }' "$list" ;;
  *) echo "usage: tools/programs.sh names | dos-names | dos <name> | data" >&2; exit 2 ;;
esac
