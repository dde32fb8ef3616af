#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game with the given options.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

tools/install-deps.sh
cmake --preset release >/dev/null
# Only the program: starting the game should not wait for (or fail on) the test programs.
cmake --build --preset release -j"$(nproc)" --target nozzle
exec build/release/app/nozzle "$@"
