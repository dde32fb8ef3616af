#!/usr/bin/env bash
# Formats copies of FILE... twice with nozzle-content: the second run must change nothing.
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
"$tool" format "${copies[@]}"
for c in "${copies[@]}"; do cp "$c" "$c.first"; done
second="$("$tool" format "${copies[@]}")"
printf '%s\n' "$second"
grep -q " 0 rewritten, 0 failed" <<<"$second" || { echo "format_twice.sh: the second run rewrote files" >&2; exit 1; }
for c in "${copies[@]}"; do cmp "$c" "$c.first"; done
