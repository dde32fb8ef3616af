#!/usr/bin/env bash
# Runs a program and checks its exit code and, optionally, patterns in its output.
# usage: expect_exit.sh CODE [--output REGEX]... -- PROGRAM [ARGS...]
set -uo pipefail
want="$1"
shift
patterns=()
while [[ $# -gt 0 && "$1" != "--" ]]; do
  [[ "$1" == "--output" ]] || { echo "expect_exit.sh: unknown argument $1" >&2; exit 2; }
  patterns+=("$2")
  shift 2
done
shift  # the --

output="$("$@" 2>&1 </dev/null)"
got=$?
printf '%s\n' "$output"
status=0
if [[ "$got" != "$want" ]]; then
  echo "expect_exit.sh: exit code $got, expected $want" >&2
  status=1
fi
for p in "${patterns[@]}"; do
  if ! grep -Eq -- "$p" <<<"$output"; then
    echo "expect_exit.sh: output does not match: $p" >&2
    status=1
  fi
done
exit "$status"
