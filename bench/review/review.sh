#!/usr/bin/env bash
# How fast the review window opens on a long game: builds bench/review/
# ReviewOpen.cpp against the tree and runs it offscreen, printing a Markdown
# table with the date and the machine.
#   usage: bench/review/review.sh [rounds] [steps]     default 20, 200
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build-review-bench}
{ cmake -S bench/review -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
  cmake --build "$build" --target review_open; } >/tmp/review-bench-build.$$.log 2>&1 ||
  { cat /tmp/review-bench-build.$$.log >&2; exit 1; }
rm -f /tmp/review-bench-build.$$.log
cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')
echo "### The review window, $(date +%Y-%m-%d)"
echo
echo "Machine: $(nproc) cores, ${cpu}; load average $(cut -d' ' -f1-3 /proc/loadavg)."
echo
# The offscreen platform says at every window that it cannot pass size hints on.
"$build/review_open" "${1:-20}" "${2:-200}" 2> >(grep -v propagateSizeHints >&2)
