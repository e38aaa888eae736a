#!/usr/bin/env bash
# How fast the solver behind the hint decides the game's deals: builds the
# display-free program bench/solver/SolveDeals.cpp into build/ and runs it on
# deals 1 to 1000 of the new-game shuffle, each solved with the hint's 100 ms
# budget. Prints a Markdown table for the README, with the date and the machine.
#
#   usage: bench/solver.sh [deals] [budget in ms] [numbered]     default 1000 and 100
#
# With "numbered" it solves numbered deals 1 to [deals] instead, which are the
# same on every machine.
#
# Times are given twice: on the wall clock (what the player waits for, and what
# the budget counts) and in processor time of the solving thread (what the
# solver itself costs, without the time the machine spent on other programs).
set -euo pipefail
cd "$(dirname "$0")/.."

deals=${1:-1000}
budget=${2:-100}
kind=${3:-}

if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja >/dev/null
fi
cmake --build build --target tovrel_solve_deals >/dev/null

cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')
echo "### The solver, $(date +%Y-%m-%d)"
echo
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' build/CMakeCache.txt)
echo "Machine: $(nproc) cores, ${cpu}; build type ${type:-RelWithDebInfo (the project default)}."
echo
build/bench/tovrel_solve_deals "$deals" "$budget" $kind
