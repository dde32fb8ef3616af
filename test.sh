#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test in the release build (gcc) and the
# sanitizer build (clang, AddressSanitizer + UBSan), with warnings as errors; in the release build
# it also checks that the game's content files are in the canonical layout and runs each test
# program whole once; it runs each fuzz harness of the sanitizer build for a while. Exits non-zero
# when any step fails.
# NOZZLE_JOBS=N limits the parallel jobs (default: every core).
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

if ! tools/install-deps.sh packages.txt packages-test.txt; then
  echo "test.sh: FAILED (dependencies missing)"
  exit 1
fi

# The tests need no display: SDL's dummy video and audio drivers stand in for a window and a
# sound card.
jobs="${NOZZLE_JOBS:-$(nproc)}"
fuzz_seconds=20

# Runs every harness of build/debug-asan/fuzz that has a seed corpus in fuzz/corpus/<harness>/,
# all at once, each for $fuzz_seconds seconds. New inputs go to a scratch folder, so the committed
# corpus stays as it is; a crash leaves its input beside the harness's log.
run_fuzzers() {
  local bin=build/debug-asan/fuzz
  local work="$bin/run"
  rm -rf "$work"
  local names=() pids=()
  for corpus in fuzz/corpus/*/; do
    local name
    name="$(basename "$corpus")"
    if [[ ! -x "$bin/$name" ]]; then
      echo "fuzz $name: no harness $bin/$name"
      return 1
    fi
    mkdir -p "$work/$name/found"
    "$bin/$name" -max_total_time="$fuzz_seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$work/$name/" "$work/$name/found" "$corpus" >"$work/$name/log" 2>&1 &
    names+=("$name")
    pids+=($!)
  done
  local result=0
  for i in "${!names[@]}"; do
    local log="$work/${names[$i]}/log"
    if wait "${pids[$i]}"; then
      echo "fuzz ${names[$i]}: no crash ($(grep -o 'Done [0-9]* runs' "$log" | tail -n 1))"
    else
      echo "fuzz ${names[$i]}: CRASHED; the input is in $work/${names[$i]}/; last lines of $log:"
      tail -n 40 "$log"
      result=1
    fi
  done
  return "$result"
}

# Runs every test program of build/$1 whole, $jobs at a time: CTest gives each test a process of
# its own, so this is where a test that leaves process-wide state behind for the next one shows.
run_whole_programs() {
  local list="build/$1/tests/test-programs.txt"
  local logs="$PWD/build/$1/tests/whole"
  rm -rf "$logs"
  mkdir -p "$logs"
  [[ -s "$list" ]] || { echo "whole programs: no list $list"; return 1; }
  # Each prints its name when it fails; the failed names are what xargs's status cannot tell.
  xargs -P "$jobs" -I{} sh -c 'cd "$(dirname "$1")" && "$1" >"$2/$(basename "$1").log" 2>&1 ||
      echo "$(basename "$1")"' _ {} "$logs" <"$list" >"$logs/failed"
  if [[ -s "$logs/failed" ]]; then
    while read -r name; do
      echo "whole program $name FAILED; its failures (log $logs/$name.log):"
      grep -E '^\[  FAILED  \]|Failure$' "$logs/$name.log" | head -n 40
    done <"$logs/failed"
    return 1
  fi
  echo "whole programs: $(wc -l <"$list") passed"
}

summary=()
failed=0
echo "== AppStream metadata"
if appstreamcli validate --no-net app/io.github.nozzle_game.Nozzle.metainfo.xml; then
  summary+=("metainfo valid")
else
  summary+=("metainfo INVALID")
  failed=1
fi
for preset in release debug-asan; do
  echo "== $preset: configure and build"
  if ! cmake --preset "$preset" -DNOZZLE_WERROR=ON >/dev/null ||
    ! cmake --build --preset "$preset" -j"$jobs"; then
    summary+=("$preset: build FAILED")
    failed=1
    continue
  fi
  echo "== $preset: tests"
  if ctest --preset "$preset" -j"$jobs" --no-tests=error; then
    summary+=("$preset: tests passed")
  else
    summary+=("$preset: tests FAILED")
    failed=1
  fi
  if [[ "$preset" == release ]]; then
    echo "== $preset: content files in the canonical layout"
    # Every JSON file of the game's assets, as `nozzle-content format` writes it.
    if find assets -name '*.json' -print0 | xargs -0 build/release/tools/content/nozzle-content format --check |
      grep -v '^\[info\]'; [[ "${PIPESTATUS[1]}" == 0 ]]; then
      summary+=("content layout checked")
    else
      summary+=("content layout FAILED (run nozzle-content format on the files named)")
      failed=1
    fi
    echo "== $preset: each test program whole"
    if run_whole_programs "$preset"; then
      summary+=("$preset: whole test programs passed")
    else
      summary+=("$preset: whole test programs FAILED")
      failed=1
    fi
  fi
  if [[ "$preset" == debug-asan ]]; then
    echo "== $preset: fuzz harnesses, ${fuzz_seconds} s each"
    # The same sanitizer settings as the tests (CMakePresets.json).
    if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0" run_fuzzers; then
      summary+=("fuzzing found no crash")
    else
      summary+=("fuzzing FAILED")
      failed=1
    fi
  fi
done

joined="$(IFS=';'; echo "${summary[*]}")"
if (( failed )); then
  echo "test.sh: FAILED (${joined//;/, })"
  exit 1
fi
echo "test.sh: PASSED (${joined//;/, })"
