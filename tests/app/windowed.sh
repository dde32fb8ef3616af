#!/usr/bin/env bash
# The program in a real window on a virtual display (Xvfb) exits 0, in the sanitizer build too.
# The display driver's own leaks are suppressed by tools/lsan.supp, which needs full stack
# unwinding to see them; Mesa's softpipe stands in for llvmpipe, whose JIT registers unwind tables
# under a lock that the full unwinder then waits on for ever.
# usage: windowed.sh NOZZLE
set -uo pipefail
nozzle="$1"
command -v xvfb-run >/dev/null || { echo "windowed.sh: xvfb-run is missing (package xvfb)" >&2; exit 1; }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export GALLIUM_DRIVER=softpipe
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0"
output="$(xvfb-run -a "$nozzle" --frames 30 --data-dir "$dir" 2>&1)"
code=$?
if [[ $code != 0 ]]; then
  printf '%s\n' "$output"
  echo "windowed.sh: exit code $code" >&2
  exit 1
fi
grep -q "running headless" <<<"$output" && { echo "windowed.sh: ran without a window: $output" >&2; exit 1; }
# A player at a window is shown warnings and errors only.
grep -q '^\[info\]' <<<"$output" && { echo "windowed.sh: information lines in a window: $output" >&2; exit 1; }
echo "windowed.sh: ok"
