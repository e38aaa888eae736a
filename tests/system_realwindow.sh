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
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

# -displayfd makes the server pick a free display number and write it to fd 3.
scale=${TOVREL_SCALE:-1}
# -noreset: the server keeps its resources (Xft.dpi) when xrdb disconnects.
Xvfb -displayfd 3 -screen 0 $((1280 * scale))x$((1024 * scale))x24 -nolisten tcp -noreset \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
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
if [ "$scale" -ne 1 ]; then
  echo "Xft.dpi: $((96 * scale))" | xrdb -nocpp -merge || { echo "xrdb could not set the screen's dpi"; exit 1; }
fi
echo "Real-window test on display $DISPLAY, scale $scale"
TOVREL_SCALE="$scale" TOVREL_GAME="$game" TOVREL_WORK="$work" "$test_program"
