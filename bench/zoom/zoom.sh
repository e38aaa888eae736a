#!/usr/bin/env bash
# What the table filling the window costs: frame times while the window is
# resized live, the time until the faces are sharp at a new size, the game's
# memory at rest at several sizes and scales, and its start-up at the designed
# size. Everything runs in X servers of its own (Xvfb, no window manager);
# prints a Markdown table with the date and the machine.
#
#   usage: bench/zoom/zoom.sh [sizes] [rounds]     default 60 sizes, 5 start-ups
#   GAME=path/to/TovrelP                            another build of the game
#
# - Frames: bench/zoom/ZoomFrames.cpp opens the game's window on a 1920 x 1080
#   screen, deals the sorted deck and resizes the window over SIZES sizes from
#   960 x 685 up to 1920 x 1080 and back; a frame is a resize, the events it
#   brings handled and the window painted through. Sharp is the time from the
#   resize until every card shows a face drawn for the new scale.
# - Memory: VmRSS (/proc/PID/status) and PSS (/proc/PID/smaps_rollup) of the
#   real game 3 s after 「ゲーム開始」 (F5) dealt the sorted deck: the designed
#   window on a 1280 x 1024 screen; the window set to fill a 1920 x 1080
#   screen; full screen (F11, then the screen's size given to the window, as
#   there is no window manager to do it) on a 3840 x 2160 screen at scale 1,
#   and at scale 2 (QT_SCALE_FACTOR=2). Window sizes are in device pixels.
# - Start-up: from just before the program is started to its window showing
#   (xdotool search --sync, polled), the median of ROUNDS starts on a fresh
#   record. bench/run.sh measures the first map more finely (xev).
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/../.."
sizes=${1:-60}
rounds=${2:-5}
build=build-zoom
game=${GAME:-$build/TovrelP}
. tests/xvfb.sh
. tests/processes.sh
. tests/xgame.sh
require_tools Xvfb xdotool xwininfo

{ cmake -S . -B "$build" -G Ninja && cmake --build "$build" --target TovrelP &&
  cmake -S bench/zoom -B "$build/bench-zoom" -G Ninja && cmake --build "$build/bench-zoom" --target zoom_frames; } \
  >/tmp/zoom-bench-build.$$.log 2>&1 || { cat /tmp/zoom-bench-build.$$.log >&2; exit 1; }
rm -f /tmp/zoom-bench-build.$$.log

work=$(mktemp -d)
XVFB_PID=""
pid=""
trap 'stop_processes "$pid" "$XVFB_PID"; rm -rf "$work"' EXIT

# A fresh record for each run of the game.
fresh() {
  rm -rf "$work/data" "$work/config"
  export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
}
server() { # size
  stop_processes "$XVFB_PID" || true
  start_xvfb "$work" 1 "$1" >&2 || exit 1
}
# Median and largest of numbers, one a line.
stats() { sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f %.1f\n", m, v[NR] }'; }

# --- frames and sharp faces ---
server 1920x1080
fresh
"$build/bench-zoom/zoom_frames" "$sizes" >"$work/frames" 2>"$work/frames.err" || { cat "$work/frames.err" >&2; exit 1; }
read -r frame_med frame_max < <(awk '{ print $4 }' "$work/frames" | stats)
read -r sharp_med sharp_max < <(awk '{ print $6 }' "$work/frames" | stats)
never=$(grep -c never "$work/frames" || true)

# --- memory at rest ---
memory() { # screen size, how the window is set (designed, fill, full), scale
  local rss pss
  server "$1"
  fresh
  QT_SCALE_FACTOR=$3 "$game" >/dev/null 2>&1 &
  pid=$!
  window=$(game_window "$pid")
  [ -n "$window" ] || { echo "bench: the game's window did not show" >&2; exit 1; }
  case $2 in
  fill) xdotool windowmove "$window" 0 0 windowsize "$window" "${1%x*}" "${1#*x}" ;;
  # F11 asks for full screen; with no window manager to grant it, the window
  # is then given the screen's size as one would.
  full)
    press "$window" F1 F1 && sleep 0.3 && press "$window" F11 && sleep 0.5
    xdotool windowmove "$window" 0 0 windowsize "$window" "${1%x*}" "${1#*x}"
    ;;
  esac
  sleep 1
  press "$window" F1 F1
  sleep 0.3
  press "$window" F5
  sleep 3
  rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
  pss=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup")
  local geometry
  geometry=$(xwininfo -id "$window" | awk -F: '/^ *Width/ { w = $2 } /^ *Height/ { h = $2 } END { print w + 0 "x" h + 0 }')
  stop_processes "$pid" || true
  pid=""
  measured="$((rss / 1024)) $((pss / 1024)) $geometry"
}
memory 1280x1024 designed 1
read -r rss_designed pss_designed win_designed <<<"$measured"
memory 1920x1080 fill 1
read -r rss_fill pss_fill win_fill <<<"$measured"
memory 3840x2160 full 1
read -r rss_4k1 pss_4k1 win_4k1 <<<"$measured"
memory 3840x2160 full 2
read -r rss_4k2 pss_4k2 win_4k2 <<<"$measured"

# --- start-up at the designed size ---
server 1280x1024
starts=()
for _ in $(seq "$rounds"); do
  fresh
  t0=$EPOCHREALTIME
  "$game" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do sleep 0.005; done
  t1=$EPOCHREALTIME
  starts+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
  stop_processes "$pid" || true
  pid=""
done
read -r start_med start_max < <(printf '%s\n' "${starts[@]}" | stats)

cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
echo "### The table at any size, $(date +%Y-%m-%d)"
echo
echo "Machine: $(nproc) cores, ${cpu}; build type ${type:-RelWithDebInfo}; Xvfb, no window manager."
echo
echo "| measure | median | worst |"
echo "| --- | --- | --- |"
echo "| frame during a live resize, $sizes sizes 960x685 → 1920x1080 → back (ms) | $frame_med | $frame_max |"
echo "| resize to every face sharp (ms) | $sharp_med | $sharp_max$([ "$never" = 0 ] || echo ", $never never") |"
echo "| start-up to the window showing, designed size, $rounds starts (ms) | $start_med | $start_max |"
echo
echo "| the game at rest, a deal on the table | window | VmRSS (MiB) | PSS (MiB) |"
echo "| --- | --- | --- | --- |"
echo "| designed, scale 1 | $win_designed | $rss_designed | $pss_designed |"
echo "| filling a 1920x1080 screen, scale 1 | $win_fill | $rss_fill | $pss_fill |"
echo "| full screen 3840x2160, scale 1 | $win_4k1 | $rss_4k1 | $pss_4k1 |"
echo "| full screen 3840x2160, scale 2 | $win_4k2 | $rss_4k2 | $pss_4k2 |"
