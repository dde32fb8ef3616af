#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test in the release and the sanitizer
# (AddressSanitizer + UBSan) builds. Exits non-zero when any step fails.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

if ! tools/install-deps.sh; then
  echo "test.sh: FAILED (dependencies missing)"
  exit 1
fi

# The tests need no display: SDL's dummy video and audio drivers stand in for a window and a
# sound card.
jobs="$(nproc)"

summary=()
failed=0
for preset in release debug-asan; do
  echo "== $preset: configure and build"
  if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset" -j"$jobs"; then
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
done

joined="$(IFS=';'; echo "${summary[*]}")"
if (( failed )); then
  echo "test.sh: FAILED (${joined//;/, })"
  exit 1
fi
echo "test.sh: PASSED (${joined//;/, })"
