#!/usr/bin/env bash
# How fast the coach answers: builds the display-free program
# bench/coach/CoachGames.cpp and runs it over games of random play on numbered
# deals (random legal moves, seeded, until the dial is complete, no move is
# left, or the limit of steps), timing for each game the search for the step
# that lost it and the filling of its review, each checked against a plain scan
# that solves every position. Prints a Markdown table for the README, with the
# date and the machine. Exits non-zero when an answer differs from the scan.
#
#   usage: bench/coach/coach.sh [games] [seed] [steps]     default 200, 1, 200
#   BUILD=build-dir                                        default build
set -euo pipefail
cd "$(dirname "$0")/../.."

games=${1:-200}
seed=${2:-1}
steps=${3:-200}
build=${BUILD:-build}

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" --target tovrel_coach_games >/dev/null

cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
echo "### The coach, $(date +%Y-%m-%d)"
echo
echo "Machine: $(nproc) cores, ${cpu}; build type ${type:-RelWithDebInfo (the project default)}; load average $(cut -d' ' -f1-3 /proc/loadavg)."
echo
"$build/bench/tovrel_coach_games" "$games" "$seed" "$steps"
