#!/usr/bin/env bash
# generate-circle on a copy of a scene: the arch's points are written, other objects kept; a
# refused generation (no divisions) leaves the file byte for byte as it was.
set -euo pipefail
work=$1 content=$2 fixture=$3
rm -rf "$work" && mkdir -p "$work"
cp "$fixture" "$work/Rocks.json"

"$content" generate-circle "$work/Rocks.json" Rocks/Arch
# Radius 2, one division over 90 degrees, inner: the arc point (x, -2) and the six frame points,
# four of them one unit above it (y -1) and two on the frame's bottom (y -7); x is 0 or +-3 up to
# float rounding.
count() { grep -cE "^ *\[-?[0-9.e+-]+, $1, 0\],?$" "$work/Rocks.json" || true; }
[ "$(count -2)" = 1 ] && [ "$(count -1)" = 4 ] && [ "$(count -7)" = 2 ] ||
  { echo "points not written:"; cat "$work/Rocks.json"; exit 1; }
grep -qE '^ *\[3(\.0+[0-9]*)?, -7, 0\],?$' "$work/Rocks.json"
grep -q '"name": "Flat"' "$work/Rocks.json"
grep -q '"radius": 2' "$work/Rocks.json"

cp "$work/Rocks.json" "$work/before.json"
if "$content" generate-circle "$work/Rocks.json" Rocks/Flat > "$work/refused.txt" 2>&1; then
  echo "a generation without divisions was reported as done"; exit 1
fi
grep -q "division 0 is below 1" "$work/refused.txt"
cmp "$work/before.json" "$work/Rocks.json"
if "$content" generate-circle "$work/Rocks.json" Rocks/Nowhere > /dev/null 2>&1; then
  echo "a missing object was reported as done"; exit 1
fi
echo "generate-circle: ok"
