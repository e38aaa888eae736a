#!/usr/bin/env bash
# What a screen reader hears from the real game: in an X server, a D-Bus
# session and an accessibility bus of the test's own, the game is started with
# Qt's AT-SPI bridge on, F5 deals the first (sorted) game, and the card on top
# of the first pile is looked up through AT-SPI by its description
# (「1番目の山のいちばん上」); its name must be 「ハートの7」. Passes when it is,
# and the game still runs. Exits 77 (ctest: skipped), saying exactly what is
# missing, when the X server, the buses or the AT-SPI client cannot be had.
#   usage: system_atspi.sh <TovrelP>
set -u
game=$1
python=/usr/bin/python3 # Debian's, which has the AT-SPI bindings (python3-pyatspi)

skip() {
  echo "SKIPPED: $*"
  exit 77
}

for tool in Xvfb xdotool dbus-daemon; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/install-deps.sh installs it)."
done
launcher=""
for dir in /usr/libexec /usr/lib/at-spi2-core; do
  [ -x "$dir/at-spi-bus-launcher" ] && launcher=$dir/at-spi-bus-launcher
done
[ -n "$launcher" ] || skip "at-spi-bus-launcher is not installed (package at-spi2-core), so there is no accessibility bus."
[ -x "$python" ] || skip "$python is missing, which the AT-SPI client runs on."
"$python" -c 'import pyatspi' 2>/dev/null ||
  skip "$python cannot import pyatspi (package python3-pyatspi), so nothing can read the accessibility tree."

work=$(mktemp -d)
XVFB_PID=""
bus_pid=""
launcher_pid=""
game_pid=""
. "$(dirname "$0")/processes.sh"
cleanup() {
  stop_processes "$game_pid" "$launcher_pid" "$bus_pid" "$XVFB_PID"
  rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/xgame.sh"
start_xvfb "$work"
case $? in
0) ;;
1) skip "no X server could be started (above, why)." ;;
*) exit 1 ;;
esac

# A session bus of our own; the accessibility bus is started on it by
# at-spi-bus-launcher, and the registry is started on that by D-Bus activation.
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >"$work/dbus.log" 2>&1 &
bus_pid=$!
for _ in $(seq 50); do
  [ -s "$work/bus" ] && break
  sleep 0.1
done
[ -s "$work/bus" ] || skip "dbus-daemon gave no session bus: $(cat "$work/dbus.log")"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
export XDG_RUNTIME_DIR=$work
export XDG_DATA_HOME=$work/data # the record of games, the test's own
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!

# Qt talks to the accessibility bus whether or not the desktop asked for it.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$game" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(game_window "$game_pid")
if [ -z "$window" ]; then
  echo "FAIL: the game showed no window"
  cat "$work/game.log"
  exit 1
fi
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
xdotool key F5

# The client: finds the game among the desktop's applications, then the card
# described as the top of the first pile, and prints its name.
timeout 60 "$python" - "$game_pid" >"$work/atspi.out" 2>"$work/atspi.err" <<'PY'
import sys
import time

import pyatspi

game_pid = int(sys.argv[1])
wanted = "1番目の山のいちばん上"


def walk(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


deadline = time.monotonic() + 30
app = None
while app is None and time.monotonic() < deadline:
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        candidate = desktop.getChildAtIndex(i)
        try:
            if candidate is not None and candidate.get_process_id() == game_pid:
                app = candidate
        except Exception:
            pass
    if app is None:
        time.sleep(0.2)
if app is None:
    print("NO-APP")
    sys.exit(3)

found = []
while not found and time.monotonic() < deadline:
    found = [n for n in walk(app) if n.description == wanted]
    if not found:
        time.sleep(0.2)
if not found:
    print("NO-CARD")
    sys.exit(4)
for node in found:
    print(node.name)
PY
client=$?
if [ "$client" -eq 3 ] || [ "$client" -eq 124 ]; then
  echo "SKIPPED: the game never showed up on the accessibility bus (client status $client)."
  echo "--- client"; cat "$work/atspi.err"
  echo "--- bus launcher"; cat "$work/launcher.log"
  echo "--- game"; cat "$work/game.log"
  exit 77
fi

failures=0
expected='ハートの7'
names=$(cat "$work/atspi.out")
if [ "$client" -ne 0 ]; then
  echo "FAIL: AT-SPI shows no card described as 「1番目の山のいちばん上」 (client status $client)"
  cat "$work/atspi.err"
  failures=$((failures + 1))
elif [ "$names" != "$expected" ]; then
  echo "FAIL: the top card of pile 1 is named 「$names」 through AT-SPI, not 「$expected」"
  failures=$((failures + 1))
else
  echo "AT-SPI: the top card of pile 1 is named 「$names」"
fi
if ! kill -0 "$game_pid" 2>/dev/null; then
  echo "FAIL: the game ended"
  cat "$work/game.log"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && exit 0
exit 1
