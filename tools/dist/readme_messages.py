#!/usr/bin/env python3
"""README.TXT's list of the programs' Czech lines, made from messages.txt.

tools/dist/readme_messages.py <source folder> [--check]
rewrites the list in tools/dist/README.TXT (between the line that ends the
list's introduction and the first run-time error line); with --check it
changes nothing and fails, naming the first differing line, when the list
is not what messages.txt makes.
"""
import sys
import textwrap

PROGRAMS = {"velmork": "VELMORK", "ringdemo": "RINGDEMO", "pixo": "PIXO", "colortest": "COLORTST"}
LIST_FOLLOWS = "for a file's name, <hex> for a version):"
LIST_ENDS = "Runtime error 100: disk read error"


def entries(path):
    for number, line in enumerate(open(path, encoding="ascii").read().split("\n"), 1):
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 3 or not all(fields):
            sys.exit(f"{path}:{number}: not <programs> TAB <line> TAB <English>")
        programs = fields[0].split(",")
        unknown = [p for p in programs if p not in PROGRAMS]
        if unknown:
            sys.exit(f"{path}:{number}: no program {unknown[0]}")
        yield programs, fields[1], fields[2]


def listing(path):
    lines = []
    for programs, czech, english in entries(path):
        who = "" if len(programs) == len(PROGRAMS) else "(" + ", ".join(PROGRAMS[p] for p in programs) + ") "
        lines.append(czech)
        lines += textwrap.wrap(who + english, 70, initial_indent="    ", subsequent_indent="    ")
    return lines


def main():
    root, check = sys.argv[1], "--check" in sys.argv[2:]
    readme_path = root + "/tools/dist/README.TXT"
    readme = open(readme_path, encoding="ascii").read().split("\n")
    start = next(i for i, line in enumerate(readme) if line.endswith(LIST_FOLLOWS)) + 2
    end = readme.index(LIST_ENDS)
    made = listing(root + "/messages.txt")
    if not check:
        open(readme_path, "w", encoding="ascii").write("\n".join(readme[:start] + made + [""] + readme[end:]))
        return
    have = readme[start:end - 1]
    if have != made:
        at = next((i for i, (a, b) in enumerate(zip(have, made)) if a != b), min(len(have), len(made)))
        sys.exit(f"README.TXT line {start + at + 1} is not what messages.txt makes: "
                 f"{have[at] if at < len(have) else '(none)'!r} instead of {made[at] if at < len(made) else '(none)'!r}"
                 " (tools/dist/readme_messages.py rewrites it)")
    print("README.TXT's messages: as messages.txt has them")


main()
