#!/usr/bin/env bash
# A new setting of the emulated PC is one row of its settings table: in a
# copy of the source tree with a row added and nothing else, the machine
# judges it, the page's tables offer it, ./run --dos refuses it (DOSBox has
# no such knob) and the docs' table check asks for it until it is written.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v git >/dev/null || { echo "SKIP: git is missing"; exit 77; }

SRC=$WORK/src
mkdir -p "$SRC"
(cd "$ROOT" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$SRC")
table=$SRC/pc/emu/machine/settings_table.cpp
grep -q '^    // (the end of the table)$' "$table" || fail "the table's end is not marked in $table"
row='    {"PC_TEST_KNOB", SettingScope::Machine, SettingKind::Decimal, "", 1, 9, SettingRule::Any, "a digit from 1 to 9", "a knob of the test", "5", "", nullptr},'
sed -i "s|^    // (the end of the table)\$|$row\n&|" "$table"

cmake -S "$SRC" -B "$SRC/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$WORK/configure.log" 2>&1 \
  || fail "the copy does not configure: $(tail -20 "$WORK/configure.log")"
cmake --build "$SRC/build" -j4 --target colortest dos_settings page_tables settings_doc >"$WORK/build.log" 2>&1 \
  || fail "the copy does not build: $(grep -A5 -i error "$WORK/build.log" | head -30)"
bin=$SRC/build/bin

# The machine: a value outside the row is refused by its words, one inside goes on.
printf 'key a\nkey b\nkey c\nkey d\n' > "$WORK/keys.script"
said=$(cd "$SRC/data" && PC_TEST_KNOB=0 PC_SCRIPT=$WORK/keys.script "$bin/colortest" 2>&1 >/dev/null) && fail "PC_TEST_KNOB=0 was taken"
[ "$said" = "pc: PC_TEST_KNOB=0 is not a setting of this machine (expected a digit from 1 to 9)" ] \
  || fail "the machine said: $said"
(cd "$SRC/data" && PC_TEST_KNOB=5 PC_SCRIPT=$WORK/keys.script "$bin/colortest" >/dev/null) \
  || fail "PC_TEST_KNOB=5 was not taken: status $?"

# The page: its address name in tables.js.
"$bin/page_tables" "$WORK/tables.js" "$SRC/messages.txt" || fail "page_tables failed"
grep -qF "    test_knob: 'PC_TEST_KNOB'," "$WORK/tables.js" || fail "the page's tables lack it: $(cat "$WORK/tables.js")"

# ./run --dos: the host's rules first, then DOSBox cannot honour it.
said=$(PC_TEST_KNOB=0 "$bin/dos_settings" 2>&1) && fail "dos_settings took PC_TEST_KNOB=0"
[ "$said" = "pc: PC_TEST_KNOB=0 is not a setting of this machine (expected a digit from 1 to 9)" ] \
  || fail "dos_settings said: $said"
said=$(PC_TEST_KNOB=5 "$bin/dos_settings" 2>&1) && fail "dos_settings took PC_TEST_KNOB=5"
[ "$said" = "run_dos: DOSBox cannot honour PC_TEST_KNOB=5" ] || fail "dos_settings said: $said"

# The docs: the check names the missing row; written, the page has it.
page=$SRC/docs/emulated-pc.md
"$bin/settings_doc" "$page" >"$WORK/doc.txt" 2>&1 && fail "the docs' table passed without the new row"
grep -qF 'PC_TEST_KNOB' "$WORK/doc.txt" || fail "the docs check does not name the row: $(cat "$WORK/doc.txt")"
"$bin/settings_doc" "$page" --write || fail "settings_doc --write failed"
grep -qxF '| `PC_TEST_KNOB` | a knob of the test | 5 |' "$page" || fail "the docs lack the row"
"$bin/settings_doc" "$page" >/dev/null || fail "the written docs do not pass"
echo "new setting: ok"
