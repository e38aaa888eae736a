#!/usr/bin/env bash
# Checks that every tracked C++ file follows the repository's .clang-format, and
# names each one that does not (clang-format -i FILE puts it right).
#   usage: scripts/format-check.sh [source folder, default: this repository]
# Exits 77 (skipped) outside a git work tree, where there is no list of tracked files.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "format check: $(pwd) is not a git work tree, so no files are tracked; skipped"
  exit 77
fi
if ! command -v clang-format >/dev/null; then
  echo "format check: clang-format is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

files=()
while IFS= read -r -d '' file; do
  [ -f "$file" ] && files+=("$file") # a file deleted in the work tree is not checked
done < <(git ls-files -z -- '*.cpp' '*.h')

# One run over all of them; only when it finds something is each file asked on
# its own, to name it.
if [ ${#files[@]} -eq 0 ]; then
  echo "format check: no tracked C++ files found" >&2
  exit 1
fi
unformatted=()
if ! clang-format --dry-run --Werror "${files[@]}" >/dev/null 2>&1; then
  for file in "${files[@]}"; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
  done
fi
checked=${#files[@]}

if [ ${#unformatted[@]} -gt 0 ]; then
  echo "format check: ${#unformatted[@]} of $checked C++ files do not follow .clang-format:" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "run: clang-format -i ${unformatted[*]}" >&2
  exit 1
fi
echo "format check: all $checked tracked C++ files follow .clang-format"
