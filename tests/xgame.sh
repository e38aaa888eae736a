# Finding the real game's windows and typing into them, for the scripts that
# drive it in an X server with no window manager (tests/xvfb.sh).
#   . tests/xgame.sh

# The title of the game's message boxes: its program file's name up to the
# first dot, all but the first letter in lower case ("Tovrelp").
#   box_title GAME
box_title() {
  local name
  name=$(basename "$1")
  name=${name%%.*}
  echo "${name:0:1}$(tr '[:upper:]' '[:lower:]' <<<"${name:1}")"
}

# The process's first window to show, waiting up to 20 s for it; nothing when
# none shows.
#   game_window PID
game_window() {
  timeout 20 xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n1
}

# The newest of the process's visible windows titled exactly so, waiting up to
# 20 s for it (compared here: xdotool's patterns do not match Japanese).
#   window_named PID TITLE
window_named() {
  local w
  for _ in $(seq 200); do
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null | tac); do
      [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$2" ] && { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  echo "no window «$2» showed" >&2
  return 1
}

# Keys for the window, given the keyboard first: xdotool sends them through
# the X server's test extension, as typed. (Sent to a window instead, a key
# that closes it leaves its release nowhere, and the key then counts as held.)
# With no window manager nobody hands the keyboard to a window that opens, or
# back to the one below a window that closes; Qt's keys act only in the window
# that has it.
#   press WINDOW KEY...
press() {
  local w=$1
  shift
  xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool key "$@"
}

# The start of a script that plays the real game in an X server of its own
# (after require_tools; tests/xvfb.sh and tests/processes.sh sourced): makes
# the work folder ($work), which goes at the script's end with the game
# ($game_pid) and the server, stopped; starts the server as xvfb_or_skip does;
# gives the game a fresh data folder in the work folder. Sets work, db (the
# record's file), log (where start_game puts the game's output) and boxes (the
# title of GAME's message boxes).
#   game_test GAME SCALE [SIZE]
game_test() {
  local game=$1
  shift
  work=$(mktemp -d)
  XVFB_PID=""
  game_pid=""
  trap end_game_test EXIT
  xvfb_or_skip "$work" "$@"
  export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
  db="$XDG_DATA_HOME/TovrelP/record.sqlite"
  boxes=$(box_title "$game")
  log="$work/game.log"
}

# What game_test leaves at the script's end: the game and the server stopped,
# the work folder gone.
end_game_test() {
  stop_processes "$game_pid" "$XVFB_PID"
  rm -rf "$work"
}

# Ends the script as failed: the message, then the game's last 30 lines of
# output. When the script set fail_picture (a name, "system_zoom") and the
# game's window has shown ($window), the screen is kept in a temporary file
# named after it, and said where.
#   die MESSAGE...
die() {
  echo "FAIL: $*"
  echo "--- the game's output:"
  tail -n 30 "$log"
  if [ -n "${fail_picture:-}" ] && [ -n "${window:-}" ]; then
    local kept
    kept=$(mktemp --tmpdir "$fail_picture-fail-XXXXXX.png")
    import -window root "png:$kept" 2>/dev/null && echo "the screen at the failure: $kept"
  fi
  exit 1
}

# Starts the game with its output in $log, and waits for its window. Sets
# game_pid and window; dies when no window shows.
#   start_game GAME [ARG...]
start_game() {
  local game=$1
  shift
  "$game" "$@" >"$log" 2>&1 &
  game_pid=$!
  window=$(game_window "$game_pid")
  [ -n "$window" ] || die "the game's window did not show"
}

# The record's answer to a query (empty while there is no record yet).
#   ask QUERY
ask() { [ -s "$db" ] && sqlite3 "$db" "$1" 2>/dev/null; }

# Waits up to SECONDS (20) for the query to answer the expected text; dies,
# saying what it got, when it does not, and when the game ends meanwhile.
#   await QUERY EXPECTED WHAT [SECONDS]
await() {
  local got=""
  for _ in $(seq $((${4:-20} * 10))); do
    got=$(ask "$1")
    [ "$got" = "$2" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || die "the game ended while waiting for $3"
    sleep 0.1
  done
  die "$3: the record says «$got», not «$2»"
}

# The id of the record's newest game.
#   newest_game
newest_game() { ask "SELECT max(id) FROM game"; }

# Columns of the record's game ID ("result, moves"), as sqlite3 prints them.
#   game_row ID COLUMNS
game_row() { ask "SELECT $2 FROM game WHERE id = $1"; }

# Waits as await does for the columns of the record's game ID to be EXPECTED.
#   await_game ID COLUMNS EXPECTED WHAT [SECONDS]
await_game() { await "SELECT $2 FROM game WHERE id = $1" "${@:3}"; }

# How many steps the record keeps of game ID.
#   steps ID
steps() { ask "SELECT count(*) FROM step WHERE game = $1"; }

# Waits as await does for the record to keep COUNT steps of game ID.
#   await_steps ID COUNT WHAT
await_steps() { await "SELECT count(*) FROM step WHERE game = $1" "$2" "$3"; }

# Waits up to 10 s for the window to be shown no more; fails when it still is.
#   window_closes WINDOW
window_closes() {
  for _ in $(seq 100); do
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || break
    sleep 0.1
  done
  ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
}

# Ctrl+Q in the window: the game must end within 10 s, with status 0 (dies
# otherwise). Clears game_pid.
#   quit_game WINDOW
quit_game() {
  local status
  press "$1" ctrl+q
  for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && die "Ctrl+Q did not end the game"
  wait "$game_pid"
  status=$?
  game_pid=""
  [ "$status" -eq 0 ] || die "the game ended with status $status"
}
