#!/usr/bin/env bash
# How long the statistics window's picture takes to paint, for made-up records
# of 300 and 10 000 games (or the counts given): builds bench/chart/ into
# build-chart/bench-chart (BUILD_DIR=... for another) and runs chart_paint on
# the offscreen platform. Prints a Markdown table with the date and the machine.
#
#   usage: bench/chart/chart.sh [rounds] [games ...]     default 30 rounds; 300 10000
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build-chart}/bench-chart
{ cmake -S bench/chart -B "$build" -G Ninja && cmake --build "$build" --target chart_paint; } \
  >/tmp/chart-bench-build.$$.log 2>&1 || { cat /tmp/chart-bench-build.$$.log >&2; exit 1; }
rm -f /tmp/chart-bench-build.$$.log
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
echo "### Painting the statistics window's picture, $(date +%Y-%m-%d)"
echo
echo "Machine: $(nproc) cores, ${cpu}; build type ${type:-RelWithDebInfo (the project default)}."
echo
XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen "$build/chart_paint" "$@" 2>/dev/null
