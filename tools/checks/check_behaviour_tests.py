#!/usr/bin/env python3
"""Every test that HACKING.md's table of deliberate behaviours names exists: a
gtest `Suite.Name` as a TEST of that suite and name under tests/, a ctest name
as a test of tests/CMakeLists.txt (the browser and page cases included).
tools/checks/check_behaviour_tests.py <source folder>"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
hacking = (root / "HACKING.md").read_text()
table = hacking.split("## Deliberate behaviours", 1)[1].split("\n## ", 1)[0]
sources = "\n".join(p.read_text() for p in (root / "tests").rglob("*.cpp")
                    if "node_modules" not in p.parts)
cmake = (root / "tests" / "CMakeLists.txt").read_text()
cases = set()
for names, prefix in re.findall(r"foreach\(case ([^)]*)\)\s*add_test\(NAME (\w+?)_\$\{case\}", cmake):
    cases.update(f"{prefix}_{name}" for name in names.split())
cases.update(re.findall(r"add_test\(NAME (\w+)", cmake))

missing = []
for row in table.splitlines():
    cells = row.split("|")
    if len(cells) < 4 or not row.startswith("| ") or cells[1].strip() in ("behaviour", "---"):
        continue
    for name in re.findall(r"`([\w.]+)`", cells[3]):
        if "." in name:
            suite, test = name.split(".", 1)
            if not re.search(rf"\bTEST(_F|_P)?\(\s*{re.escape(suite)},\s*{re.escape(test)}\)", sources):
                missing.append(name)
        elif name not in cases:
            missing.append(name)
if missing:
    print("check_behaviour_tests: HACKING.md's deliberate behaviours name tests that do not exist:")
    for name in missing:
        print(f"  {name}")
    sys.exit(1)
print("check_behaviour_tests: every test of the deliberate behaviours exists")
