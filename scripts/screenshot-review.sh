#!/usr/bin/env bash
# Takes the README's picture of the review window (docs/review.png): deal 19
# played through the table's keys along the coach's tests' line, lost at its
# 9th step, opened in the review window offscreen once every verdict has come
# (the lost step marked and selected), and the window grabbed. The program is
# bench/review's, built against the tree.
#   usage: scripts/screenshot-review.sh [picture]
set -euo pipefail
out=$(realpath "${1:-docs/review.png}")
cd "$(dirname "$0")/.."
build=${BUILD:-build-review-bench}
{ cmake -S bench/review -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
  cmake --build "$build" --target review_open; } >/tmp/review-shot-build.$$.log 2>&1 ||
  { cat /tmp/review-shot-build.$$.log >&2; exit 1; }
rm -f /tmp/review-shot-build.$$.log
QT_QPA_PLATFORM=offscreen "$build/review_open" --picture "$out" 2> >(grep -v propagateSizeHints >&2)
