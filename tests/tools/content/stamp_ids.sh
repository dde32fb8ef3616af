#!/usr/bin/env bash
# Stamps a copy of the stamp fixture twice: the first run gives the copy, the blank, the missing
# and each template instance a new ID of its own and keeps the original; the second changes nothing.
# usage: stamp_ids.sh WORKDIR TOOL FIXTURE
set -euo pipefail
dir="$1"
tool="$2"
rm -rf "$dir"
cp -r "$3" "$dir"
scene="$dir/scenes/Level.json"
first="$(NOZZLE_ASSETS="$dir" "$tool" stamp-ids Level)"
printf '%s\n' "$first"
fail() { echo "stamp_ids.sh: $*" >&2; exit 1; }
grep -q "Tokens/Token A copy: duplicate ID 5f0c0000-0000-4000-8000-00000000000a of Tokens/Token A; new ID" <<<"$first" \
  || fail "the copy was not reported with its original"
grep -q "1 scenes, 4 new IDs, 1 duplicates given new IDs, 0 failed" <<<"$first" || fail "wrong counts"
grep -q '"id": "5f0c0000-0000-4000-8000-00000000000a"' "$scene" || fail "the original lost its ID"
ids="$(grep -o '"id": "[^"]*"' "$scene" | sed 's/"id": "//; s/"$//')"
[[ "$(wc -l <<<"$ids")" == 6 ]] || fail "expected 6 IDs in the file"
[[ "$(sort -u <<<"$ids" | wc -l)" == 6 ]] || fail "IDs are not unique"
grep -v 5f0c0000 <<<"$ids" | grep -Eqv '^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$' \
  && fail "a new ID is not a GUID text"
NOZZLE_ASSETS="$dir" "$tool" check >/dev/null || fail "the stamped scene does not load"
cp "$scene" "$scene.first"
second="$(NOZZLE_ASSETS="$dir" "$tool" stamp-ids "$scene")"
grep -q "0 new IDs, 0 duplicates" <<<"$second" || fail "the second run stamped again"
cmp "$scene" "$scene.first"
