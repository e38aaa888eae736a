#!/usr/bin/env bash
# What a screen reader hears from the real game: in an X server, a D-Bus
# session and an accessibility bus of the test's own, the game is started with
# Qt's AT-SPI bridge on, and F5 deals the first (sorted) game. Then
#  - the card on top of the first pile is looked up through AT-SPI by its
#    description (「1番目の山のいちばん上」); its name must be 「ハートの7」;
#  - the table's menu is opened three times with a right click on the bare
#    table, and each time it shows, as a screen reader hears it then, it must
#    list its entries by name, in order, the same at every opening.
# Passes when all is so, and the game still runs. Exits 77 (ctest: skipped),
# saying exactly what is missing, when the X server, the buses or the AT-SPI
# client cannot be had.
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
# described as the top of the first pile, and prints its name ("CARD name").
# Then it opens the table's menu and, as a screen reader does, reads the menu
# when it says it shows: one line "MENU n entry|entry|..." per opening (an
# entry it cannot read is "?"), then Escape closes it and the next opening
# follows once the menu says it is gone.
timeout 60 "$python" - "$game_pid" >"$work/atspi.out" 2>"$work/atspi.err" <<'PY'
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

game_pid = int(sys.argv[1])
wanted = "1番目の山のいちばん上"
openings = 3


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
    print("CARD", node.name, flush=True)

tables = [n for n in walk(app) if n.name == "テーブル"]
if not tables:
    print("NO-TABLE")
    sys.exit(5)
table = tables[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
# The sorted deal leaves the table's top left corner bare.
spot = [str(table.x + 20), str(table.y + 20)]
opened = 0


def open_menu():
    global opened
    opened += 1
    subprocess.run(["xdotool", "mousemove"] + spot + ["sleep", "0.2", "click", "3"], check=False)
    return False


def name_of(entry):
    try:
        return entry.name if entry is not None else "?"
    except Exception:
        return "?"


# A popup menu is no child of the application (Qt lists windows only): a
# screen reader meets it when it says it shows.
def shown(event):
    try:
        menu = event.source
        if menu.get_process_id() != game_pid or menu.getRole() != pyatspi.ROLE_POPUP_MENU:
            return
    except Exception:
        return
    if event.detail1 == 1:
        entries = [name_of(menu.getChildAtIndex(i)) for i in range(max(menu.childCount, 0))]
        print("MENU", opened, "|".join(entries), flush=True)
        subprocess.run(["xdotool", "key", "Escape"], check=False)
    elif opened < openings:
        GLib.timeout_add(200, open_menu)
    else:
        pyatspi.Registry.stop()


def give_up():
    print("MENU-TIMEOUT after", opened, "openings", flush=True)
    pyatspi.Registry.stop()
    return False


pyatspi.Registry.registerEventListener(shown, "object:state-changed:showing")
GLib.timeout_add(200, open_menu)
GLib.timeout_add_seconds(20, give_up)
pyatspi.Registry.start()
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
names=$(sed -n 's/^CARD //p' "$work/atspi.out")
if [ "$client" -ne 0 ]; then
  echo "FAIL: the AT-SPI client ended with status $client (4: no card described as 「1番目の山のいちばん上」, 5: no table)"
  cat "$work/atspi.out" "$work/atspi.err"
  failures=$((failures + 1))
elif [ "$names" != "$expected" ]; then
  echo "FAIL: the top card of pile 1 is named 「$names」 through AT-SPI, not 「$expected」"
  failures=$((failures + 1))
else
  echo "AT-SPI: the top card of pile 1 is named 「$names」"
fi

# The table's menu holds these entries, in this order, among any others the
# window adds; each opening must list them all by name, and list the same as
# the first opening (an entry a reader cannot read is "?").
known=(一手戻す やり直す ヒント 中断したゲームを再開 番号を指定して配る… この配り方は揃えられますか 成績…)
holds_known() {
  local rest="|$1|" entry
  case $rest in *"||"* | *"|?|"*) return 1 ;; esac
  for entry in "${known[@]}"; do
    case $rest in
    *"|$entry|"*) rest=${rest#*"|$entry"} ;;
    *) return 1 ;;
    esac
  done
}
if [ "$client" -eq 0 ]; then
  first=$(sed -n "s/^MENU 1 //p" "$work/atspi.out")
  for n in 1 2 3; do
    heard=$(sed -n "s/^MENU $n //p" "$work/atspi.out")
    if ! grep -q "^MENU $n " "$work/atspi.out"; then
      echo "FAIL: the table's menu, at opening $n of 3, never said it showed"
      failures=$((failures + 1))
    elif ! holds_known "$heard" || [ "$heard" != "$first" ]; then
      echo "FAIL: the table's menu, at opening $n of 3, lists 「$heard」 through AT-SPI;" \
        "it holds 「$(IFS='|'; echo "${known[*]}")」, and at its first opening listed 「$first」"
      failures=$((failures + 1))
    else
      echo "AT-SPI: the table's menu, at opening $n of 3, lists 「$heard」"
    fi
  done
  grep '^MENU-TIMEOUT' "$work/atspi.out"
fi
if ! kill -0 "$game_pid" 2>/dev/null; then
  echo "FAIL: the game ended"
  cat "$work/game.log"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && exit 0
exit 1
