#!/usr/bin/env bash
# Runs the real-window test against the real game binary in an X server of its
# own: starts Xvfb on a free display number, runs the test program there, and
# stops the server. Exits 77 (ctest: skipped) when no X server can be started.
# With TOVREL_SCALE=2 the server's screen is set to 192 dpi (Xft.dpi), which
# Qt takes for a screen that magnifies twice.
#   usage: system_realwindow.sh <test program> <TovrelP>
set -u
test_program=$1
game=$2

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed, so no X server can be started for the real-window test."
  exit 77
fi

work=$(mktemp -d)
XVFB_PID=""
trap 'kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; rm -rf "$work"' EXIT

. "$(dirname "$0")/xvfb.sh"
scale=${TOVREL_SCALE:-1}
start_xvfb "$work" "$scale"
case $? in
0) ;;
1) echo "SKIPPED: no X server could be started for the real-window test (above, why)."; exit 77 ;;
*) exit 1 ;;
esac
echo "Real-window test on display $DISPLAY, scale $scale"
TOVREL_SCALE="$scale" TOVREL_GAME="$game" TOVREL_WORK="$work" "$test_program"
