#!/usr/bin/env bash
# A longer random-input soak than the one make test runs.
#   usage: scripts/soak.sh [events, default 300000 (about ten minutes)] [seed, default 20261215]
set -euo pipefail
build=${BUILD:-build}
cmake --build "$build" --target window_soak_test >/dev/null
QT_QPA_PLATFORM=offscreen TOVREL_SOAK_EVENTS=${1:-300000} TOVREL_SOAK_SEED=${2:-20261215} \
  "$build/tests/window_soak_test"
