#!/bin/sh
# The headless script (README: "Scripts and snapshots") as the DOS harness
# reads it, one event a line: K ascii scan number / L number text / M x y /
# I count. Key, ext and line events are numbered from 1 as on the host.
awk '
BEGIN {
  for (i = 33; i < 127; i++) ord[sprintf("%c", i)] = i
  split("esc 27 0 enter 13 0 space 32 0 tab 9 0 backspace 8 0 up 0 72 down 0 80 left 0 75 right 0 77", t, " ")
  for (i = 1; i in t; i += 3) { named[t[i]] = t[i + 1] " " t[i + 2] }
}
{ sub(/\r$/, "") }
/^line( |$)/ { n++; print "L " n " " substr($0, 6); next }
{
  line = $0; sub(/#.*/, "", line)
  count = split(line, w, " ")
  if (count == 0) next
  if (w[1] == "key" && (w[2] in named)) { n++; print "K " named[w[2]] " " n }
  else if (w[1] == "key" && length(w[2]) == 1 && (w[2] in ord)) { n++; print "K " ord[w[2]] " 0 " n }
  else if (w[1] == "ext") { n++; print "K 0 " w[2] " " n }
  else if (w[1] == "mouse") { x = w[2] < 0 ? 0 : w[2]; y = w[3] < 0 ? 0 : w[3]; print "M " x " " y }
  else if (w[1] == "idle") print "I " w[2]
  else { print "script line " NR ": unknown event: " $0 > "/dev/stderr"; bad = 1; exit 2 }
}
END { if (bad) exit 2 }
' "$1"
