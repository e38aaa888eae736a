#!/usr/bin/env bash
# The real game's command line. --help and --version answer on standard output
# with status 0 and open no window: they run with no display at all and Qt
# bound to X11, where a window would end the game with status 1. A bad argument
# is refused with status 2, exactly one line on standard error, nothing on
# standard output, and no record touched. Qt's own options still reach Qt:
# -platform offscreen --deal 5 opens the window offscreen and deals deal 5,
# which the record shows with its deck. --export, --export-csv and --import
# then carry that record out and into another data folder, display-free.
#   usage: system_cmdline.sh GAME VERSION DEAL_LINE
set -u
game=${1:?usage: system_cmdline.sh GAME VERSION DEAL_LINE}
version=${2:?usage: system_cmdline.sh GAME VERSION DEAL_LINE}
deal_line=${3:?usage: system_cmdline.sh GAME VERSION DEAL_LINE}

here=$(dirname "$0")
. "$here/xvfb.sh"
require_tools sqlite3 timeout
work=$(mktemp -d)
game_pid=""
. "$here/processes.sh"
trap 'stop_processes "$game_pid"; rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs the game with the arguments given (its data folder in $work/data, or
# in $data_home where that is set); sets status, and leaves what it printed in
# $work/out and $work/err.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_DATA_HOME="${data_home:-$work/data}" \
    timeout 30 "$game" "$@" >"$work/out" 2>"$work/err"
  status=$?
}
shown() { printf '«%s» ' "$@"; }

for option in --help -h; do
  run "$option"
  [ "$status" -eq 0 ] || fail "$option: status $status, not 0: $(cat "$work/err")"
  [ -s "$work/err" ] && fail "$option wrote on standard error: $(cat "$work/err")"
  for text in '使い方: TovrelP' '--deal <番号>' '1〜2147483647' '--version' '--help' '文字盤'; do
    grep -qF -- "$text" "$work/out" || fail "$option: the help does not say «$text»"
  done
done

for option in --version -v; do
  run "$option"
  [ "$status" -eq 0 ] || fail "$option: status $status, not 0: $(cat "$work/err")"
  [ "$(cat "$work/out")" = "TovrelP $version" ] || fail "$option printed «$(cat "$work/out")», not «TovrelP $version»"
  [ -s "$work/err" ] && fail "$option wrote on standard error: $(cat "$work/err")"
done

refused=(
  "--deal 0"
  "--deal x"
  "--deal 2147483648"
  "--deal -1"
  "--deal"
  "--bogus"
  "word"
  "--deal 5 word"
  "-platform offscreen --bogus"
)
for arguments in "${refused[@]}"; do
  read -r -a list <<<"$arguments"
  run "${list[@]}"
  what=$(shown "${list[@]}")
  [ "$status" -eq 2 ] || fail "$what: status $status, not 2"
  [ -s "$work/out" ] && fail "$what wrote on standard output: $(cat "$work/out")"
  lines=$(wc -l <"$work/err")
  [ "$lines" -eq 1 ] || fail "$what: $lines lines on standard error, not one: $(cat "$work/err")"
  grep -q '^TovrelP: .*。$' "$work/err" || fail "$what: not one sentence of the game's: $(cat "$work/err")"
  echo "$what→ $(cat "$work/err")"
done
[ -e "$work/data" ] && fail "a refused or printing command line touched the data folder"

# -platform is Qt's: the game opens its window offscreen although Qt was bound
# to X11 with no display, and deals deal 5 at once.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_DATA_HOME="$work/data" \
  "$game" -platform offscreen --deal 5 >"$work/out" 2>"$work/err" &
game_pid=$!
db="$work/data/TovrelP/record.sqlite"
expected="2|5|$("$deal_line" 5 --deck)"
held=""
for _ in $(seq 200); do
  kill -0 "$game_pid" 2>/dev/null || break
  [ -s "$db" ] && held=$(sqlite3 "$db" 'SELECT dealt, deal_number, hex(deck) FROM game ORDER BY id DESC LIMIT 1' 2>/dev/null)
  [ -n "$held" ] && break
  sleep 0.1
done
if ! kill -0 "$game_pid" 2>/dev/null; then
  wait "$game_pid"
  fail "-platform offscreen --deal 5: the game ended (status $?): $(cat "$work/err")"
elif [ "$held" != "$expected" ]; then
  fail "-platform offscreen --deal 5: the record's game is «$held», not deal 5 «$expected»"
fi
stop_processes "$game_pid"
game_pid=""

# The record's commands, with no display either: the record of that game
# written out as an export and as a table, and taken into another data folder
# once (added) and again (already there), from the export and from the record
# file itself, which is never written; a file that is no record is refused.
# Each says one sentence; a refusal is one line on standard error, status 1.
expect() { # status, the line on standard output ("" for none), what the command was
  [ "$status" -eq "$1" ] || fail "$3: status $status, not $1: $(cat "$work/err")"
  if [ -n "$2" ]; then
    [ "$(cat "$work/out")" = "$2" ] || fail "$3 printed «$(cat "$work/out")», not «$2»"
    [ -s "$work/err" ] && fail "$3 wrote on standard error: $(cat "$work/err")"
  else
    [ -s "$work/out" ] && fail "$3 wrote on standard output: $(cat "$work/out")"
    [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q '^TovrelP: .*。$' "$work/err" ||
      fail "$3: not one sentence of the game's on standard error: $(cat "$work/err")"
  fi
  echo "$3 → $(cat "$work/out" "$work/err")"
}
run --export "$work/record.json"
expect 0 "1ゲームを「$work/record.json」に書き出しました。" "--export"
grep -q '"format": "tovrel-record", "version": 1' "$work/record.json" || fail "the export does not say what it is"
grep -q '"deal_number":5' "$work/record.json" || fail "the export does not hold deal 5"
run --export-csv "$work/games.csv"
expect 0 "1ゲームを「$work/games.csv」に書き出しました。" "--export-csv"
[ "$(head -c 3 "$work/games.csv" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] || fail "the table does not begin with a BOM"
[ "$(wc -l <"$work/games.csv")" -eq 2 ] || fail "the table is not a header and one game: $(cat "$work/games.csv")"
grep -q $',number,5,open,0,0,0,0\r$' "$work/games.csv" || fail "the table's row is not deal 5's: $(cat "$work/games.csv")"

record_sum=$(cat "$db"* | md5sum)
record_files=$(ls "$work/data/TovrelP")
data_home="$work/other"
run --import "$work/record.json"
expect 0 "1ゲームを加え、0ゲームは既にあり、0ゲームは取り込めませんでした。" "--import the export"
run --import "$work/record.json"
expect 0 "0ゲームを加え、1ゲームは既にあり、0ゲームは取り込めませんでした。" "--import the export again"
run --import "$db"
expect 0 "0ゲームを加え、1ゲームは既にあり、0ゲームは取り込めませんでした。" "--import the record file"
[ "$(cat "$db"* | md5sum)" = "$record_sum" ] && [ "$(ls "$work/data/TovrelP")" = "$record_files" ] ||
  fail "the record file imported was changed, or something was made beside it"
[ "$(sqlite3 "$work/other/TovrelP/record.sqlite" 'SELECT dealt, deal_number FROM game')" = "2|5" ] ||
  fail "the record imported into does not hold deal 5"
printf 'not a record at all\n' >"$work/garbage.json"
run --import "$work/garbage.json"
expect 1 "" "--import a file that is no record"
run --export "$work/no-such-folder/record.json"
data_home=""
expect 1 "" "--export into a folder that is not there"

echo "$failures failures"
[ "$failures" -eq 0 ]
