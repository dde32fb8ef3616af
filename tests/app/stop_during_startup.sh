#!/usr/bin/env bash
# A stop signal while the program is still starting (its first log line is out, the project and
# the scene are not loaded yet) ends it cleanly with exit code 0, like a stop between frames.
# usage: stop_during_startup.sh NOZZLE
set -uo pipefail
nozzle="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
for signal in TERM INT; do
  log="$dir/log-$signal"
  "$nozzle" --headless --data-dir "$dir" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 1 2000); do
    grep -q "saves in" "$log" 2>/dev/null && break
    sleep 0.001
  done
  kill -s "$signal" "$pid"
  wait "$pid"
  code=$?
  if [[ $code != 0 ]]; then
    echo "stop_during_startup.sh: SIG$signal during start-up gave exit code $code" >&2
    cat "$log" >&2
    exit 1
  fi
done
echo "stop_during_startup.sh: ok"
