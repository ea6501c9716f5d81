#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ file differs from .clang-format.
# `make format` rewrites them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  printf 'format: %s differs from .clang-format\n' "${bad[@]}" >&2
  echo "format: run 'make format' to fix ${#bad[@]} file(s)" >&2
  exit 1
fi
echo "format: ${#files[@]} files match .clang-format"
