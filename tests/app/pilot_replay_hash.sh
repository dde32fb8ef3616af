#!/usr/bin/env bash
# A pilot run recorded, then its recording played twice in fresh processes (without the pilot):
# all three runs print the same hash and write the same dump, and the pilot run reached the end.
# usage: pilot_replay_hash.sh WORKDIR PROGRAM [ARGS...]
set -euo pipefail
dir="$1"
shift
rm -rf "$dir"
mkdir -p "$dir"
"$@" --data-dir "$dir/data0" --pilot --record "$dir/recording.txt" --hash --dump "$dir/pilot.json" >"$dir/pilot.out"
cat "$dir/pilot.out"
grep -q "^pilot: reached the end" "$dir/pilot.out"
grep -q "^0 seed " "$dir/recording.txt"
for i in 1 2; do
  "$@" --data-dir "$dir/data$i" --input "$dir/recording.txt" --hash --dump "$dir/replay$i.json" >"$dir/replay$i.out"
  cat "$dir/replay$i.out"
done
hash() { grep -E "^hash: [0-9a-f]{16}$" "$1"; }
[[ "$(hash "$dir/pilot.out")" == "$(hash "$dir/replay1.out")" ]]
[[ "$(hash "$dir/replay1.out")" == "$(hash "$dir/replay2.out")" ]]
cmp "$dir/pilot.json" "$dir/replay1.json"
cmp "$dir/replay1.json" "$dir/replay2.json"
