#!/usr/bin/env bash
# The README's pictures of the table at other sizes, both in the middle of the
# sorted deal (its first 20 moves made with the mouse):
# - docs/zoom-1920x1080.png: the window filling a 1920 x 1080 screen, taken by
#   the test that wins that deal there (tests/system_zoom.sh);
# - docs/zoom-scale1.5.png: the designed window on a screen that magnifies 1.5
#   times (QT_SCALE_FACTOR=1.5), 1440 x 1028 device pixels.
#   usage: scripts/screenshot-zoom.sh [path to TovrelP] [path to zoom_line]
set -euo pipefail
game=$(realpath "${1:-build/TovrelP}")
zoom_line=$(realpath "${2:-build/tests/zoom_line}")
cd "$(dirname "$0")/.."
moves=20

tests/system_zoom.sh "$game" "$zoom_line" "$PWD/docs/zoom-1920x1080.png" "$moves"

. tests/xvfb.sh
. tests/processes.sh
. tests/xgame.sh
require_tools Xvfb xdotool xwininfo import
work=$(mktemp -d)
XVFB_PID=""
pid=""
trap 'stop_processes "$pid" "$XVFB_PID"; rm -rf "$work"' EXIT
start_xvfb "$work" 1 1920x1536 || exit 1
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
QT_SCALE_FACTOR=1.5 "$game" 2>/dev/null &
pid=$!
window=$(game_window "$pid")
sleep 0.5
press "$window" F1 F1
sleep 0.3
press "$window" F5
sleep 0.5
# The table's corner is the window's: the designed table, zoom 1, at 1.5
# device pixels a table pixel.
read -r x y < <(xwininfo -id "$window" | awk -F: '/Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 } END { print x + 0, y + 0 }')
"$zoom_line" 1.5 "$x" "$y" | head -n "$moves" | while read -r _ _ _ _ px py dx dy; do
  xdotool mousemove "$px" "$py" sleep 0.05 mousedown 1 sleep 0.03 \
    mousemove $(((px + dx) / 2)) $(((py + dy) / 2)) sleep 0.03 mousemove "$dx" "$dy" sleep 0.05 mouseup 1
  sleep 0.5
done
xdotool mousemove 0 1535
sleep 0.5
import -window "$window" "png:docs/zoom-scale1.5.png"
press "$window" ctrl+q
wait "$pid" || true
pid=""
echo "wrote docs/zoom-1920x1080.png and docs/zoom-scale1.5.png"
