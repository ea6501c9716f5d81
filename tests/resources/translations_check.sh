#!/usr/bin/env bash
# Extracts the texts of the code again into copies of the committed .ts files: the copies must
# come out unchanged (no text missing, none left over), and every message whose source is a key
# (lower case, digits and underscores) must carry the English text the app shows for it.
#   translations_check.sh <lupdate> <sources.lst> <source-root> <lupdate options...> -- <ts files...>
set -euo pipefail
lupdate=$1 list=$2 root=$3
shift 3
options=()
while [ "$1" != "--" ]; do options+=("$1"); shift; done
shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$@"; do
  copy=$work/$(basename "$ts")
  cp "$ts" "$copy"
  "$lupdate" "@$list" -I "$root" -ts "$copy" "${options[@]}" >/dev/null
  if ! diff -u "$ts" "$copy"; then
    echo "translations_check: $ts is not what the code extracts; run 'make translations'" >&2
    status=1
  fi
  # With -locations none each message is: <source>, optional comments, <translation>.
  untranslated=$(awk '
    /<source>[a-z0-9_]+<\/source>/ { key = $0; sub(/.*<source>/, "", key); sub(/<\/source>.*/, "", key); next }
    /<translation/ { if (key != "" && ($0 ~ /type="unfinished"/ || $0 ~ /<translation><\/translation>/)) print key; key = "" }
  ' "$ts")
  if [ -n "$untranslated" ]; then
    echo "translations_check: keys without an English text in $ts:" $untranslated >&2
    status=1
  fi
done
exit $status
