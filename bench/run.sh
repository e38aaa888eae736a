#!/usr/bin/env bash
# How fast the game starts, how much memory it holds, how steadily its timer
# ticks and how long its cards slide, beside a bare Qt window of the same size.
# Everything runs in an X server of its own (Xvfb, no window manager); the
# figures are printed as a Markdown table, ready for the README.
#
#   usage: bench/run.sh [rounds]     rounds of the start-up measures, default 7
#   GAME=path/to/TovrelP bench/run.sh   measures another build of the game
#
# It builds the game into build/ if build/TovrelP is missing, and the bare window
# (bench/bare/) into build-bench/bare/. It takes about a minute and leaves no
# process and no file behind, also when stopped with Ctrl-C.
#
# What is measured, exactly:
#
# 1. First window. The time from just before the program is started (bash's
#    $EPOCHREALTIME read right before the fork) to the moment the X server
#    reports the program's top-level window mapped. `xev -root -event
#    substructure` prints every MapNotify on the root window, and a reader
#    stamps each of its lines with $EPOCHREALTIME as it arrives (xev flushes
#    after every event). The mapped window must belong to the program
#    (_NET_WM_PID). Mapping comes just before the window's first paint.
# 2. Resident memory: VmRSS from /proc/PID/status, 2 s after that map.
#    1 and 2 are taken for the game, for the bare window and for a second
#    yardstick in turn, for several rounds (the order turning each round), after
#    one uncounted launch of each that warms the disk cache; the medians are
#    reported. The second yardstick (bench/bare/BareTexts.cpp) is the bare window
#    showing the game's texts in the game's fonts: it tells how much of the gap
#    between the bare window and the game is the cost of drawing Japanese text.
#    Both programs run with the game's pace lines switched on, as in 3 and 4.
# 3. Idle pace, game only, in a further launch, from 2 s after its window is
#    mapped: for 10 s, the game's own "tovrel.perf: ticks idle N in M ms" lines
#    (switched on with QT_LOGGING_RULES; each covers about a second, those that
#    arrive within the 10 s are counted) give the ticks per second, and
#    utime + stime from /proc/PID/stat (all the game's threads) over the same
#    10 s its share of one core. The X server's share is shown beside it.
# 4. Slide and sweep, in the same launch: the start button deals the sorted
#    deck (no shuffle has happened); the first moves of the winning line in
#    tests/game_winning_line.h are played with real mouse drags; then the auto
#    button sweeps. The game's "slide N ms" and "sweep N slides in M ms" lines
#    give one slide's time (first step to last) and the whole sweep's.
#
# Where the mouse goes: the buttons' places are read from the window's design
# (resources/TovrelU.ui: the panel's rectangle plus the button's, aimed at the
# button's middle); the piles' places from the table's geometry constants
# (src/game/TableInternal.h: tableau pile i of a row at TableauLeft +
# ColumnStep * i, the rows at TopRowY and BottomRowY, cards fanned FanStep down;
# dial pile p at angle (p + 1) * 30 degrees on the circle of DialRadius round
# (DialCentreX, DialCentreY)) and the card size from src/cards/CardSize.h. A card
# is grabbed at its middle, (CardWidth / 2, CardHeight / 2) within it; a dragged
# card rides exactly that far right of and below the grab, so while dragging its
# top-left corner is where the pointer is, and the card is dropped with the
# pointer on the target pile's anchor. The window's top-left on the screen comes
# from `xdotool getwindowgeometry`.
#
# How the moves are checked: the first moves of the winning line all go from
# the tableau to the dial. From the fresh deal an auto-play sweep would move 14
# cards to the dial (9H TH JH KH AH 2H 3H AS 8D 5H 6H 7H QD 4D; then no top card
# has its predecessor on the dial). Moves to the dial only ever free more such
# moves, so every card moved there by hand beforehand is one of those 14, and the
# sweep after N hand moves must slide exactly 14 - N cards. A drag that failed
# leaves its card (and perhaps the next move's) to the sweep, which then slides
# more: the count proves the drags happened.
set -euo pipefail
export LC_ALL=C # a point, not a comma, in $EPOCHREALTIME and in awk's numbers

rounds=${1:-7}
moves=${MOVES:-5}          # hand moves before the sweep: 1 to 14 (all to the dial)
readonly fresh_sweep=14    # cards a sweep moves from the fresh sorted deal (see above)
readonly idle_seconds=10
readonly rss_delay=2       # seconds after the first map

load=$(awk '{ print $1 ", " $2 ", " $3 }' /proc/loadavg) # other work on the machine skews every figure

game=build/TovrelP
[ -z "${GAME:-}" ] || game=$(realpath -m -- "$GAME") # from where we were called
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bare=build-bench/bare/bare_window
texts=build-bench/bare/bare_texts
ui=resources/TovrelU.ui
geometry=src/game/TableInternal.h
card_size=src/cards/CardSize.h
winning_line=tests/game_winning_line.h

die() {
  echo "bench: $*" >&2
  exit 1
}
note() { echo "bench: $*" >&2; }

[[ $rounds =~ ^[1-9][0-9]*$ ]] || die "rounds must be a positive number, not '$rounds'"
if ! [[ $moves =~ ^[0-9]+$ ]] || ((moves < 1 || moves > fresh_sweep)); then die "MOVES must be 1 to $fresh_sweep"; fi

# --- processes and files: everything started here is stopped by its id -------

pids=() # running processes started here, in the order started
work=$(mktemp -d "${TMPDIR:-/tmp}/tovrel-bench.XXXXXX")

forget() {
  local kept=() p
  for p in "${pids[@]}"; do [ "$p" = "$1" ] || kept+=("$p"); done
  pids=("${kept[@]+"${kept[@]}"}")
}

stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  forget "$1"
}

cleanup() {
  local i
  trap - INT TERM
  # The last started first: the programs, then xev and its reader, then Xvfb.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# --- the two programs ---------------------------------------------------------

if [ ! -x "$game" ]; then
  [ "$game" = build/TovrelP ] || die "$game does not exist"
  note "build/TovrelP is missing: building the game into build/"
  { cmake -S . -B build -G Ninja && cmake --build build; } >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; die "the game did not build"; }
fi
grep -qa 'tovrel.perf' "$game" ||
  die "$game does not report its pace (no tovrel.perf logging in it): rebuild it (cmake --build build)"

{ cmake -S bench/bare -B build-bench/bare -G Ninja && cmake --build build-bench/bare; } >"$work/bare.log" 2>&1 ||
  { cat "$work/bare.log" >&2; die "the bare window did not build"; }

# --- numbers read from the game's own design and geometry -----------------------

# The value of "constexpr int NAME = VALUE;" in a header.
constant() {
  local value
  value=$(sed -n "s/^ *constexpr int $1 = \([0-9][0-9]*\);.*/\1/p" "$2" | head -n1)
  [ -n "$value" ] || die "no constant $1 in $2"
  echo "$value"
}

# "x y width height" of a widget in the window's design.
ui_rect() {
  local rect
  rect=$(awk -v name="$1" 'index($0, "name=\"" name "\"") { found = 1 }
    found && /<rect>/ { gsub(/<[^>]*>/, " "); print $1, $2, $3, $4; exit }' "$ui")
  [ -n "$rect" ] || die "no widget $1 in $ui"
  echo "$rect"
}

card_w=$(constant CardWidth "$card_size")
card_h=$(constant CardHeight "$card_size")
tableau_left=$(constant TableauLeft "$geometry")
column_step=$(constant ColumnStep "$geometry")
top_row=$(constant TopRowY "$geometry")
bottom_row=$(constant BottomRowY "$geometry")
fan_step=$(constant FanStep "$geometry")
dial_x=$(constant DialCentreX "$geometry")
dial_y=$(constant DialCentreY "$geometry")
dial_r=$(constant DialRadius "$geometry")

read -r _ _ design_w design_h <<<"$(ui_rect TFormClock)"
read -r panel_x panel_y _ _ <<<"$(ui_rect PanelMain)"
button_middle() { # name -> "x y" on the table
  local x y w h
  read -r x y w h <<<"$(ui_rect "$1")"
  echo "$((panel_x + x + w / 2)) $((panel_y + y + h / 2))"
}
read -r start_x start_y <<<"$(button_middle ButtonStart)"
read -r auto_x auto_y <<<"$(button_middle ButtonJidou)"

# Pile p's anchor, the top-left corner of its first card.
anchor() {
  local p=$1
  if ((p <= 8)); then
    echo "$((tableau_left + column_step * ((p - 1) % 4 + 1))) $((p <= 4 ? top_row : bottom_row))"
  else
    awk -v p="$p" -v cx="$dial_x" -v cy="$dial_y" -v r="$dial_r" 'function round(v) { return v < 0 ? -int(-v + 0.5) : int(v + 0.5) }
      BEGIN { a = (p + 1) * atan2(0, -1) / 6; print round(cos(a) * r) + cx, round(sin(a) * r) + cy }'
  fi
}

# The first deal of the sorted deck, piles 1 to 8, bottom card first ("9H" is the
# 9 of hearts, "T" a ten): the start button, pressed before any shuffle, deals it.
tableau=(""
  "AC 9C 4D QD 7H" "2S TS 5D KD 3S" "3C JC 6D AH 9H" "4C QC 4S 2H TH"
  "5C KC 8D 3H JH" "6S AD 9D 7S JS" "7C 2D TD 5H KH" "8C 8S QS 6H AS")

# The first moves of the winning line: "card pile" each.
mapfile -t line_moves < <(grep -o '{"[2-9TJQKA][CDHS]", *[0-9]*}' "$winning_line" | tr -d '{}",' | head -n "$moves")
((${#line_moves[@]} == moves)) || die "could not read $moves moves from $winning_line"

# --- the X server and the map watcher -------------------------------------------

. tests/xvfb.sh
started=0
start_xvfb "$work" >"$work/xvfb.err" || started=$?
xvfb=$XVFB_PID
pids+=("$xvfb")
((started == 0)) || { cat "$work/xvfb.err" >&2; die "Xvfb did not start"; }
unset QT_MESSAGE_PATTERN
export XDG_RUNTIME_DIR="$work/runtime" # else Qt makes /tmp/runtime-$USER
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_LOGGING_RULES="tovrel.perf.info=true"

stamp() {
  local line
  while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done
}
mkfifo "$work/xev.fifo"
stamp <"$work/xev.fifo" >"$work/map.log" &
pids+=($!)
xev -root -event substructure >"$work/xev.fifo" 2>"$work/xev.err" &
pids+=($!)
sleep 0.5 # xev selecting its events; the warm-up launches check that it sees maps

# Starts a program and waits for its first window to be mapped. Sets Pid,
# Window, MapTime (epoch seconds) and Launch (milliseconds from start to map).
launch() {
  local program=$1 errors=$2 before t0 i
  before=$(wc -l <"$work/map.log")
  t0=$EPOCHREALTIME
  "$program" >/dev/null 2>"$errors" &
  Pid=$!
  pids+=("$Pid")
  MapTime="" Window=""
  for ((i = 0; i < 300; i++)); do
    read -r MapTime Window < <(awk -v from="$before" 'NR > from && /MapNotify event/ {
        t = $1
        if ((getline) <= 0) exit
        if (match($0, /window 0x[0-9a-f]+/)) print t, substr($0, RSTART + 7, RLENGTH - 7)
        exit }' "$work/map.log") || true
    [ -n "$Window" ] && break
    kill -0 "$Pid" 2>/dev/null || { cat "$errors" >&2; die "$program ended before showing a window"; }
    sleep 0.1
  done
  [ -n "$Window" ] || { cat "$errors" >&2; die "no window of $program was mapped within 30 s"; }
  local owner
  owner=$(xdotool getwindowpid "$Window" 2>/dev/null || true)
  [ "$owner" = "$Pid" ] || die "the first window mapped ($Window) belongs to process '$owner', not to $program ($Pid)"
  Launch=$(awk -v a="$t0" -v b="$MapTime" 'BEGIN { printf "%.1f", (b - a) * 1000 }')
}

sleep_until() { # epoch seconds
  sleep "$(awk -v t="$1" -v now="$EPOCHREALTIME" 'BEGIN { d = t - now; printf "%.3f", (d > 0 ? d : 0) }')"
}
after() { awk -v t="$1" -v d="$2" 'BEGIN { printf "%.6f", t + d }'; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; } # utime + stime
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
# The median of the numbers given, then on a second line the least and the most.
summary() {
  printf '%s\n' "$@" | median
  printf '%s\n' "$@" | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo, hi }'
}

# --- 1 and 2: first window and memory, game and bare window in turn --------------

note "warming up (one uncounted launch of each)"
for program in "$game" "$bare" "$texts"; do
  launch "$program" "$work/warmup.err"
  stop "$Pid"
done

game_launch=() game_rss=() bare_launch=() bare_rss=() texts_launch=() texts_rss=()
for ((r = 1; r <= rounds; r++)); do
  case $((r % 3)) in
  1) order=(game bare texts) ;;
  2) order=(bare texts game) ;;
  0) order=(texts game bare) ;;
  esac
  for who in "${order[@]}"; do
    case $who in
    game) program=$game ;;
    bare) program=$bare ;;
    texts) program=$texts ;;
    esac
    launch "$program" "$work/$who.err"
    sleep_until "$(after "$MapTime" "$rss_delay")"
    rss=$(rss_kb "$Pid")
    stop "$Pid"
    case $who in
    game) game_launch+=("$Launch") game_rss+=("$rss") ;;
    bare) bare_launch+=("$Launch") bare_rss+=("$rss") ;;
    texts) texts_launch+=("$Launch") texts_rss+=("$rss") ;;
    esac
  done
  note "round $r: game ${game_launch[-1]} ms, ${game_rss[-1]} kB; bare window ${bare_launch[-1]} ms, ${bare_rss[-1]} kB;" \
    "bare window with texts ${texts_launch[-1]} ms, ${texts_rss[-1]} kB"
done

# --- 3: idle pace ---------------------------------------------------------------

note "the game idle for ${idle_seconds} s"
pace=$work/pace.err
launch "$game" "$pace"
sleep_until "$(after "$MapTime" "$rss_delay")"
lines0=$(wc -l <"$pace")
cpu0=$(cpu_ticks "$Pid")
xcpu0=$(cpu_ticks "$xvfb")
t0=$EPOCHREALTIME
sleep "$idle_seconds"
t1=$EPOCHREALTIME
cpu1=$(cpu_ticks "$Pid")
xcpu1=$(cpu_ticks "$xvfb")
lines1=$(wc -l <"$pace")
hz=$(getconf CLK_TCK)

# "ticks idle|playing N in M ms" lines between two line numbers: "lines ticks/s".
tick_rate() {
  awk -v from="$1" -v to="$2" -v mode="$3" 'NR > from && NR <= to && sub(/.*tovrel\.perf: ticks /, "") && $1 == mode {
      n += $2; ms += $4; k++ }
    END { printf "%d %.1f\n", k, (ms > 0 ? n * 1000 / ms : 0) }' "$pace"
}
read -r idle_lines idle_rate <<<"$(tick_rate "$lines0" "$lines1" idle)"
((idle_lines > 0)) || { cat "$pace" >&2; die "the game printed no 'ticks idle' line in ${idle_seconds} s"; }
share() { awk -v a="$1" -v b="$2" -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.1f", (b - a) / hz / (t1 - t0) * 100 }'; }
idle_cpu=$(share "$cpu0" "$cpu1")
xvfb_cpu=$(share "$xcpu0" "$xcpu1")

# --- 4: a few moves by hand, then the auto-play sweep -----------------------------

note "playing $moves moves of the winning line, then the auto button"
read -r origin_x origin_y width height < <(xdotool getwindowgeometry --shell "$Window" |
  awk -F= '{ v[$1] = $2 } END { print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }')
if [ "$width" != "$design_w" ] || [ "$height" != "$design_h" ]; then
  die "the game's window is ${width}x${height}, not the designed ${design_w}x${design_h}: the places of its buttons do not hold"
fi

to() { echo "mousemove $((origin_x + $1)) $((origin_y + $2))"; } # table (x, y) on the screen

# Drags with the left button from table (x0, y0) to (x1, y1), in five steps.
drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 steps=5 i args
  args="$(to "$x0" "$y0") sleep 0.1 mousedown 1"
  for ((i = 1; i <= steps; i++)); do
    args+=" sleep 0.04 $(to $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps)))"
  done
  # shellcheck disable=SC2086 # the words are xdotool's commands
  xdotool $args sleep 0.1 mouseup 1
}

# shellcheck disable=SC2046 # to() gives xdotool's words
xdotool $(to "$start_x" "$start_y") click 1
sleep 0.5
for move in "${line_moves[@]}"; do
  read -r card target <<<"$move"
  ((target > 8)) || die "move $card to pile $target is not a move to the dial"
  from=0
  for ((p = 1; p <= 8; p++)); do
    if [ -n "${tableau[p]}" ] && [ "${tableau[p]##* }" = "$card" ]; then from=$p; fi
  done
  ((from)) || die "$card is not on top of any tableau pile"
  read -r -a pile <<<"${tableau[from]}"
  read -r ax ay <<<"$(anchor "$from")"
  read -r tx ty <<<"$(anchor "$target")"
  top=$((ay + fan_step * (${#pile[@]} - 1)))
  drag $((ax + card_w / 2)) $((top + card_h / 2)) "$tx" "$ty"
  tableau[from]=${tableau[from]% *}
  [ "${tableau[from]}" = "$card" ] && tableau[from]=""
  sleep 0.5 # more than a double-click's time before the next press
done
before_auto=$(wc -l <"$pace")
read -r playing_lines _ <<<"$(tick_rate "$lines1" "$before_auto" playing)"
((playing_lines > 0)) || { cat "$pace" >&2; die "no 'ticks playing' line: the start button did not start a game"; }

# shellcheck disable=SC2046 # to() gives xdotool's words
xdotool $(to "$auto_x" "$auto_y") click 1
for _ in $(seq 300); do
  tail -n +"$((before_auto + 1))" "$pace" | grep -q 'tovrel\.perf: sweep ' && break
  sleep 0.1
done
sweep=$(tail -n +"$((before_auto + 1))" "$pace" | sed -n 's/.*tovrel\.perf: sweep \([0-9]*\) slides in \([0-9.]*\) ms.*/\1 \2/p' | head -n1)
[ -n "$sweep" ] || { cat "$pace" >&2; die "no sweep line within 30 s of pressing the auto button"; }
read -r sweep_slides sweep_ms <<<"$sweep"
expected=$((fresh_sweep - moves))
((sweep_slides == expected)) || {
  cat "$pace" >&2
  die "the sweep slid $sweep_slides cards, not $expected: not all of the $moves drags were made"
}
mapfile -t slides < <(tail -n +"$((before_auto + 1))" "$pace" | sed -n 's/.*tovrel\.perf: slide \([0-9.]*\) ms.*/\1/p')
slide_count=${#slides[@]}
((slide_count == expected)) || die "$slide_count slide lines for a sweep of $expected slides"
{ read -r slide_median; read -r slide_min slide_max; } < <(summary "${slides[@]}")
stop "$Pid"

# --- the report --------------------------------------------------------------------

calc() { awk "BEGIN { $1 }"; }
yes_no() { calc "print (($1) ? \"yes\" : \"no\")"; }
mib() { calc "printf \"%.1f MiB\", $1 / 1024"; }
ms() { calc "printf \"%.0f ms\", $1"; }

{ read -r game_launch_m; read -r game_launch_lo game_launch_hi; } < <(summary "${game_launch[@]}")
{ read -r bare_launch_m; read -r bare_launch_lo bare_launch_hi; } < <(summary "${bare_launch[@]}")
{ read -r game_rss_m; read -r game_rss_lo game_rss_hi; } < <(summary "${game_rss[@]}")
{ read -r bare_rss_m; read -r bare_rss_lo bare_rss_hi; } < <(summary "${bare_rss[@]}")
{ read -r texts_launch_m; read -r texts_launch_lo texts_launch_hi; } < <(summary "${texts_launch[@]}")
{ read -r texts_rss_m; read -r texts_rss_lo texts_rss_hi; } < <(summary "${texts_rss[@]}")

launch_ratio=$(calc "printf \"%.2f\", $game_launch_m / $bare_launch_m")
rss_ratio=$(calc "printf \"%.2f\", $game_rss_m / $bare_rss_m")
texts_launch_ratio=$(calc "printf \"%.2f\", $game_launch_m / $texts_launch_m")
texts_rss_ratio=$(calc "printf \"%.2f\", $game_rss_m / $texts_rss_m")
slides_out=$(printf '%s\n' "${slides[@]}" | awk '$1 < 180 || $1 > 220 { out++ } END { print out + 0 }')

cpu_model=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
qt_version=$(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || echo unknown)

cat <<EOF
### Measured $(date -u +'%Y-%m-%d %H:%M UTC')

Machine: ${cpu_model:-unknown CPU}, $(nproc) cores; $(uname -sr); Debian $(cat /etc/debian_version 2>/dev/null || echo unknown);
Qt ${qt_version}; X server Xvfb 1280 x 1024 x 24, no window manager; load average at the start ${load}.

| measure | game | bare Qt window | game / bare | target | met |
|---|---|---|---|---|---|
| first window mapped after launch: median of $rounds (least to most) | $(ms "$game_launch_m") ($(ms "$game_launch_lo") to $(ms "$game_launch_hi")) | $(ms "$bare_launch_m") ($(ms "$bare_launch_lo") to $(ms "$bare_launch_hi")) | $launch_ratio | <= 1.5 x bare | $(yes_no "$launch_ratio <= 1.5") |
| resident memory ${rss_delay} s later: median of $rounds (least to most) | $(mib "$game_rss_m") ($(mib "$game_rss_lo") to $(mib "$game_rss_hi")) | $(mib "$bare_rss_m") ($(mib "$bare_rss_lo") to $(mib "$bare_rss_hi")) | $rss_ratio | <= 1.5 x bare | $(yes_no "$rss_ratio <= 1.5") |
| timer ticks while idle, over ${idle_seconds} s | $(calc "printf \"%.0f\", $idle_rate") per second | | | >= 850 per second | $(yes_no "$idle_rate >= 850") |
| CPU while idle, over the same ${idle_seconds} s | ${idle_cpu} % of one core (X server: ${xvfb_cpu} %) | | | <= 15 % | $(yes_no "$idle_cpu <= 15") |
| one card slide: median of the sweep's $slide_count (least to most) | ${slide_median} ms (${slide_min} to ${slide_max}; $slides_out outside 180 to 220) | | | 200 ms +- 10 % | $(yes_no "$slide_median >= 180 && $slide_median <= 220") |
| auto-play sweep of the first deal after $moves moves | $sweep_slides slides in $(ms "$sweep_ms") | | | | |

The second yardstick, the bare window showing the game's texts in its fonts (no target):

| measure | game | bare window with the game's texts | game / it |
|---|---|---|---|
| first window mapped after launch: median of $rounds (least to most) | $(ms "$game_launch_m") | $(ms "$texts_launch_m") ($(ms "$texts_launch_lo") to $(ms "$texts_launch_hi")) | $texts_launch_ratio |
| resident memory ${rss_delay} s later: median of $rounds (least to most) | $(mib "$game_rss_m") | $(mib "$texts_rss_m") ($(mib "$texts_rss_lo") to $(mib "$texts_rss_hi")) | $texts_rss_ratio |

| round | game: first window | game: memory | bare: first window | bare: memory | with texts: first window | with texts: memory |
|---|---|---|---|---|---|---|
EOF
for ((r = 0; r < rounds; r++)); do
  echo "| $((r + 1)) | ${game_launch[r]} ms | $(mib "${game_rss[r]}") | ${bare_launch[r]} ms | $(mib "${bare_rss[r]}") |" \
    "${texts_launch[r]} ms | $(mib "${texts_rss[r]}") |"
done
