#!/usr/bin/env bash
# Runs a test program in an X server of its own: starts Xvfb on a free display
# number, runs the program there with its arguments, and stops the server.
# Exits 77 (ctest: skipped) when no X server can be started. With
# TOVREL_SCALE=2 the server's screen is set to 192 dpi (Xft.dpi), which Qt takes
# for a screen that magnifies twice. The program finds a folder of its own for
# files in TOVREL_WORK.
#   usage: in_xvfb.sh [env NAME=value...] <program>
set -u
name=$(basename "${!#}") # the program, after any env settings

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed, so no X server can be started for $name."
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
1) echo "SKIPPED: no X server could be started for $name (above, why)."; exit 77 ;;
*) exit 1 ;;
esac
echo "$name on display $DISPLAY, scale $scale"
# The game keeps its record of games in a data folder of the test's own.
XDG_DATA_HOME="$work/data" TOVREL_SCALE="$scale" TOVREL_WORK="$work" "$@"
