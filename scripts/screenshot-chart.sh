#!/usr/bin/env bash
# Takes the README's picture of the statistics window with its picture of the
# record (docs/statistics-chart.png): the game's own statistics window, fed a
# made-up record of 100 games (bench/chart/MadeUpRecord.cpp: a player who wins
# more and faster as the weeks go on, the newest game still open), drawn
# offscreen at the size it opens with. A hundred real games cannot be played
# for a picture; the figures, the list and the chart are all the window's own.
#   usage: scripts/screenshot-chart.sh [picture] [games]
# Builds bench/chart/ into build-chart/bench-chart (BUILD_DIR=... for another).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath "${1:-docs/statistics-chart.png}")
build=${BUILD_DIR:-build-chart}/bench-chart
{ cmake -S bench/chart -B "$build" -G Ninja && cmake --build "$build" --target stats_picture; } \
  >/tmp/screenshot-chart.$$.log 2>&1 || { cat /tmp/screenshot-chart.$$.log >&2; exit 1; }
rm -f /tmp/screenshot-chart.$$.log
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen "$build/stats_picture" "$out" "${2:-100}" 2>/dev/null
echo "wrote $out"
