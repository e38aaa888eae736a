#!/usr/bin/env bash
# How fast the game starts, how much memory it holds, what it costs the machine
# while it stands idle, plays and is minimised, how many faces it scatters and
# how long its cards slide, beside a bare Qt window of the same size.
# Everything runs in an X server of its own (Xvfb, no window manager); the
# figures are printed as Markdown tables, ready for the README.
#
#   usage: bench/run.sh [rounds]          rounds of the start-up measures, default 7
#   GAME=path/to/TovrelP bench/run.sh     measures another build of the game
#   BEFORE=path/to/TovrelP bench/run.sh   measures that build too, in the same run,
#                                         and prints it beside the game as "before"
#   SPAN=seconds                          length of each steady measure, default 10
#
# It builds the game and build/tovrel_facts into build/ if they are missing, and
# the bare windows (bench/bare/) into build-bench/bare/. It takes about two
# minutes (three with BEFORE) and leaves no process and no file behind, also
# when stopped with Ctrl-C.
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
#    1 and 2 are taken for the game, for the bare window, for a second
#    yardstick (and for the BEFORE build) in turn, for several rounds (the order
#    turning each round), after one uncounted launch of each that warms the disk
#    cache; the medians are reported. The second yardstick (bench/bare/
#    BareTexts.cpp) is the bare window showing the game's texts in the game's
#    fonts: it tells how much of the gap between the bare window and the game is
#    the cost of drawing Japanese text. All run with the game's pace lines
#    switched on, as in 3.
# 3. Steady costs, in a further launch of each program, from 2 s after its
#    window is mapped, each over SPAN seconds:
#    - idle: the game scatters faces; the bare window just stands;
#    - minimised: the game's window unmapped with `xdotool windowunmap` (what
#      minimising does to a window; with no window manager nothing else can
#      minimise it), then mapped again;
#    - a game with no input: 1.5 s after the start button was pressed.
#    For each: CPU is the time on a processor of all the program's threads
#    (/proc/PID/task/*/schedstat, nanoseconds) over the span, as a share of one
#    core; the X server's the same way. Wake-ups are the voluntary context
#    switches of all its threads (/proc/PID/task/*/status): each is a thread
#    going to sleep, to be woken again. Both are summed over the threads alive
#    at the span's start and end (a thread that ends within a span is missed).
#    Faces a second: the game's own "tovrel.perf: ticks idle N in M ms, W wakes,
#    F faces" lines (switched on with QT_LOGGING_RULES; one about every second;
#    those that arrive within the span are counted), F over M. A build whose
#    lines have no faces (before the wakes were counted) stamped one a tick.
# 4. Slide and sweep, in the same launch, after the game of 3: the start
#    button deals the sorted deck again; the first MOVES (default 5) cards that
#    an auto-play sweep of that deal sends to the dial are dragged there with
#    real mouse drags; then the auto button sweeps. The game's "slide N ms" and
#    "sweep N slides in M ms" lines give one slide's time (first step to last)
#    and the whole sweep's.
#
# Where the mouse goes, and which cards the sweep moves, the game says itself:
# build/tovrel_facts (bench/facts/) prints the window's size, the buttons'
# middles, the pile anchors, the card size and the first deal's sweep, from the
# game's own code. A card is grabbed at its middle; a dragged card rides half a
# card right of and below the pointer's grab, so it is dropped with the pointer
# on the target pile's anchor. The window's top-left on the screen comes from
# `xdotool getwindowgeometry`. Those facts come from this checkout's build, also
# when GAME or BEFORE name other builds: their window must have the same size.
#
# How the moves are checked: moves to the dial only ever free more such moves,
# so after N of the sweep's cards were moved by hand the sweep must slide
# exactly the rest. A drag that failed leaves its card (and perhaps the next
# move's) to the sweep, which then slides more: the count proves the drags
# happened.
set -euo pipefail
export LC_ALL=C # a point, not a comma, in $EPOCHREALTIME and in awk's numbers

rounds=${1:-7}
moves=${MOVES:-5}       # hand moves before the sweep
span=${SPAN:-10}        # seconds of each steady measure
readonly rss_delay=2    # seconds after the first map
readonly settle=1.5     # seconds between a change (a game started, the window mapped) and a measure

load=$(awk '{ print $1 ", " $2 ", " $3 }' /proc/loadavg) # other work on the machine skews every figure

game=build/TovrelP
[ -z "${GAME:-}" ] || game=$(realpath -m -- "$GAME") # from where we were called
before=""
[ -z "${BEFORE:-}" ] || before=$(realpath -m -- "$BEFORE")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
facts_program=build/tovrel_facts
bare=build-bench/bare/bare_window
texts=build-bench/bare/bare_texts

die() {
  echo "bench: $*" >&2
  exit 1
}
note() { echo "bench: $*" >&2; }

[[ $rounds =~ ^[1-9][0-9]*$ ]] || die "rounds must be a positive number, not '$rounds'"
[[ $span =~ ^[1-9][0-9]*$ ]] || die "SPAN must be a positive number of seconds, not '$span'"
[[ $moves =~ ^[1-9][0-9]*$ ]] || die "MOVES must be a positive number, not '$moves'"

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

# --- the programs ---------------------------------------------------------------

store_program=build/bench/tovrel_store_commit
if [ ! -x "$game" ] || [ ! -x "$facts_program" ] || [ ! -x "$store_program" ]; then
  [ "$game" = build/TovrelP ] || [ -x "$game" ] || die "$game does not exist"
  note "building the game, its facts and the record's benchmark into build/"
  { cmake -S . -B build -G Ninja && cmake --build build --target TovrelP tovrel_facts tovrel_store_commit; } \
    >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; die "the game did not build"; }
fi
for program in "$game" ${before:+"$before"}; do
  [ -x "$program" ] || die "$program does not exist"
  grep -qa 'tovrel.perf' "$program" ||
    die "$program does not report its pace (no tovrel.perf logging in it): rebuild it"
done

{ cmake -S bench/bare -B build-bench/bare -G Ninja && cmake --build build-bench/bare; } >"$work/bare.log" 2>&1 ||
  { cat "$work/bare.log" >&2; die "the bare window did not build"; }

# --- what the game says about itself -------------------------------------------

QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" "$facts_program" >"$work/facts" 2>"$work/facts.err" ||
  { cat "$work/facts.err" >&2; die "$facts_program failed"; }
sweep_card=() sweep_from=() sweep_to=() sweep_left=() sweep_top=() anchor_x=() anchor_y=()
while read -r kind a b c d e f; do
  case $kind in
  window) design_w=$a design_h=$b ;;
  card) card_w=$a card_h=$b ;;
  button) printf -v "button_${a}_x" %s "$b" && printf -v "button_${a}_y" %s "$c" ;;
  anchor) anchor_x[a]=$b anchor_y[a]=$c ;;
  sweep) sweep_card[a]=$b sweep_from[a]=$c sweep_to[a]=$d sweep_left[a]=$e sweep_top[a]=$f ;;
  *) die "$facts_program said something unknown: $kind" ;;
  esac
done <"$work/facts"
: "${design_w:?}" "${card_w:?}" "${button_start_x:?}" "${button_start_y:?}" "${button_auto_x:?}" "${button_auto_y:?}"
fresh_sweep=${#sweep_card[@]}
((fresh_sweep > 0 && ${#anchor_x[@]} == 20)) || die "$facts_program did not tell the piles and the sweep"
((moves < fresh_sweep)) || die "MOVES must be less than the $fresh_sweep cards the first deal's sweep moves"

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
# The games the benchmark plays go to a record of its own, not the player's;
# a fresh one for each launch, as on a first start.
export XDG_DATA_HOME="$work/data"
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
  local program=$1 errors=$2 before_lines t0 i
  before_lines=$(wc -l <"$work/map.log")
  rm -rf "$XDG_DATA_HOME"
  t0=$EPOCHREALTIME
  "$program" >/dev/null 2>"$errors" &
  Pid=$!
  pids+=("$Pid")
  MapTime="" Window=""
  for ((i = 0; i < 300; i++)); do
    read -r MapTime Window < <(awk -v from="$before_lines" 'NR > from && /MapNotify event/ {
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
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
# The median of the numbers given, then on a second line the least and the most.
summary() {
  printf '%s\n' "$@" | median
  printf '%s\n' "$@" | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo, hi }'
}

# "cpu-nanoseconds voluntary-switches" of all the threads of a process.
usage() {
  local task cpu=0 switches=0 ns vs
  for task in /proc/"$1"/task/*; do
    read -r ns _ <"$task/schedstat" 2>/dev/null || continue
    vs=$(awk '/^voluntary_ctxt_switches:/ { print $2 }' "$task/status" 2>/dev/null) || continue
    cpu=$((cpu + ns)) switches=$((switches + ${vs:-0}))
  done
  echo "$cpu $switches"
}

# Measures a program and the X server over SPAN seconds, with the pace lines of
# errors (its stderr). Sets Cpu and XCpu (% of one core), Wakes (a second),
# Faces (a second, from the "ticks idle" lines; empty when there were none) and
# PlayingLines (the "ticks playing" lines that came).
steady() {
  local pid=$1 errors=$2 lines0 lines1 u0 u1 x0 x1 t0 t1
  lines0=$(wc -l <"$errors")
  read -r u0 <<<"$(usage "$pid")"
  read -r x0 <<<"$(usage "$xvfb")"
  t0=$EPOCHREALTIME
  sleep "$span"
  read -r u1 <<<"$(usage "$pid")"
  read -r x1 <<<"$(usage "$xvfb")"
  t1=$EPOCHREALTIME
  lines1=$(wc -l <"$errors")
  read -r Cpu Wakes XCpu < <(awk -v u0="$u0" -v u1="$u1" -v x0="$x0" -v x1="$x1" -v t0="$t0" -v t1="$t1" 'BEGIN {
      split(u0, a, " "); split(u1, b, " "); split(x0, c, " "); split(x1, d, " "); s = t1 - t0
      printf "%.3f %.1f %.3f\n", (b[1] - a[1]) / 1e7 / s, (b[2] - a[2]) / s, (d[1] - c[1]) / 1e7 / s }')
  read -r Faces PlayingLines < <(awk -v from="$lines0" -v to="$lines1" 'NR > from && NR <= to && sub(/.*tovrel\.perf: ticks /, "") {
      if ($1 == "playing") { playing++; next }
      # "idle N in M ms, W wakes, F faces", or an older build'"'"'s "idle N in M ms"
      faces += (NF >= 9 ? $8 : $2); ms += $4 }
    END { printf "%s %d\n", (ms > 0 ? sprintf("%.0f", faces * 1000 / ms) : "-"), playing }' "$errors")
}

# --- 1 and 2: first window and memory, in turn -------------------------------------

who_all=(game bare texts)
[ -z "$before" ] || who_all+=(before)
program_of() {
  case $1 in
  game) echo "$game" ;;
  bare) echo "$bare" ;;
  texts) echo "$texts" ;;
  before) echo "$before" ;;
  esac
}

note "warming up (one uncounted launch of each)"
for who in "${who_all[@]}"; do
  launch "$(program_of "$who")" "$work/warmup.err"
  stop "$Pid"
done

declare -A launches rss
for ((r = 1; r <= rounds; r++)); do
  # The order turns each round, so that no program always comes first.
  order=("${who_all[@]:$((r % ${#who_all[@]}))}" "${who_all[@]:0:$((r % ${#who_all[@]}))}")
  line="round $r:"
  for who in "${order[@]}"; do
    launch "$(program_of "$who")" "$work/$who.err"
    sleep_until "$(after "$MapTime" "$rss_delay")"
    kb=$(rss_kb "$Pid")
    stop "$Pid"
    launches[$who]+="$Launch " rss[$who]+="$kb "
    line+=" $who $Launch ms, $kb kB;"
  done
  note "$line"
done

# --- 3 and 4: steady costs, slide and sweep ---------------------------------------

to() { echo "mousemove $((origin_x + $1)) $((origin_y + $2))"; } # window (x, y) on the screen

# Drags with the left button from window (x0, y0) to (x1, y1), in five steps.
drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 steps=5 i args
  args="$(to "$x0" "$y0") sleep 0.1 mousedown 1"
  for ((i = 1; i <= steps; i++)); do
    args+=" sleep 0.04 $(to $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps)))"
  done
  # shellcheck disable=SC2086 # the words are xdotool's commands
  xdotool $args sleep 0.1 mouseup 1
}

click() { # window (x, y)
  # shellcheck disable=SC2046 # to() gives xdotool's words
  xdotool $(to "$1" "$2") click 1
}

declare -A cpu xcpu wakes faces
# Sets origin_x, origin_y from the window's place on the screen, checking its size.
find_window() {
  local width height
  read -r origin_x origin_y width height < <(xdotool getwindowgeometry --shell "$Window" |
    awk -F= '{ v[$1] = $2 } END { print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }')
  if [ "$width" != "$design_w" ] || [ "$height" != "$design_h" ]; then
    die "the window is ${width}x${height}, not the designed ${design_w}x${design_h}: the places of its buttons do not hold"
  fi
}

note "the bare window standing for ${span} s"
launch "$bare" "$work/bare-steady.err"
sleep_until "$(after "$MapTime" "$rss_delay")"
steady "$Pid" "$work/bare-steady.err"
cpu[bare.idle]=$Cpu xcpu[bare.idle]=$XCpu wakes[bare.idle]=$Wakes
stop "$Pid"

declare -A slide_m slide_lo slide_hi slides_out sweep_slides sweep_ms
for who in game ${before:+before}; do
  program=$(program_of "$who")
  pace=$work/$who-steady.err
  note "$who: idle, minimised and in a game with no input, ${span} s each"
  launch "$program" "$pace"
  find_window
  sleep_until "$(after "$MapTime" "$rss_delay")"
  steady "$Pid" "$pace"
  cpu[$who.idle]=$Cpu xcpu[$who.idle]=$XCpu wakes[$who.idle]=$Wakes faces[$who.idle]=$Faces
  [ "$Faces" != - ] || { cat "$pace" >&2; die "$who printed no 'ticks idle' line in ${span} s"; }

  xdotool windowunmap --sync "$Window"
  sleep "$settle"
  steady "$Pid" "$pace"
  cpu[$who.hidden]=$Cpu xcpu[$who.hidden]=$XCpu wakes[$who.hidden]=$Wakes
  # Mapped again, the window takes the keyboard focus back, as it would from a
  # window manager: the rules text then hides when the start button is pressed.
  xdotool windowmap --sync "$Window" windowfocus --sync "$Window"
  sleep "$settle"

  click "$button_start_x" "$button_start_y"
  sleep "$settle"
  steady "$Pid" "$pace"
  cpu[$who.playing]=$Cpu xcpu[$who.playing]=$XCpu wakes[$who.playing]=$Wakes
  ((PlayingLines > 0)) || { cat "$pace" >&2; die "$who: no 'ticks playing' line: the start button did not start a game"; }

  note "$who: $moves cards of the first deal's sweep moved by hand, then the auto button"
  click "$button_start_x" "$button_start_y" # the same sorted deal again: nothing was shuffled
  sleep 0.5
  for ((k = 1; k <= moves; k++)); do
    to_pile=${sweep_to[k]}
    note "$who: ${sweep_card[k]} from pile ${sweep_from[k]} to pile $to_pile"
    drag $((sweep_left[k] + card_w / 2)) $((sweep_top[k] + card_h / 2)) "${anchor_x[to_pile]}" "${anchor_y[to_pile]}"
    sleep 0.5 # more than a double-click's time before the next press
  done
  before_auto=$(wc -l <"$pace")
  click "$button_auto_x" "$button_auto_y"
  for _ in $(seq 300); do
    tail -n +"$((before_auto + 1))" "$pace" | grep -q 'tovrel\.perf: sweep ' && break
    sleep 0.1
  done
  sweep=$(tail -n +"$((before_auto + 1))" "$pace" | sed -n 's/.*tovrel\.perf: sweep \([0-9]*\) slides in \([0-9.]*\) ms.*/\1 \2/p' | head -n1)
  [ -n "$sweep" ] || { cat "$pace" >&2; die "$who: no sweep line within 30 s of pressing the auto button"; }
  read -r "sweep_slides[$who]" "sweep_ms[$who]" <<<"$sweep"
  expected=$((fresh_sweep - moves))
  ((sweep_slides[$who] == expected)) || {
    cat "$pace" >&2
    die "$who: the sweep slid ${sweep_slides[$who]} cards, not $expected: not all of the $moves drags were made"
  }
  mapfile -t slides < <(tail -n +"$((before_auto + 1))" "$pace" | sed -n 's/.*tovrel\.perf: slide \([0-9.]*\) ms$/\1/p')
  ((${#slides[@]} == expected)) || die "$who: ${#slides[@]} slide lines shown for a sweep of $expected slides"
  { read -r "slide_m[$who]"; read -r "slide_lo[$who]" "slide_hi[$who]"; } < <(summary "${slides[@]}")
  slides_out[$who]=$(printf '%s\n' "${slides[@]}" | awk '$1 < 180 || $1 > 220 { out++ } END { print out + 0 }')
  stop "$Pid"
done

# --- the report --------------------------------------------------------------------

calc() { awk "BEGIN { $1 }"; }
yes_no() { calc "print (($1) ? \"yes\" : \"no\")"; }
mib() { calc "printf \"%.1f MiB\", $1 / 1024"; }
ms() { calc "printf \"%.0f ms\", $1"; }
pct() { calc "printf \"%.2f %%\", $1"; }
per_s() { calc "printf \"%.1f\", $1"; }

declare -A launch_m launch_lo launch_hi rss_m rss_lo rss_hi
for who in "${who_all[@]}"; do
  read -r -a values <<<"${launches[$who]}"
  { read -r "launch_m[$who]"; read -r "launch_lo[$who]" "launch_hi[$who]"; } < <(summary "${values[@]}")
  read -r -a values <<<"${rss[$who]}"
  { read -r "rss_m[$who]"; read -r "rss_lo[$who]" "rss_hi[$who]"; } < <(summary "${values[@]}")
done

launch_ratio=$(calc "printf \"%.2f\", ${launch_m[game]} / ${launch_m[bare]}")
rss_ratio=$(calc "printf \"%.2f\", ${rss_m[game]} / ${rss_m[bare]}")
texts_launch_ratio=$(calc "printf \"%.2f\", ${launch_m[game]} / ${launch_m[texts]}")
texts_rss_ratio=$(calc "printf \"%.2f\", ${rss_m[game]} / ${rss_m[texts]}")
idle_total=$(calc "print ${cpu[game.idle]} + ${xcpu[game.idle]}")
bare_total=$(calc "print ${cpu[bare.idle]} + ${xcpu[bare.idle]}")

cpu_model=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
qt_version=$(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || echo unknown)
load_end=$(awk '{ print $1 ", " $2 ", " $3 }' /proc/loadavg)

launch_cell() { echo "$(ms "${launch_m[$1]}") ($(ms "${launch_lo[$1]}") to $(ms "${launch_hi[$1]}"))"; }
rss_cell() { echo "$(mib "${rss_m[$1]}") ($(mib "${rss_lo[$1]}") to $(mib "${rss_hi[$1]}"))"; }
slide_cell() { echo "${slide_m[$1]} ms (${slide_lo[$1]} to ${slide_hi[$1]}; ${slides_out[$1]} outside 180 to 220)"; }
cpu_cell() { echo "$(pct "${cpu[$1]}") + X server $(pct "${xcpu[$1]}")"; }

cat <<EOF
### Measured $(date -u +'%Y-%m-%d %H:%M UTC')

Machine: ${cpu_model:-unknown CPU}, $(nproc) cores; $(uname -sr); Debian $(cat /etc/debian_version 2>/dev/null || echo unknown);
Qt ${qt_version}; X server Xvfb 1280 x 1024 x 24, no window manager; load average at the start ${load}, at the end ${load_end}.
Steady measures over ${span} s each; CPU is a share of one core.

| measure | game | bare Qt window | game / bare | target | met |
|---|---|---|---|---|---|
| first window mapped after launch: median of $rounds (least to most) | $(launch_cell game) | $(launch_cell bare) | $launch_ratio | <= 1.6 x bare | $(yes_no "$launch_ratio <= 1.6") |
| resident memory ${rss_delay} s later: median of $rounds (least to most) | $(rss_cell game) | $(rss_cell bare) | $rss_ratio | <= 1.55 x bare | $(yes_no "$rss_ratio <= 1.55") |
| idle (faces scattered): CPU of the program + the X server | $(cpu_cell game.idle) = $(pct "$idle_total") | $(cpu_cell bare.idle) = $(pct "$bare_total") | | <= 2 % together | $(yes_no "$idle_total <= 2") |
| idle: wake-ups a second (all threads) | $(per_s "${wakes[game.idle]}") | $(per_s "${wakes[bare.idle]}") | | <= 120 | $(yes_no "${wakes[game.idle]} <= 120") |
| idle: faces stamped a second | ${faces[game.idle]} | | | 1000 | $(yes_no "${faces[game.idle]} >= 990 && ${faces[game.idle]} <= 1010") |
| a game with no input: CPU | $(cpu_cell game.playing) | | | <= 0.2 % | $(yes_no "${cpu[game.playing]} <= 0.2") |
| a game with no input: wake-ups a second | $(per_s "${wakes[game.playing]}") | | | <= 2 | $(yes_no "${wakes[game.playing]} <= 2") |
| minimised (window unmapped): CPU | $(cpu_cell game.hidden) | | | <= 0.2 % | $(yes_no "${cpu[game.hidden]} <= 0.2") |
| minimised: wake-ups a second | $(per_s "${wakes[game.hidden]}") | | | | |
| one card slide: median of the sweep's ${sweep_slides[game]} (least to most) | $(slide_cell game) | | | 200 ms +- 10 % | $(yes_no "${slide_m[game]} >= 180 && ${slide_m[game]} <= 220") |
| auto-play sweep of the first deal after $moves moves | ${sweep_slides[game]} slides in $(ms "${sweep_ms[game]}") | | | | |

The second yardstick, the bare window showing the game's texts in its fonts (no target):

| measure | game | bare window with the game's texts | game / it |
|---|---|---|---|
| first window mapped after launch: median of $rounds (least to most) | $(ms "${launch_m[game]}") | $(launch_cell texts) | $texts_launch_ratio |
| resident memory ${rss_delay} s later: median of $rounds (least to most) | $(mib "${rss_m[game]}") | $(rss_cell texts) | $texts_rss_ratio |
EOF

if [ -n "$before" ]; then
  before_total=$(calc "print ${cpu[before.idle]} + ${xcpu[before.idle]}")
  cat <<EOF

Before and after, in this run: before is \`${BEFORE}\`, after is \`${GAME:-build/TovrelP}\`.

| measure | before | after |
|---|---|---|
| first window mapped after launch: median of $rounds | $(launch_cell before) | $(launch_cell game) |
| resident memory ${rss_delay} s later: median of $rounds | $(rss_cell before) | $(rss_cell game) |
| idle: CPU of the program + the X server | $(cpu_cell before.idle) = $(pct "$before_total") | $(cpu_cell game.idle) = $(pct "$idle_total") |
| idle: wake-ups a second | $(per_s "${wakes[before.idle]}") | $(per_s "${wakes[game.idle]}") |
| idle: faces stamped a second | ${faces[before.idle]} | ${faces[game.idle]} |
| a game with no input: CPU | $(cpu_cell before.playing) | $(cpu_cell game.playing) |
| a game with no input: wake-ups a second | $(per_s "${wakes[before.playing]}") | $(per_s "${wakes[game.playing]}") |
| minimised (window unmapped): CPU | $(cpu_cell before.hidden) | $(cpu_cell game.hidden) |
| minimised: wake-ups a second | $(per_s "${wakes[before.hidden]}") | $(per_s "${wakes[game.hidden]}") |
| one card slide: median | $(slide_cell before) | $(slide_cell game) |
| auto-play sweep of the first deal after $moves moves | ${sweep_slides[before]} slides in $(ms "${sweep_ms[before]}") | ${sweep_slides[game]} slides in $(ms "${sweep_ms[game]}") |
EOF
fi

echo
header="| round |" rule="|---|"
for who in "${who_all[@]}"; do header+=" $who: first window | $who: memory |" rule+="---|---|"; done
printf '%s\n%s\n' "$header" "$rule"
for ((r = 0; r < rounds; r++)); do
  row="| $((r + 1)) |"
  for who in "${who_all[@]}"; do
    read -r -a l <<<"${launches[$who]}"
    read -r -a m <<<"${rss[$who]}"
    row+=" ${l[r]} ms | $(mib "${m[r]}") |"
  done
  echo "$row"
done

# --- the record of games -------------------------------------------------------------
# How long a step takes to commit to the record (in a folder beside the player's
# data folder, so on the same file system), and the first game's, which makes
# the file.
echo
echo "The record of games:"
echo
"$store_program" | sed 's/^/    /'
