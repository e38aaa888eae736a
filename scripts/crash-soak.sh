#!/usr/bin/env bash
# The crash test of make test, long: the real game killed at random moments,
# restarted and resumed, KILLS times (default 500, about twenty minutes).
#   usage: scripts/crash-soak.sh [kills] [seed]
set -euo pipefail
build=${BUILD:-build}
cmake --build "$build" --target TovrelP >/dev/null
exec tests/system_crash.sh "$build/TovrelP" "${1:-500}" "${2:-$(date +%s)}"
