#!/usr/bin/env python3
"""The links between the repository's pages: every relative link of README.md,
HACKING.md and docs/*.md names a file that exists, and a #part of a Markdown
page names one of its headings. tools/checks/check_links.py <source folder>"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
link = re.compile(r"\]\(([^)\s]+)\)")


def anchors(page):
    found = set()
    for line in page.read_text().splitlines():
        if line.startswith("#"):
            title = line.lstrip("#").strip().lower()
            found.add(re.sub(r"[^\w\- ]", "", title).replace(" ", "-"))
    return found


broken = []
for page in [root / "README.md", root / "HACKING.md", *sorted((root / "docs").glob("*.md"))]:
    for target in link.findall(page.read_text()):
        if re.match(r"[a-z]+:", target):
            continue
        path, _, part = target.partition("#")
        goal = (page.parent / path).resolve() if path else page
        if not goal.exists():
            broken.append(f"{page.relative_to(root)}: {target}: no such file")
        elif part and goal.suffix == ".md" and part not in anchors(goal):
            broken.append(f"{page.relative_to(root)}: {target}: no such heading")
print("\n".join(broken) or "links: ok")
sys.exit(1 if broken else 0)
