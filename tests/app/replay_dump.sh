#!/usr/bin/env bash
# Plays an input script while recording it, then plays the recording: the two runs must end in the
# same state (the same dump bytes), and a run without the script must end elsewhere.
# usage: replay_dump.sh WORKDIR SCRIPT FRAMES PROGRAM [ARGS...]
set -euo pipefail
dir="$1"
script="$2"
frames="$3"
shift 3
rm -rf "$dir"
mkdir -p "$dir"
"$@" --data-dir "$dir/data1" --frames "$frames" --input "$script" --record "$dir/recording.txt" --dump "$dir/scripted.json"
# No frame count: the recording's own quit line ends the replay.
"$@" --data-dir "$dir/data2" --input "$dir/recording.txt" --dump "$dir/replayed.json"
"$@" --data-dir "$dir/data3" --frames "$frames" --dump "$dir/untouched.json"
cmp "$dir/scripted.json" "$dir/replayed.json"
if cmp -s "$dir/scripted.json" "$dir/untouched.json"; then
  echo "replay_dump.sh: the script changed nothing, so the replay shows nothing" >&2
  exit 1
fi
