#!/usr/bin/env bash
# page_tables takes messages.txt's lines into the page's tables, quoted as
# script strings, and refuses a line of another shape by its number,
# writing no tables.
# page_tables_test.sh <page_tables program>
set -euo pipefail
tool=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf '# a comment\n\nvelmork,pixo\tSoubor <file> nebyl nalezen.\tThe picture'"'"'s file <file> is missing.\n' \
  > "$WORK/good.txt"
"$tool" "$WORK/tables.js" "$WORK/good.txt" || fail "a good table was refused"
grep -qF "['velmork,pixo', 'Soubor <file> nebyl nalezen.', 'The picture\\'s file <file> is missing.']," \
  "$WORK/tables.js" || fail "the tables have not the message: $(cat "$WORK/tables.js")"

for bad in 'velmork\tonly two fields' '\tno programs\tEnglish' 'velmork\t\tno line' 'velmork\tno English\t' \
  'velmork\ta line\tEnglish\ta fourth field'; do
  printf "# a comment\n$bad\n" > "$WORK/bad.txt"
  rm -f "$WORK/out.js"
  said=$("$tool" "$WORK/out.js" "$WORK/bad.txt" 2>&1) && fail "took: $bad"
  [ "$said" = "page_tables: $WORK/bad.txt:2: not <programs> TAB <line> TAB <English>" ] || fail "for $bad it said: $said"
  [ ! -e "$WORK/out.js" ] || fail "wrote tables for: $bad"
done
said=$("$tool" "$WORK/out.js" "$WORK/none.txt" 2>&1) && fail "took a missing messages file"
[ "$said" = "page_tables: cannot read $WORK/none.txt" ] || fail "for a missing file it said: $said"
echo "page tables: ok"
