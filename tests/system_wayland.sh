#!/usr/bin/env bash
# Runs the real game binary natively under a Wayland compositor: weston's
# headless back end, in a runtime folder of the test's own, and the game with
# QT_QPA_PLATFORM=wayland and no X display to fall back on. Passes when the
# compositor's own scene graph shows the game's process as an xdg_toplevel with
# the window's title and app id, a buffer attached and an opaque content area of
# 960 x 685; when a screenshot of the compositor's output shows the rules text's
# olive there; and when the game is still running and reported no failure.
# Exits 77 (ctest: skipped) when weston is missing or cannot start.
#   usage: system_wayland.sh <TovrelP>
set -u
game=$1
caption='トランプソリテア　ラズミナ'
app=org.tovrel.TovrelP

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for tool in weston weston-debug weston-screenshooter; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs weston), so no Wayland compositor can be started."
    exit 77
  fi
done
command -v convert >/dev/null 2>&1 || { echo "FAIL: convert is missing (scripts/install-deps.sh installs imagemagick)"; exit 1; }

# Wayland clients and the compositor meet in XDG_RUNTIME_DIR, which must belong
# to the user alone.
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=""
game_pid=""
. "$(dirname "$0")/processes.sh"
cleanup() {
  stop_processes "$game_pid" "$weston_pid"
  rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$runtime
export XDG_DATA_HOME=$runtime/data # the record of games, the test's own
export WAYLAND_DISPLAY=tovrel-wayland-$$
unset DISPLAY WAYLAND_SOCKET

# Pixman draws the output in memory, so it can be photographed; --debug opens
# the scene graph and the screenshooter to clients; no idle time, no lock screen.
# The desktop fades in from black as it starts, and windows may be animated as
# they open: none of that here, so the picture shows the game's own colours.
cat >"$runtime/weston.ini" <<'INI'
[shell]
startup-animation=none
animation=none
close-animation=none
INI
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --use-pixman --width=1280 --height=800 \
  --config="$runtime/weston.ini" --idle-time=0 --debug --log="$runtime/weston.log" >"$runtime/weston.out" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [ -S "$runtime/$WAYLAND_DISPLAY" ] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.1
done
if ! [ -S "$runtime/$WAYLAND_DISPLAY" ] || ! kill -0 "$weston_pid" 2>/dev/null; then
  cat "$runtime/weston.out" "$runtime/weston.log" 2>/dev/null | tail -n 30
  echo "SKIPPED: weston's headless compositor could not be started (above, why)."
  exit 77
fi
echo "weston $(weston --version 2>&1 | awk '{print $2}') on socket $WAYLAND_DISPLAY"

QT_QPA_PLATFORM=wayland "$game" >"$runtime/game.log" 2>&1 &
game_pid=$!

# The game's window as the compositor holds it: its block in the scene graph,
# from the view's own line to the next view or layer.
window_view() {
  weston-debug scene-graph 2>/dev/null |
    awk -v pid="PID $game_pid," '/^\t*(View|Layer) / { inside = index($0, pid) > 0 } inside'
}
view=""
for _ in $(seq 150); do
  kill -0 "$game_pid" 2>/dev/null || break
  view=$(window_view)
  if echo "$view" | grep -q 'SHM buffer' && echo "$view" | grep -qE '\[(fully )?opaque'; then
    break
  fi
  sleep 0.2
done

ended=0
if ! kill -0 "$game_pid" 2>/dev/null; then
  ended=1
  wait "$game_pid"
  fail "the game ended (exit status $?) instead of showing its window; it said:"
  cat "$runtime/game.log"
elif [ -z "$view" ]; then
  fail "the compositor shows no window of the game's process; its scene graph:"
  weston-debug scene-graph 2>&1
else
  echo "The compositor's view of the game's window:"
  echo "$view"
  echo "$view" | grep -q "role xdg_toplevel, PID $game_pid," || fail "the game's surface is not an xdg_toplevel"
  echo "$view" | grep -qF "top-level window '$caption' of $app," ||
    fail "the window is not titled '$caption' with the app id $app"
  echo "$view" | grep -q 'SHM buffer' || fail "the window has no picture (no buffer attached)"
  # The part of the window the game paints itself, without the frame Qt draws
  # around it; where there is no such frame, the whole surface.
  corners='(\(-*[0-9]*\), \(-*[0-9]*\)) -> (\(-*[0-9]*\), \(-*[0-9]*\))'
  if echo "$view" | grep -qF '[fully opaque]'; then
    area=$(echo "$view" | sed -n "s/.*position: $corners.*/\\1 \\2 \\3 \\4/p")
  else
    area=$(echo "$view" | sed -n "s/.*\\[opaque: $corners\\].*/\\1 \\2 \\3 \\4/p")
  fi
  read -r left top right bottom <<<"$area"
  if [ -z "${bottom:-}" ]; then
    fail "the window has no opaque content area"
  else
    [ "$((right - left)) x $((bottom - top))" = "960 x 685" ] ||
      fail "the window's content is $((right - left)) x $((bottom - top)), not 960 x 685"
    # The rules text (at 120, 32 in the window) is olive from the start. The
    # compositor may show the window a moment before its picture is complete,
    # so a few pictures are taken.
    colour=""
    for shot in 1 2 3 4 5; do
      mkdir "$runtime/shot$shot"
      if ! (cd "$runtime/shot$shot" && weston-screenshooter) >"$runtime/shot.log" 2>&1; then
        cat "$runtime/shot.log"
        fail "weston-screenshooter could not take a picture of the output"
        break
      fi
      pictures=("$runtime/shot$shot"/*.png)
      colour=$(convert "${pictures[0]}" -format "%[hex:p{$((left + 126)),$((top + 40))}]" info: 2>&1)
      [ "$colour" = 808000 ] && break
      sleep 0.5
    done
    [ -z "$colour" ] || [ "$colour" = 808000 ] ||
      fail "the screenshot shows #$colour, not the rules text's olive #808000, at the window's (126, 40)"
  fi
  kill -0 "$game_pid" 2>/dev/null || fail "the game did not keep running once its window was shown"
fi

# Qt names a platform it could not load, and the game names a display it could
# not reach; neither may appear (in a log not shown above already).
if [ "$ended" -eq 0 ] && grep -qiE 'could not|cannot|failed|needs a graphical desktop' "$runtime/game.log"; then
  fail "the game reported a failure:"
  cat "$runtime/game.log"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "The game runs natively under Wayland."
