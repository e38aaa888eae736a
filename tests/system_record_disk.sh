#!/usr/bin/env bash
# The real game where its record cannot be written: a disk that fills up
# during a game (the record's file may grow only so far: ulimit -f), a data
# folder that cannot be made (it would lie inside a plain file), and a data
# folder it may not write (read-only to the player). Each time the game says so
# once in a box of its own and plays on, with no box at later moves, and what
# was already stored stays whole.
#   usage: system_record_disk.sh GAME
set -u
game=${1:?usage: system_record_disk.sh GAME}
here=$(dirname "$0")
. "$here/xvfb.sh"
require_tools Xvfb xdotool sqlite3
work=$(mktemp -d)
chmod 755 "$work"
XVFB_PID=""
game_pid=""
. "$here/processes.sh"
trap 'stop_processes "$game_pid" "$XVFB_PID"; rm -rf "$work"' EXIT
xvfb_or_skip "$work" 1
export XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The boxes the game shows now: windows titled as its boxes are (xdotool
# matches names regardless of case, and the time panel's own window is called
# TovrelP).
boxes() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$game_pid" --name '^Tovrelp$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Tovrelp ] && echo "$w"
  done
}

# Starts the game (with the command's prefix, if any), deals with F5 and
# plays keys for a while; answers the first box that shows and counts every
# box. Sets BOXES.
play() {
  "$@" "$game" >"$work/game.log" 2>&1 &
  game_pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" --name 'ラズミナ' 2>/dev/null | head -n1)
  [ -n "$window" ] || { fail "the game's window did not show"; cat "$work/game.log"; return; }
  xdotool key --window "$window" F5 F1
  BOXES=0
  local seen="" round key
  RANDOM=7
  for round in $(seq 100); do
    key=$((RANDOM % 9 + 1))
    [ "$key" -eq 9 ] && key=Return
    xdotool key --window "$window" "$key" 2>/dev/null
    sleep 0.03
    for box in $(boxes); do
      case " $seen " in *" $box "*) continue ;; esac
      seen="$seen $box"
      BOXES=$((BOXES + 1))
      xdotool key --window "$box" Return 2>/dev/null
    done
  done
  sleep 0.5
  [ -z "$(boxes)" ] || BOXES=$((BOXES + 1))
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
  stop_processes "$game_pid"
  game_pid=""
}

echo "== a disk that fills up during a game"
export XDG_DATA_HOME="$work/full"
play bash -c 'ulimit -f 160; exec "$0"'
[ "$BOXES" -eq 1 ] || fail "the full disk was said $BOXES times, not once"
db="$XDG_DATA_HOME/TovrelP/record.sqlite"
steps=$(sqlite3 "$db" 'SELECT count(*) FROM step' 2>&1)
check=$(sqlite3 "$db" 'PRAGMA quick_check' 2>&1)
[ "$check" = ok ] || fail "the record is damaged: $check"
[[ $steps =~ ^[0-9]+$ ]] && [ "$steps" -gt 0 ] || fail "no step was kept before the disk filled: $steps"
echo "steps kept before the disk filled: $steps; the file: $(du -k "$db" | cut -f1) KiB"

echo "== a data folder that cannot be made"
touch "$work/plain-file"
export XDG_DATA_HOME="$work/plain-file/data"
play
[ "$BOXES" -eq 1 ] || fail "the missing folder was said $BOXES times, not once"

echo "== a data folder the player may not write"
export XDG_DATA_HOME="$work/readonly"
mkdir -p "$XDG_DATA_HOME/TovrelP"
if [ "$(id -u)" -eq 0 ]; then
  # Permissions do not hold the superuser back: the game runs as nobody.
  chown -R nobody "$XDG_DATA_HOME"
  chmod 555 "$XDG_DATA_HOME/TovrelP"
  play setpriv --reuid=nobody --regid=nogroup --clear-groups
else
  chmod 555 "$XDG_DATA_HOME/TovrelP"
  play
fi
[ "$BOXES" -eq 1 ] || fail "the read-only folder was said $BOXES times, not once"
[ -z "$(ls -A "$XDG_DATA_HOME/TovrelP")" ] || fail "something was written into the read-only folder"

echo "$((3 - (failures > 0 ? 1 : 0))) passed, $((failures > 0 ? 1 : 0)) failed"
[ "$failures" -eq 0 ]
