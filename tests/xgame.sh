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
