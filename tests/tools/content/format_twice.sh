#!/usr/bin/env bash
# Formats copies of FILE... twice with nozzle-content: the second run must change nothing. Before
# that, `format --check` names the first copy, put out of the layout by a trailing blank line,
# exits 1 and leaves every byte; after it, `format --check` passes.
# usage: format_twice.sh WORKDIR TOOL FILE...
set -euo pipefail
dir="$1"
tool="$2"
shift 2
rm -rf "$dir"
mkdir -p "$dir"
copies=()
for f in "$@"; do
  cp "$f" "$dir/"
  copies+=("$dir/$(basename "$f")")
done
printf '\n' >>"${copies[0]}"
for c in "${copies[@]}"; do cp "$c" "$c.before"; done
if check="$("$tool" format --check "${copies[@]}")"; then
  echo "format_twice.sh: --check passed a file out of the layout: $check" >&2
  exit 1
fi
grep -q "^${copies[0]}: not in the canonical layout" <<<"$check" ||
  { echo "format_twice.sh: --check did not name ${copies[0]}: $check" >&2; exit 1; }
for c in "${copies[@]}"; do cmp "$c" "$c.before"; done
"$tool" format "${copies[@]}"
for c in "${copies[@]}"; do cp "$c" "$c.first"; done
second="$("$tool" format "${copies[@]}")"
printf '%s\n' "$second"
grep -q " 0 rewritten, 0 failed" <<<"$second" || { echo "format_twice.sh: the second run rewrote files" >&2; exit 1; }
for c in "${copies[@]}"; do cmp "$c" "$c.first"; done
"$tool" format --check "${copies[@]}" | grep -q " 0 not in the canonical layout, 0 failed" ||
  { echo "format_twice.sh: --check failed formatted files" >&2; exit 1; }
