#!/usr/bin/env bash
# The menu's demo writes none of the player's files: whatever ends the run during the demo (the
# frame count, a kill), the save and the preferences keep their bytes, and a missing save stays
# missing.
# usage: demo_keeps_the_save.sh NOZZLE
set -uo pipefail
nozzle="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "demo_keeps_the_save.sh: $*" >&2; exit 1; }

# A player at the second checkpoint of the developer level with two sparks.
cat >"$dir/save.json" <<'EOF'
{
  "savedPosition": { "x": 31.0, "y": 2.5, "z": 0.0 },
  "savedRotation": { "x": 0.0, "y": 0.0, "z": 0.0, "w": 1.0 },
  "savedPlayerCharacterId": "Double01",
  "tokenNumber": 2,
  "chapter": 1,
  "allowContinuousShoot": false,
  "occuredEvents": []
}
EOF
printf '{\n  "gameSpeed": 80\n}\n' >"$dir/preferences.json"
# Quarter-second frames: the menu has been idle for 30 s at frame 120 and the demo starts.
printf '1 delta 0.25\n' >"$dir/idle.txt"

# FOLDER [with-save]: a data folder holding the player's preferences, and the save when asked.
folder() {
  mkdir -p "$1"
  cp "$dir/preferences.json" "$1/"
  [[ "${2:-}" == with-save ]] && cp "$dir/save.json" "$1/GameSave.json"
}
check() {
  local data="$1" what="$2"
  cmp -s "$dir/preferences.json" "$data/preferences.json" || fail "$what: the preferences changed"
  if [[ "${3:-}" == with-save ]]; then
    cmp -s "$dir/save.json" "$data/GameSave.json" || fail "$what: the save changed: $(cat "$data/GameSave.json")"
  elif [[ -e "$data/GameSave.json" ]]; then
    fail "$what: the demo wrote a save where there was none"
  fi
}

# The frame count ends the run in the middle of the demo's flight, past its first checkpoints.
data="$dir/frames"
folder "$data" with-save
log="$("$nozzle" --headless --scene dev/DevPilotMenu --frames 400 --input "$dir/idle.txt" --data-dir "$data" 2>&1)" ||
  fail "--frames run: exit code $?: $log"
grep -q "the demo starts" <<<"$log" || fail "--frames run: the demo did not start: $log"
grep -q "the demo ends" <<<"$log" && fail "--frames run: the demo ended before the frame count"
check "$data" "--frames ending during the demo" with-save

# SIGKILL during the demo, with and without a save.
for kind in with-save no-save; do
  data="$dir/kill-$kind"
  folder "$data" "$kind"
  # Frame 400 is past the demo's first checkpoints (see the --frames run); its state dump, written
  # outside the data folder, says the run got there, and the frame count keeps it running on.
  reached="State dump of frame 400 written"
  "$nozzle" --headless --scene dev/DevPilotMenu --input "$dir/idle.txt" --data-dir "$data" --frames 1000000 \
    --at-frame 400 --dump "$data.dump.json" >"$data.log" 2>&1 &
  pid=$!
  until grep -q "$reached" "$data.log" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || fail "kill ($kind): the run ended before frame 400: $(cat "$data.log")"
    sleep 0.01
  done
  grep -q "Pilot: engaged" "$data.log" || { kill -9 "$pid"; fail "kill ($kind): the demo did not start: $(cat "$data.log")"; }
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  check "$data" "SIGKILL during the demo ($kind)" "$kind"
done
echo "demo_keeps_the_save.sh: ok"
