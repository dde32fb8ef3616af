#!/usr/bin/env bash
# A recorded run raced as a ghost: the replay in the ghost's own program flies the recorded run
# (its track equals the one the run left), a recording from another version is refused, and one
# whose replay goes elsewhere than its recorded chapters is dropped, not drawn wrong.
# usage: ghost_replay.sh WORKDIR PROGRAM
set -euo pipefail
dir="$1"
program="$2"
rm -rf "$dir"
mkdir -p "$dir"
fail() {
  echo "ghost_replay.sh: $1" >&2
  exit 1
}

"$program" --headless --mute --new-game --pilot --data-dir "$dir/run" --record "$dir/run.txt" \
  --ghost-track "$dir/run.track" >"$dir/run.log" 2>&1 || fail "the pilot's run failed (see $dir/run.log)"
grep -q '^# split 1 ' "$dir/run.txt" || fail "the recording carries no chapter splits"

# The replay, as the ghost's program runs it, leaves the run's own track.
"$program" --headless --mute --new-game --input "$dir/run.txt" --data-dir "$dir/replay" \
  --ghost-track "$dir/replay.track" >"$dir/replay.log" 2>&1 || fail "the replay failed"
cmp "$dir/run.track" "$dir/replay.track" || fail "the replay's track differs from the run's"

# Raced: the ghost is made from the recording.
"$program" --headless --mute --new-game --ghost "$dir/run.txt" --data-dir "$dir/race" --frames 60 \
  >"$dir/race.log" 2>&1 || fail "the race failed"
grep -q "Ghost: $dir/run.txt, [0-9]* poses" "$dir/race.log" || fail "no ghost in the race (see $dir/race.log)"

# Another version's recording is refused with a clear message.
sed '1s/.*/# nozzle 0.0.1/' "$dir/run.txt" >"$dir/old.txt"
"$program" --headless --mute --new-game --ghost "$dir/old.txt" --data-dir "$dir/old" --frames 10 \
  >"$dir/old.log" 2>&1 || true
grep -q "was not recorded by nozzle" "$dir/old.log" || fail "another version's recording was not refused"

# A recording whose run, replayed, passes its chapters elsewhere is dropped.
sed 's/^# split 1 \([0-9.]*\) /# split 1 \1 9/' "$dir/run.txt" >"$dir/moved.txt"
"$program" --headless --mute --new-game --ghost "$dir/moved.txt" --data-dir "$dir/moved" --frames 10 \
  >"$dir/moved.log" 2>&1 || true
grep -q "Ghost dropped: the replay diverged" "$dir/moved.log" || fail "a diverging replay was not dropped"
echo "ghost_replay.sh: the replay flies the run; other versions and diverging replays are refused"
