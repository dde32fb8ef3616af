#!/usr/bin/env bash
# One data folder, one program: while a program runs on a folder, a second one on it exits 1 with
# a line saying so and touches nothing there (not even the temporary file of a write in flight);
# once the first is gone, however it ended, the next one starts and sweeps as usual.
# usage: one_program_per_folder.sh NOZZLE
set -uo pipefail
nozzle="$1"
dir="$(mktemp -d)"
first=""
trap '[[ -n "$first" ]] && kill -9 "$first" 2>/dev/null; rm -rf "$dir"' EXIT
fail() { echo "one_program_per_folder.sh: $*" >&2; exit 1; }
data="$dir/data"
mkdir "$data"

for ending in TERM KILL; do
  # Headless without a frame count: runs at real-time pace until stopped.
  "$nozzle" --headless --data-dir "$data" >"$dir/first.log" 2>&1 &
  first=$!
  for _ in $(seq 1 2000); do
    grep -q "saves in" "$dir/first.log" 2>/dev/null && break
    sleep 0.005
  done
  # What the first program's save looks like halfway through its write.
  printf 'half a save' >"$data/.GameSave.json.tmp-Mid123"

  output="$("$nozzle" --headless --frames 2 --data-dir "$data" 2>&1)"
  code=$?
  [[ $code == 1 ]] || fail "second program: exit code $code, expected 1: $output"
  grep -q "Cannot start: the data folder $data is in use by another nozzle (process $first)" <<<"$output" ||
    fail "second program: no line saying the folder is in use: $output"
  [[ -e "$data/.GameSave.json.tmp-Mid123" ]] || fail "the second program removed the first one's temporary file"
  kill -0 "$first" 2>/dev/null || fail "the first program stopped: $(cat "$dir/first.log")"

  kill -s "$ending" "$first"
  wait "$first" 2>/dev/null
  first=""
  output="$("$nozzle" --headless --frames 2 --data-dir "$data" 2>&1)" ||
    fail "after SIG$ending of the first, the next program: exit code $?: $output"
  grep -q "Removed 1 temporary file" <<<"$output" || fail "after SIG$ending: no sweep: $output"
done
echo "one_program_per_folder.sh: ok"
