#!/usr/bin/env bash
# Runs the program twice with --dump and checks the two dumps are the same bytes.
# usage: same_dump_twice.sh WORKDIR PROGRAM [ARGS...]
set -euo pipefail
dir="$1"
shift
rm -rf "$dir"
mkdir -p "$dir"
"$@" --data-dir "$dir/data1" --dump "$dir/first.json"
"$@" --data-dir "$dir/data2" --dump "$dir/second.json"
[[ -s "$dir/first.json" ]] || { echo "same_dump_twice.sh: no dump written" >&2; exit 1; }
cmp "$dir/first.json" "$dir/second.json"
