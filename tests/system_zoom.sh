#!/usr/bin/env bash
# The sorted deal won with the mouse in the real game filling a 1920 x 1080
# screen. The window is set to the screen's size (there is no window manager
# to maximise it), the record keeps that size, the zoom is worked out from the
# window's client size as the table fills it (the largest at which the whole
# 960 x 644 table fits above the 41-pixel panel, centred), 「ゲーム開始」 (F5)
# deals the sorted deck, and every move of the line that wins it is a real
# drag: pressed on the card's top strip, released over its destination, at
# the places zoom_line works out for that zoom from the designed table. Each
# move must be a step of the record's, to the right pile, before the next; the
# last brings the end message and a won game in the record. Ctrl+Q then ends
# the game with status 0.
#
# With PICTURE, the screen is kept there as a PNG after AFTER moves (after the
# win, the end message showing, when AFTER is not given).
#   usage: system_zoom.sh GAME ZOOM_LINE [PICTURE [AFTER]]
set -u
game=${1:?usage: system_zoom.sh GAME ZOOM_LINE [PICTURE [AFTER]]}
zoom_line=${2:?usage: system_zoom.sh GAME ZOOM_LINE [PICTURE [AFTER]]}
picture=${3:-}
after=${4:-}
readonly screen_w=1920 screen_h=1080 panel=41

here=$(dirname "$0")
. "$here/xvfb.sh"
. "$here/processes.sh"
. "$here/xgame.sh"
require_tools Xvfb xdotool xwininfo sqlite3 import
fail_picture=system_zoom
game_test "$game" 1 "${screen_w}x${screen_h}"

# The window's client area on the screen: sets win_x, win_y, win_w, win_h.
measure() {
  read -r win_x win_y win_w win_h < <(xwininfo -id "$window" | awk -F: '
    /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
    /^ *Width/ { w = $2 } /^ *Height/ { h = $2 } END { print x + 0, y + 0, w + 0, h + 0 }')
}
shoot() { # file
  import -window root "png:$1" || die "no picture of the screen could be taken"
  echo "the screen: $1"
}

start_game "$game"

# The window set to fill the screen, as a window manager maximising it would.
xdotool windowmove --sync "$window" 0 0 2>/dev/null || xdotool windowmove "$window" 0 0
xdotool windowsize --sync "$window" "$screen_w" "$screen_h" 2>/dev/null ||
  xdotool windowsize "$window" "$screen_w" "$screen_h"
for _ in $(seq 100); do
  measure
  [ "$win_w $win_h" = "$screen_w $screen_h" ] && break
  sleep 0.1
done
[ "$win_w $win_h" = "$screen_w $screen_h" ] ||
  die "the window is ${win_w}x${win_h} at $win_x,$win_y after being set to ${screen_w}x${screen_h}"
# The player changed the window's size: the record keeps it.
await "SELECT width, height, full_screen FROM window_place" "$screen_w|$screen_h|0" "the window's new size"

# The zoom, from the client size alone: the table area is the window less the
# panel, the table as large as fits it whole, centred, on whole pixels.
read -r zoom left top < <(awk -v w="$win_w" -v h="$((win_h - panel))" -v x="$win_x" -v y="$win_y" 'BEGIN {
  z = w / 960; if (h / 644 < z) z = h / 644; if (z < 0.5) z = 0.5
  mx = int((w - int(960 * z + 0.5)) / 2); my = int((h - int(644 * z + 0.5)) / 2)
  if (mx < 0) mx = 0; if (my < 0) my = 0
  printf "%.10f %d %d\n", z, x + mx, y + my }')
echo "window ${win_w}x${win_h} at $win_x,$win_y: zoom $zoom, the table's corner at $left,$top"
line=$("$zoom_line" "$zoom" "$left" "$top") || die "zoom_line found no line"
moves=$(wc -l <<<"$line")

# The rules text has the keyboard at the start: the first F1 takes it away
# and shows the text again, the second hides it. F5 then deals the sorted deck.
press "$window" F1 F1
sleep 0.3
press "$window" F5
await "SELECT count(*), max(moves) FROM game" "1|0" "the deal of 「ゲーム開始」"
id=$(newest_game)
[ "$(game_row "$id" auto_play)" = 0 ] || die "auto-play is on in a fresh record"

# A drag: press, a few steps along the way, release.
drag() { # x0 y0 x1 y1
  local steps=6 i args
  args="mousemove $1 $2 sleep 0.05 mousedown 1"
  for ((i = 1; i <= steps; i++)); do
    args+=" sleep 0.03 mousemove $(($1 + ($3 - $1) * i / steps)) $(($2 + ($4 - $2) * i / steps))"
  done
  # shellcheck disable=SC2086 # the words are xdotool's commands
  xdotool $args sleep 0.05 mouseup 1
}

made=0
while read -r card from k to px py dx dy; do
  drag "$px" "$py" "$dx" "$dy"
  made=$((made + 1))
  await_steps "$id" "$made" \
    "move $made ($card, card $k of pile $from, dragged from $px,$py to pile $to at $dx,$dy)"
  await "SELECT pile FROM step WHERE game = $id ORDER BY n DESC LIMIT 1" "$to" \
    "move $made ($card, card $k of pile $from, dragged from $px,$py to pile $to at $dx,$dy)"
  [ -n "$picture" ] && [ "$made" = "$after" ] && shoot "$picture"
  # Longer than a double-click's time: the next press must be a press of its own.
  sleep 0.45
done <<<"$line"

# The win: the end message, and the record's game won in as many moves.
box=$(window_named "$game_pid" "$boxes") || die "no message after the winning move"
await_game "$id" "result, moves" "1|$moves" "the won game"
sleep 0.3
[ -n "$picture" ] && [ -z "$after" ] && shoot "$picture"
press "$box" Escape
window_closes "$box"

quit_game "$window"
echo "the sorted deal won with $moves drags at zoom $zoom"
