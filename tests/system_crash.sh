#!/usr/bin/env bash
# The real game killed at random moments: it plays with the keys in an X server
# of its own, is killed with SIGKILL at a random moment, starts again, resumes
# its game with Ctrl+R, and the table it resumes must be the table of the last
# step it committed to its record. Nothing that was committed may be lost, and
# nothing may come back that was not committed.
#
#   usage: system_crash.sh GAME KILLS [SEED]
#
# The game tells what it writes through the logging category tovrel.record:
#   committing <game|new> <position> <length> <state>   before a write
#   committed <game> <position> <length> <state>        once it is committed
#   resumed <game> <position> <length> <state>          after a resume
# (position: the steps done; length: the steps kept, undone ones included;
# state: the table in hex). After each kill the record file (read with sqlite3)
# must hold the last committed step, or the one being committed when the kill
# came; the next start must resume exactly that. Prints the seed, so a failure
# can be replayed, and one line of figures at the end.
set -u
game=${1:?usage: system_crash.sh GAME KILLS [SEED]}
kills=${2:?usage: system_crash.sh GAME KILLS [SEED]}
seed=${3:-$(date +%s)}
echo "seed $seed (replay: $0 $game $kills $seed)"
RANDOM=$seed

here=$(dirname "$0")
. "$here/xvfb.sh"
require_tools Xvfb xdotool sqlite3
work=$(mktemp -d)
XVFB_PID=""
game_pid=""
keys_pid=""
. "$here/processes.sh"
. "$here/xgame.sh"
cleanup() {
  stop_processes "$keys_pid"
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  stop_processes "$XVFB_PID"
  rm -rf "$work"
}
trap cleanup EXIT

xvfb_or_skip "$work" 1

export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
export QT_LOGGING_RULES="tovrel.record.info=true"
db="$XDG_DATA_HOME/TovrelP/record.sqlite"

# A random key of play: mostly a pile key or Enter after one, now and then
# Esc, an undo, a redo, or a new game.
random_key() {
  local r=$((RANDOM % 100))
  if ((r < 60)); then
    echo $((RANDOM % 8 + 1))
  elif ((r < 75)); then
    echo Return
  elif ((r < 80)); then
    echo Escape
  elif ((r < 90)); then
    echo ctrl+z
  elif ((r < 98)); then
    echo ctrl+y
  else
    echo F2
  fi
}

# The record's lines of the log (Qt puts the category before each).
record_lines() { sed -n 's/^tovrel\.record: //p' "$1"; }
# The last of them that begins with word, or nothing.
last_line() { record_lines "$2" | grep -E "^$1 " | tail -n1; }

expected="" # the game, position, length and state the next resume must show
resumes=0
mismatches=0
lost=0
for ((round = 1; round <= kills; ++round)); do
  log="$work/round.log"
  "$game" >"$log" 2>&1 &
  game_pid=$!
  window=$(game_window "$game_pid")
  if [ -z "$window" ]; then
    echo "round $round: the game's window did not show"
    cat "$log"
    exit 1
  fi
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"

  if [ -n "$expected" ]; then
    # Ctrl+R works once the window is active: on a loaded machine the first
    # press may come before it is, so it is pressed again after a while.
    for _ in 1 2 3; do
      xdotool key --window "$window" ctrl+r
      for _ in $(seq 60); do
        record_lines "$log" | grep -q '^resumed ' && break 2
        sleep 0.05
      done
    done
    resumed=$(last_line resumed "$log")
    resumes=$((resumes + 1))
    if [ "${resumed#resumed }" != "$expected" ]; then
      mismatches=$((mismatches + 1))
      echo "round $round: resumed «${resumed#resumed }»"
      echo "          expected «$expected»"
    fi
  else
    xdotool key --window "$window" F2
  fi
  # The rules text hides, and a button takes the focus from it, so the card
  # keys reach the table.
  xdotool key --window "$window" F1

  (
    RANDOM=$((seed + round))
    while true; do
      xdotool key --window "$window" "$(random_key)" 2>/dev/null || exit 0
      sleep 0.0$((RANDOM % 5))
    done
  ) &
  keys_pid=$!
  sleep "$((RANDOM % 2)).$((RANDOM % 10))$((RANDOM % 10))"
  if ! kill -9 "$game_pid" 2>/dev/null; then
    wait "$game_pid"
    echo "round $round: the game ended by itself (status $?) before it was killed:"
    tail -n 20 "$log"
    exit 1
  fi
  wait "$game_pid" 2>/dev/null
  game_pid=""
  stop_processes "$keys_pid"
  keys_pid=""

  # What the record holds now: its newest game, where it stands, how many
  # steps it keeps.
  held=$(sqlite3 -separator ' ' "$db" \
    'SELECT id, position, (SELECT count(*) FROM step WHERE step.game = game.id) FROM game ORDER BY id DESC LIMIT 1' \
    2>"$work/sqlite.err")
  committed=$(last_line committed "$log")
  committing=$(last_line committing "$log")
  committed=${committed#committed }
  committing=${committing#committing }
  # A write begun after the last one that finished may have been committed
  # before the kill.
  after_last=$(record_lines "$log" | grep -E '^(committing|committed) ' | tail -n1)
  [[ $after_last == committing* ]] || committing=""
  # The table the record keeps where its newest game stands: the state of the
  # step at the position, or as dealt (empty while no card put back changed
  # it), in the log's lower-case hex.
  kept=""
  if [ -n "$held" ]; then
    kept=$(sqlite3 "$db" "SELECT CASE WHEN position = 0 THEN hex(dealt_state) ELSE
      (SELECT hex(state) FROM step WHERE step.game = game.id AND step.n = game.position) END
      FROM game WHERE id = ${held%% *}" 2>>"$work/sqlite.err" | tr 'A-F' 'a-f')
  fi
  # A line the record holds: the same game (a new game's number is the
  # record's), position and steps, and, where the record keeps the state, the
  # same state.
  holds() {
    local line=$1 game=${1%% *}
    [ -n "$line" ] || return 1
    [ "$game" = new ] && line="${held%% *} ${line#* }"
    [ "$(cut -d' ' -f1-3 <<<"$line")" = "$held" ] || return 1
    [ -z "$kept" ] || [ "$(cut -d' ' -f4 <<<"$line")" = "$kept" ] || return 1
    echo "$line"
  }
  if [ -n "$kept" ] && now=$(holds "$committing"); then
    expected=$now
  elif now=$(holds "$committed"); then
    expected=$now
  elif now=$(holds "$committing"); then
    expected=$now
  elif [ -z "$committed" ] && [ -z "$committing" ] && [ -z "$after_last" ]; then
    : # killed before it wrote anything: the record is as the last round left it
  else
    lost=$((lost + 1))
    echo "round $round: the record holds «$held» «$kept»; the last committed was «$committed», the last begun «$committing»"
    cat "$work/sqlite.err"
    expected=""
  fi
done

echo "kills: $kills, resumes: $resumes, mismatches: $mismatches, lost or invented: $lost"
echo "$((kills - mismatches - lost)) passed, $((mismatches + lost)) failed"
[ "$mismatches" -eq 0 ] && [ "$lost" -eq 0 ]
