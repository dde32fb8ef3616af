#!/usr/bin/env bash
# Which log lines a run prints: information lines headless, errors whatever is asked, --verbose and
# --quiet over $NOZZLE_LOG; and a run that wants a window where there is no display stops with 1.
# usage: log_levels.sh NOZZLE
set -uo pipefail
nozzle="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() {
  echo "log_levels.sh: $*" >&2
  exit 1
}
# A scene that does not load: an error line, after the information lines of the start.
# usage: run [VAR=value...] [OPTION...]
run() {
  local envs=()
  while [[ $# -gt 0 && $1 == *=* ]]; do envs+=("$1"); shift; done
  env -u NOZZLE_ASSETS "${envs[@]}" "$nozzle" "$@" --headless --frames 1 --scene NoSuchScene --data-dir "$dir" 2>&1
}

out="$(run)"
grep -q '^\[info\]' <<<"$out" || fail "headless prints no information lines: $out"
for quiet in --quiet NOZZLE_LOG=error NOZZLE_LOG=warning; do
  out="$(run "$quiet")"
  grep -q '^\[info\]' <<<"$out" && fail "$quiet still prints information lines: $out"
  grep -q '^\[error\].*NoSuchScene' <<<"$out" || fail "$quiet hides the error: $out"
done
out="$(run NOZZLE_LOG=error --verbose)"
grep -q '^\[info\]' <<<"$out" || fail "--verbose does not win over NOZZLE_LOG: $out"
out="$(run NOZZLE_LOG=loud)"
grep -q 'NOZZLE_LOG=loud is not one of' <<<"$out" || fail "a bad NOZZLE_LOG is not reported: $out"
"$nozzle" --verbose --quiet --headless --frames 1 >/dev/null 2>&1
[[ $? == 2 ]] || fail "--verbose with --quiet is not refused"

out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$nozzle" --frames 1 --data-dir "$dir" 2>&1)"
code=$?
[[ $code == 1 ]] || fail "no display: exit code $code, expected 1: $out"
grep -q 'no display' <<<"$out" || fail "no display: no line says so: $out"
echo "log_levels.sh: ok"
