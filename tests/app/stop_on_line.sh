#!/usr/bin/env bash
# A stop signal (TERM, then INT in a second run) sent as soon as the program's log shows LINE ends it
# cleanly with exit code 0. The program must still be running then: one that ended by itself fails.
# usage: stop_on_line.sh LINE NOZZLE ARGS...
set -uo pipefail
line="$1"
nozzle="$2"
shift 2
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
for signal in TERM INT; do
  log="$dir/log-$signal"
  "$nozzle" "$@" --data-dir "$dir" >"$log" 2>&1 &
  pid=$!
  until grep -q -- "$line" "$log" 2>/dev/null; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "stop_on_line.sh: the program ended before \"$line\"" >&2
      cat "$log" >&2
      exit 1
    fi
    sleep 0.001
  done
  # A program that ended by itself is gone, or a zombie until it is waited for.
  state="$(ps -o stat= -p "$pid" 2>/dev/null)"
  [[ -n "$state" && "$state" != Z* ]] && kill -s "$signal" "$pid" 2>/dev/null || {
    echo "stop_on_line.sh: the program ended by itself after \"$line\"" >&2
    cat "$log" >&2
    exit 1
  }
  wait "$pid"
  code=$?
  if [[ $code != 0 ]]; then
    echo "stop_on_line.sh: SIG$signal after \"$line\" gave exit code $code" >&2
    cat "$log" >&2
    exit 1
  fi
done
echo "stop_on_line.sh: ok"
