#!/usr/bin/env bash
# Command-line values the program refuses before it starts: exit 2 and a line naming the option.
# Then a run that fails after reading its options leaves no --record file behind, and a script the
# command line also names as the recording keeps its bytes.
# usage: command_line_refusals.sh NOZZLE
set -uo pipefail
nozzle="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "command_line_refusals.sh: $*" >&2; exit 1; }
script="$dir/script.txt"
printf '1 delta 0.02\n5 quit\n' >"$script"
ln -s "$script" "$dir/link.txt"

# option named in the line | the arguments
refusals=(
  "--frames|--frames 9223372036854775808"
  "--frames|--frames 18446744073709551616"
  "--frames|--frames 1e3"
  "--at-frame|--at-frame 99999999999999999999 --dump $dir/dump.json"
  "--seed|--seed 4294967296"
  "--seed|--seed -1"
  "--pilot-dive-after|--pilot --pilot-dive-after -1"
  "--pilot-pause-after|--pilot --pilot-pause-after -1"
  "--demo-dive-after|--demo-dive-after -1"
  "--demo-pause-after|--demo-pause-after 2147483648"
  "--record|--input $script --record $script"
  "--record|--input $script --record $dir/../$(basename "$dir")/script.txt"
  "--record|--input $dir/link.txt --record $script"
)
for row in "${refusals[@]}"; do
  option="${row%%|*}"
  read -r -a args <<<"${row#*|}"
  # (timeout: an accepted --frames 2^63 would run for ever)
  output="$(timeout 20 "$nozzle" --headless --data-dir "$dir/data" "${args[@]}" 2>&1 </dev/null)"
  code=$?
  [[ $code == 2 ]] || fail "[${row#*|}]: exit code $code, expected 2: $output"
  grep -q -- "^$option: " <<<"$output" || fail "[${row#*|}]: no line starting with $option: $output"
done
[[ "$(cat "$script")" == $'1 delta 0.02\n5 quit' ]] || fail "the script lost its bytes"

# Runs that stop with 1 after the options were read: no recording file is made.
output="$("$nozzle" --headless --frames 3 --scene NoSuchScene --record "$dir/rec.txt" --data-dir "$dir/data" 2>&1)"
[[ $? == 1 ]] || fail "missing scene: expected exit 1: $output"
[[ -e "$dir/rec.txt" ]] && fail "a run that did not start left a recording file"
printf '3 bogus\n' >"$dir/bad.txt"
output="$("$nozzle" --headless --frames 3 --input "$dir/bad.txt" --record "$dir/rec.txt" --data-dir "$dir/data" 2>&1)"
[[ $? == 1 ]] || fail "bad script: expected exit 1: $output"
[[ -e "$dir/rec.txt" ]] && fail "a bad script left a recording file"
echo "command_line_refusals.sh: ok"
