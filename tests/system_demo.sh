#!/usr/bin/env bash
# 「お手本を見せる」 (Ctrl+M) in the real game, in an X server of its own, on
# deal N dealt from the command line (`TovrelP --deal N`):
#  - stopped: Ctrl+M plays the solver's line a step at a time; once the record
#    holds two of its steps, a key stops it. No step follows in the next 1.5 s,
#    the game is still open and marked as helped, and the table plays on: undo
#    takes the last step back and redo brings it again, then undo takes every
#    step back and the first move of deal_line's winning line, made with the
#    keys, is the game's only step.
#  - to the end: Ctrl+D and Enter deal N again as a new game, Ctrl+M
#    plays the whole line, the end message shows and the record keeps the game
#    as the demonstration's (result 3), every step of it recorded; the screen
#    then shows the time panel in fuchsia, as a win does. The message closed,
#    Ctrl+I opens the statistics window.
# Ctrl+Q then ends the game with status 0. With PICTURE, the screen at the end
# message is kept there as a PNG.
#   usage: system_demo.sh GAME DEAL_LINE [N [PICTURE]]
set -u
game=${1:?usage: system_demo.sh GAME DEAL_LINE [N [PICTURE]]}
deal_line=${2:?usage: system_demo.sh GAME DEAL_LINE [N [PICTURE]]}
number=${3:-13}
picture=${4:-}

here=$(dirname "$0")
. "$here/xvfb.sh"
. "$here/processes.sh"
. "$here/xgame.sh"
require_tools Xvfb xdotool xwininfo sqlite3 import convert
fail_picture=system_demo
game_test "$game" 1

# The keys of a move of deal_line's: the pile's key takes its top card, then
# another pile's key puts it there, or Enter sends it to the dial.
keys_of() { # from to
  if (($2 <= 8)); then echo "$1 $2"; else echo "$1 Return"; fi
}

deck=$("$deal_line" "$number" --deck) || die "no deck for deal $number"
line=$("$deal_line" "$number") || die "no winning line for deal $number"
echo "deal $number: deal_line wins it in $(wc -l <<<"$line") moves"

start_game "$game" --deal "$number"
await "SELECT dealt, deal_number, hex(deck), result FROM game" "2|$number|$deck|0" "the deal of --deal $number"
first=$(newest_game)
# The rules text has the keyboard at the start: the first F1 takes it away and
# shows the text again, the second hides it, and the keys reach the table.
press "$window" F1 F1
sleep 0.5

# --- Stopped midway.
press "$window" ctrl+m
echo "Ctrl+M: waiting for two of the demonstration's steps"
for _ in $(seq 200); do
  (($(steps "$first") >= 2)) && break
  kill -0 "$game_pid" 2>/dev/null || die "the game ended during the demonstration"
  sleep 0.05
done
(($(steps "$first") >= 2)) || die "the demonstration made $(steps "$first") steps in 10 s"
xdotool key shift
# A step the timer began as the key went may still reach the record; then
# nothing more may.
sleep 0.3
stopped=$(steps "$first")
sleep 1.5
now=$(steps "$first")
[ "$now" = "$stopped" ] || die "the demonstration went on after the key: $stopped steps, then $now"
echo "stopped by a key at $stopped steps; none came in the next 1.5 s"
await_game "$first" "result, hint_used, position, moves" "0|1|$stopped|$stopped" \
  "the game the demonstration stopped in (open, helped, at its last step)"
echo "the game is still open, marked as helped, at step $stopped"

# The table plays on: undo and redo move the game's place in its steps...
press "$window" ctrl+z
await_game "$first" position "$((stopped - 1))" "undo after the demonstration"
press "$window" ctrl+shift+z
await_game "$first" position "$stopped" "redo after the demonstration"
echo "undo took step $stopped back and redo brought it again"
# ...and, back at the deal, a move of the player's own is the game's step.
for ((k = stopped; k > 0; k--)); do
  press "$window" ctrl+z
  await_game "$first" position "$((k - 1))" "undo back to the deal"
done
read -r from to <<<"$(head -n1 <<<"$line")"
# shellcheck disable=SC2046 # the words are keys
press "$window" $(keys_of "$from" "$to")
await "SELECT count(*), position, result FROM game JOIN step ON step.game = game.id WHERE id = $first" \
  "1|1|0" "the player's own move ($from to $to) after the demonstration"
echo "back at the deal, the player's move $from to $to is the game's only step"

# --- To the end, on deal N dealt again: 「番号を指定して配る…」 (Ctrl+D) has the
# number of the deal on the table filled in, and Enter deals it.
press "$window" ctrl+d
dialog=$(window_named "$game_pid" 番号を指定して配る) || die "Ctrl+D opened no dialog"
press "$dialog" Return
await "SELECT count(*), dealt, deal_number, hex(deck), result, moves FROM game WHERE id > $first" \
  "1|2|$number|$deck|0|0" "deal $number dealt again with Ctrl+D"
second=$(newest_game)
press "$window" ctrl+m
echo "Ctrl+M on game $second: waiting for the end message"
box=""
for _ in $(seq 1200); do
  for w in $(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$boxes" ] && box=$w
  done
  [ -n "$box" ] && break
  kill -0 "$game_pid" 2>/dev/null || die "the game ended during the demonstration"
  sleep 0.1
done
[ -n "$box" ] || die "no end message within 120 s; the record says $(game_row "$second" "result, moves") (result, moves)"
moves=$(game_row "$second" moves)
await_game "$second" "result, position, (SELECT count(*) FROM step WHERE game = $second)" \
  "3|$moves|$moves" "the game the demonstration finished"
((moves > 0)) || die "the demonstration's game has no moves"
echo "the end message showed; the record keeps game $second as the demonstration's (result 3) in $moves moves"
sleep 0.3
import -window root "png:$work/won.png" || die "no picture of the screen could be taken"
[ -n "$picture" ] && cp "$work/won.png" "$picture" && echo "the screen: $picture"
# The time panel turns fuchsia as at a win: a good part of the screen is so.
fuchsia=$(convert "$work/won.png" -fill black +opaque '#FF00FF' -fill white -opaque '#FF00FF' \
  -format '%[fx:int(mean*w*h)]' info:)
((fuchsia >= 500)) || die "the screen at the end shows $fuchsia fuchsia pixels, not the panel of a win"
echo "the screen at the end shows $fuchsia fuchsia pixels (the time panel)"

press "$box" Return
window_closes "$box" || die "Return did not close the message"

# The statistics window opens over the record; the record's results are what
# it lists (the list's texts for them are the offscreen test's).
press "$window" ctrl+i
stats=$(window_named "$game_pid" 成績) || die "Ctrl+I opened no statistics window"
await "SELECT group_concat(result, ',') FROM (SELECT result FROM game ORDER BY id)" "0,3" \
  "the record's games: the stopped one open, the demonstration's"
echo "the statistics window opened; the record holds the stopped game open and the finished one as result 3"
press "$stats" Escape
window_closes "$stats"

quit_game "$window"
echo "deal $number: the demonstration stopped by a key, then played to the end"
