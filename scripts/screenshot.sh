#!/usr/bin/env bash
# Takes the README's pictures of a game in progress: the real game in an Xvfb
# server of its own, started, played for a few moves with xdotool, and its
# window captured with ImageMagick's import. Made twice: on a plain screen
# (docs/screenshot.png) and on a 192 dpi screen that Qt magnifies twice
# (docs/screenshot@2x.png).
#   usage: scripts/screenshot.sh [path to TovrelP]
set -euo pipefail
game=$(realpath "${1:-build/TovrelP}")
cd "$(dirname "$0")/.."
. tests/xvfb.sh

shoot() { # scale output
  local scale=$1 out=$2 work xvfb pid window x y
  work=$(mktemp -d)
  start_xvfb "$work" "$scale" || exit 1
  xvfb=$XVFB_PID
  "$game" 2>/dev/null &
  pid=$!
  window=$(xdotool search --sync --onlyvisible --name 'ラズミナ' | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y: the window's top-left on the screen
  at() { echo "$((X + $1 * scale)) $((Y + $2 * scale))"; } # a window pixel on the screen
  sleep 0.5
  xdotool mousemove $(at 69 668) click 1        # ゲーム開始: the sorted deck's deal
  sleep 0.3
  # The Ace of spades (top of pile 8) dragged to the dial, onto the King of spades.
  xdotool mousemove $(at 908 450) mousedown 1
  for p in "800 400" "600 380" "400 340" "300 320"; do xdotool mousemove $(at $p) sleep 0.05; done
  xdotool mouseup 1
  sleep 0.3
  # The 9 of hearts (top of pile 3) double-clicked onto the 8 of hearts.
  xdotool mousemove $(at 830 180) click --repeat 2 --delay 80 1
  sleep 0.3
  # The 6 of hearts, now on top of pile 8, dragged onto the 7 of hearts of pile 1.
  xdotool mousemove $(at 908 430) mousedown 1
  for p in "850 300" "750 200" "660 150"; do xdotool mousemove $(at $p) sleep 0.05; done
  xdotool mouseup 1
  xdotool mousemove $(at 480 660)               # the pointer off the cards
  sleep 1.2                                     # let the time panel count a second
  import -window "$window" "png:$out"
  kill "$pid" "$xvfb"
  wait "$pid" "$xvfb" 2>/dev/null || true
  rm -rf "$work"
  echo "wrote $out"
}

shoot 1 docs/screenshot.png
shoot 2 docs/screenshot@2x.png
