#!/usr/bin/env bash
# How long the card art (tools/, the library tovrel_art) takes to draw the
# whole card sheet at the scales the game draws its faces at: builds the
# display-free program bench/art/DrawTimes.cpp and runs it, one sheet at a time
# on one thread. Prints a Markdown table with the date and the machine.
#
#   usage: bench/art/art.sh [runs] [scale ...]     default 9 runs; 1 1.5 2 2.25 3 4
#
# The build directory is build/ (BUILD_DIR=... for another), configured with the
# project's default build type, RelWithDebInfo, when it does not exist yet.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${BUILD_DIR:-build}
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S . -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" --target tovrel_draw_times >/dev/null

cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
echo "### Drawing the card sheet, $(date +%Y-%m-%d)"
echo
echo "Machine: $(nproc) cores, ${cpu}; build type ${type:-RelWithDebInfo (the project default)}."
echo
"$build/bench/tovrel_draw_times" "$@"
