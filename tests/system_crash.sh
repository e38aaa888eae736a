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

for tool in Xvfb xdotool sqlite3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed."
    exit 77
  fi
done

here=$(dirname "$0")
work=$(mktemp -d)
XVFB_PID=""
game_pid=""
keys_pid=""
. "$here/processes.sh"
cleanup() {
  stop_processes "$keys_pid"
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  stop_processes "$XVFB_PID"
  rm -rf "$work"
}
trap cleanup EXIT

. "$here/xvfb.sh"
if ! start_xvfb "$work" 1 >"$work/xvfb.out"; then
  cat "$work/xvfb.out"
  echo "SKIPPED: no X server could be started."
  exit 77
fi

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

# The last line of the log that begins with word, or nothing.
last_line() { grep -E "^$1 " "$2" | tail -n1; }

expected="" # the game, position, length and state the next resume must show
resumes=0
mismatches=0
lost=0
for ((round = 1; round <= kills; ++round)); do
  log="$work/round.log"
  "$game" >"$log" 2>&1 &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1)
  if [ -z "$window" ]; then
    echo "round $round: the game's window did not show"
    cat "$log"
    exit 1
  fi
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"

  if [ -n "$expected" ]; then
    xdotool key --window "$window" ctrl+r
    for _ in $(seq 100); do
      grep -q '^resumed ' "$log" && break
      sleep 0.05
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
  kill -9 "$game_pid"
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
  after_last=$(grep -E '^(committing|committed) ' "$log" | tail -n1)
  if [ -n "$committed" ] && [ "$held" = "$(cut -d' ' -f1-3 <<<"$committed")" ]; then
    expected=$committed
  elif [[ $after_last == committing* ]] && [ -n "$held" ] &&
    [ "$(cut -d' ' -f2-3 <<<"$held")" = "$(cut -d' ' -f2-3 <<<"$committing")" ]; then
    # The game's number of a new game is the record's.
    expected="$(cut -d' ' -f1 <<<"$held") $(cut -d' ' -f2- <<<"$committing")"
  elif [ -z "$committed" ] && [ -z "$committing" ]; then
    : # killed before it wrote anything: the record is as the last round left it
  else
    lost=$((lost + 1))
    echo "round $round: the record holds «$held»; the last committed was «$committed», the last begun «$committing»"
    cat "$work/sqlite.err"
    expected=""
  fi
done

echo "kills: $kills, resumes: $resumes, mismatches: $mismatches, lost or invented: $lost"
echo "$((kills - mismatches - lost)) passed, $((mismatches + lost)) failed"
[ "$mismatches" -eq 0 ] && [ "$lost" -eq 0 ]
