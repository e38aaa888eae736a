# An X server of a test's own, for the scripts that run the real game.
#   . tests/xvfb.sh; start_xvfb WORK [SCALE] [SIZE]
# Starts Xvfb on a free display number (-displayfd) with a screen of SCALE
# (1 or 2) times 1280 x 1024, or of SIZE ("1920x1080") when given; for a
# scale above 1 the screen's dpi (Xft.dpi) is 96 x SCALE, which Qt takes for
# a screen that magnifies SCALE times. Sets DISPLAY and XVFB_PID, and keeps
# Qt off any other platform. Returns 1, with the server's log on stdout, when
# no server could be started, and 2 when its dpi could not be set; the
# caller stops the server (kill "$XVFB_PID").
# Ends the script as skipped (ctest: 77), naming the tool, unless every tool
# given is installed.
#   require_tools TOOL...
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIPPED: $tool is not installed."
      exit 77
    fi
  done
}

start_xvfb() {
  local work=$1 scale=${2:-1} size=${3:-}
  [ -n "$size" ] || size=$((1280 * scale))x$((1024 * scale))
  # -noreset: the server keeps its resources (Xft.dpi) when xrdb disconnects.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  if ! [ -s "$work/display" ]; then
    cat "$work/xvfb.log"
    return 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  if [ "$scale" -ne 1 ]; then
    echo "Xft.dpi: $((96 * scale))" | xrdb -nocpp -merge || { echo "xrdb could not set the screen's dpi"; return 2; }
  fi
}

# Starts the X server as start_xvfb does, or ends the script as skipped (ctest:
# 77) when none can be started, after the server's log.
#   xvfb_or_skip WORK [SCALE] [SIZE]
xvfb_or_skip() {
  if ! start_xvfb "$@"; then
    echo "SKIPPED: no X server could be started."
    exit 77
  fi
}
