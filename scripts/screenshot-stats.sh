#!/usr/bin/env bash
# Takes the README's picture of the statistics window (docs/statistics.png):
# the real game in an Xvfb server of its own, with a record of its own, plays a
# few numbered deals with the keys along lines the solver finds (build/tests/
# deal_line): deal 7 won, deal 3 given up after a few moves, deal 12345 won and
# then dealt again with 「ゲーム開始」 and left after a few moves. Ctrl+I then
# opens the statistics window, its 「この配り方は揃えられますか」 is pressed for
# the game in play, and the window is captured with ImageMagick's import.
#   usage: scripts/screenshot-stats.sh [path to TovrelP] [path to deal_line] [picture]
set -euo pipefail
game=$(realpath "${1:-build/TovrelP}")
deal_line=$(realpath "${2:-build/tests/deal_line}")
out=$(realpath "${3:-docs/statistics.png}")
cd "$(dirname "$0")/.."
. tests/xvfb.sh
. tests/processes.sh
. tests/xgame.sh
require_tools Xvfb xdotool import

work=$(mktemp -d)
XVFB_PID=""
pid=""
trap 'stop_processes "$pid" "$XVFB_PID"; rm -rf "$work"' EXIT
start_xvfb "$work" 1 || exit 1
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
boxes=$(box_title "$game")
# The game's end message closed with Escape.
close_message() {
  local box
  box=$(window_named "$pid" "$boxes")
  press "$box" Escape
  sleep 0.5
}
# The first `count` moves of the deal's winning line (all of it without count).
play() { # number [count]
  local from to
  "$deal_line" "$1" | head -n "${2:--0}" | while read -r from to; do
    if ((to <= 8)); then xdotool key "$from" "$to"; else xdotool key "$from" Return; fi
    sleep 0.15
  done
}
# The game started with deal number; the rules text put away (the first F1
# takes the keyboard from it, the second hides it).
start() { # number
  "$game" --deal "$1" 2>/dev/null &
  pid=$!
  window=$(game_window "$pid")
  sleep 0.5
  press "$window" F1 F1
  sleep 0.3
}
quit() {
  press "$window" ctrl+q
  wait "$pid" || true
  pid=""
}

start 7
play 7
close_message
quit

start 3
play 3 5
# 「ギブアップ」, which has no key of its own, clicked.
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y: the window's top-left on the screen
xdotool mousemove $((X + 250)) $((Y + 668)) click 1
close_message
quit

start 12345
play 12345
close_message
press "$window" F5 # 「ゲーム開始」: the same deal again
sleep 0.3
play 12345 4
sleep 1.2 # the time panel counts a second or two

press "$window" ctrl+i
stats=$(window_named "$pid" 成績)
sleep 0.3
# Tab to 「この配り方は揃えられますか」 (after the list and 「この配り方で遊ぶ」),
# Space presses it, then Shift+Tab twice gives the list the keyboard again.
press "$stats" Tab Tab space shift+Tab shift+Tab
sleep 0.8
import -window "$stats" "png:$out"
press "$stats" Escape
quit
echo "wrote $out"
