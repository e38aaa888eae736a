#!/usr/bin/env bash
# Memory soak: runs the game idle (the table filling with scattered faces at the
# 1 ms tick) for N minutes, default 10, and prints its resident memory at the
# start and after every minute, so any growth shows.
#   usage: scripts/soak-bench.sh [minutes] [path to TovrelP]
set -euo pipefail
minutes=${1:-10}
game=${2:-build/TovrelP}

QT_QPA_PLATFORM=offscreen "$game" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
sleep 1

rss() { awk '/^VmRSS/ {print $2 " kB"}' "/proc/$pid/status"; }
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; } # user + system CPU ticks

echo "minute 0: RSS $(rss)"
for ((m = 1; m <= minutes; m++)); do
  sleep 60
  kill -0 "$pid" 2>/dev/null || { echo "the game ended early"; exit 1; }
  echo "minute $m: RSS $(rss), CPU ticks so far $(ticks)"
done
