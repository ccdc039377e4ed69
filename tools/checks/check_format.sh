#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the repository drifts from
# .clang-format. Usage: check_format.sh <source folder>
set -euo pipefail
cd "$1"
command -v clang-format >/dev/null || { echo "check_format: clang-format is not installed"; exit 77; }
drifted=()
while IFS= read -r file; do
  clang-format --style=file "$file" | cmp -s - "$file" || drifted+=("$file")
done < <(git ls-files -co --exclude-standard '*.cpp' '*.h' 2>/dev/null ||
         find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
if [ ${#drifted[@]} -gt 0 ]; then
  echo "check_format: these files differ from .clang-format (clang-format -i fixes them):"
  printf '  %s\n' "${drifted[@]}"
  exit 1
fi
echo "check_format: every C++ file follows .clang-format"
