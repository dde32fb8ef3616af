#!/usr/bin/env bash
# The soak: the sanitizer build runs the menu's demo loop for FRAMES frames (100,000 by default)
# in one process: menu (idle 30 s) -> New Game in the level -> the pilot flies, pauses (Escape) and
# carries on with the pause panel's Continue (Tab, Return), dives into the pit once (lose panel),
# R continues from the last checkpoint -> the end -> back to the menu, again and again. Passes when
# every finished loop paused and died on the way, no sanitizer report appears and the resident
# memory at the end is within 5 % of what it was after the first loop. Not part of test.sh (it
# takes about twenty minutes).
# usage: tools/soak.sh [FRAMES] [dev|game]
#   dev (the default): the developer menu and its short level, about 4,800 frames a loop;
#   game: the game's own menu and MainLevel01, about 17,000 frames a loop.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
frames="${1:-100000}"
case "${2:-dev}" in
  dev) scene=dev/DevPilotMenu pauseAfter=20 diveAfter=50 ;;
  # Pause on the shore, dive into the cavern pool after the ice.
  game) scene=Menu pauseAfter=110 diveAfter=232 ;;
  *) echo "soak: unknown level set '$2' (dev or game)" >&2; exit 2 ;;
esac
bin=build/debug-asan/app/nozzle
if [[ ! -x "$bin" ]]; then
  cmake --preset debug-asan >/dev/null && cmake --build --preset debug-asan -j"${NOZZLE_JOBS:-6}" --target nozzle || exit 1
fi
work="$(mktemp -d)"
log="$work/soak.log"
# The sanitizer keeps freed blocks poisoned in a quarantine (256 MB by default) before it reuses
# them; until it is full it grows the resident memory by every byte the game frees, which a run of
# this length (a loop frees some 30 MB) would read as growth. 16 MB fills within the first loop
# and still holds every block freed in the last 2,500 frames or so.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=0:quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
start=$(date +%s)
# Every frame is drawn, as in a window: the renderer and the UI's text and textures are soaked too.
"$bin" --headless --render-always --scene "$scene" --frames "$frames" \
  --demo-pause-after "$pauseAfter" --demo-dive-after "$diveAfter" --data-dir "$work/data" >"$log" 2>&1 &
pid=$!
rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null; }
first=""
last=""
while kill -0 "$pid" 2>/dev/null; do
  now="$(rss)"
  [[ -n "$now" ]] && last="$now"
  if [[ -z "$first" ]] && grep -q "the demo ends" "$log"; then
    first="$now"
    echo "soak: after the first loop RSS ${first} kB"
  fi
  sleep 1
done
wait "$pid"
code=$?
loops=$(grep -c "the demo ends" "$log")
deaths=$(grep -c "Pilot: died" "$log")
pauses=$(grep -c "Pilot: continued after the pause" "$log")
reports=$(grep -cE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$log")
echo "soak: $frames frames in $(( $(date +%s) - start )) s, exit $code, $loops loops, $pauses pauses, $deaths deaths, $reports sanitizer reports"
echo "soak: RSS after the first loop ${first:-?} kB, at the end ${last:-?} kB"
status=0
[[ "$code" == 0 && "$reports" == 0 && -n "$first" && -n "$last" ]] || status=1
# A loop that skipped its pause or its death did not run the whole loop.
[[ "$loops" -gt 0 && "$pauses" -ge "$loops" && "$deaths" -ge "$loops" ]] || status=1
if [[ -n "$first" && -n "$last" ]]; then
  awk -v a="$first" -v b="$last" 'BEGIN { d = (b - a) / a * 100; printf "soak: memory change %+.1f %%\n", d; exit (d > 5 || d < -5) }' ||
    status=1
fi
[[ "$status" == 0 ]] && echo "soak: PASSED" || { echo "soak: FAILED (log: $log)"; grep -E -m5 "ERROR:|runtime error:" "$log"; }
exit "$status"
