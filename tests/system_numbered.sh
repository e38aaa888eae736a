#!/usr/bin/env bash
# A numbered deal in the real game, from the command line to the statistics
# window: `TovrelP --deal N` in an X server of its own deals deal N (the record
# keeps its number and its deck, which deal_line works out independently), the
# deal is won with the keys along the line the solver finds, the record keeps
# the win, Ctrl+I opens the statistics window with that game selected (its
# picture is kept in a temporary file), and Enter there deals it again as a new
# game: number N, the same deck, and the same table on screen as before the
# first move. Ctrl+Q then ends the game.
#   usage: system_numbered.sh GAME DEAL_LINE [N]
set -u
game=${1:?usage: system_numbered.sh GAME DEAL_LINE [N]}
deal_line=${2:?usage: system_numbered.sh GAME DEAL_LINE [N]}
number=${3:-7}

here=$(dirname "$0")
. "$here/xvfb.sh"
. "$here/processes.sh"
. "$here/xgame.sh"
require_tools Xvfb xdotool xwininfo sqlite3 import convert compare
game_test "$game" 1

# The table (the window above the bottom panel, whose time goes on), as a
# picture.
shoot_table() { # window file
  import -window "$1" -crop 960x644+0+0 +repage "png:$2"
}

# The rules text shows in the middle of the table (its olive background).
rules_shown() { # picture
  convert "$1" -crop 1x1+600+300 -depth 8 txt:- | grep -q '#808000'
}

line=$("$deal_line" "$number") || die "no winning line for deal $number"
deck=$("$deal_line" "$number" --deck) || die "no deck for deal $number"
moves=$(wc -l <<<"$line")
echo "deal $number: $moves moves to win"

start_game "$game" --deal "$number"

# Dealt at once, as deal N, from N's own order.
await "SELECT dealt, deal_number, hex(deck), result FROM game" "2|$number|$deck|0" "the deal of --deal $number"
first=$(newest_game)
# The rules text has the keyboard at the start. The first F1 takes it away
# (the text hides as it loses it) and shows the text again; the second hides
# it, and the card keys reach the table.
press "$window" F1 F1
sleep 0.5
shoot_table "$window" "$work/dealt.png"
rules_shown "$work/dealt.png" && die "F1 did not hide the rules text"

# The winning line, one move at a time: the pile's key takes its top card, then
# another pile's key puts it there, or Enter sends it to the dial. Each move is
# a step of the record's before the next is played.
made=0
while read -r from to; do
  if ((to <= 8)); then
    xdotool key "$from" "$to"
  else
    xdotool key "$from" Return
  fi
  made=$((made + 1))
  await_steps "$first" "$made" "move $made ($from to $to)"
done <<<"$line"

# The win: the end message, and the record's game won in as many moves.
box=$(window_named "$game_pid" "$boxes") || die "no message after the winning move"
await_game "$first" "result, moves, dealt, deal_number" "1|$moves|2|$number" "the won game"
press "$box" Escape
window_closes "$box" || die "Escape did not close the message"

# The statistics window, the game just won selected; its picture is kept.
press "$window" ctrl+i
stats=$(window_named "$game_pid" 成績) || die "Ctrl+I opened no statistics window"
sleep 0.5
picture=$(mktemp --tmpdir system_numbered-stats-XXXXXX.png)
import -window "$stats" "png:$picture"
echo "the statistics window: $picture"
# Enter plays the selected game's deal again: a new game, deal N again, on the
# table as it was dealt the first time.
press "$stats" Return
await "SELECT count(*), max(id) > $first FROM game" "2|1" "the game dealt again"
await "SELECT dealt, deal_number, hex(deck), result, moves FROM game ORDER BY id DESC LIMIT 1" \
  "2|$number|$deck|0|0" "the game dealt again"
sleep 0.5
shoot_table "$window" "$work/again.png"
differ=$(compare -metric AE "$work/dealt.png" "$work/again.png" null: 2>&1)
if [ "$differ" != 0 ]; then
  cp "$work/dealt.png" "${picture%.png}-dealt.png"
  cp "$work/again.png" "${picture%.png}-again.png"
  die "the table dealt again differs from the first deal in $differ pixels (both kept beside $picture)"
fi

quit_game "$window"
echo "deal $number won with the keys and dealt again from the statistics window"
