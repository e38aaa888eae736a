#!/usr/bin/env bash
# Runs the real-window test against the real game binary in an X server of its
# own: starts Xvfb on a free display number, runs the test program there, and
# stops the server. Exits 77 (ctest: skipped) when no X server can be started.
#   usage: system_realwindow.sh <test program> <TovrelP>
set -u
test_program=$1
game=$2

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed, so no X server can be started for the real-window test."
  exit 77
fi

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

# -displayfd makes the server pick a free display number and write it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if ! [ -s "$work/display" ]; then
  echo "SKIPPED: no X server could be started for the real-window test:"
  cat "$work/xvfb.log"
  exit 77
fi

export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
echo "Real-window test on display $DISPLAY"
TOVREL_GAME="$game" TOVREL_WORK="$work" "$test_program"
