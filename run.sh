#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game with the given options.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
exec build/release/app/nozzle "$@"
