#!/usr/bin/env bash
# Installs the build into a temporary prefix with `cmake --install` and checks
# what arrives there: exactly the game (in games/, as Debian keeps games), its
# desktop entry, AppStream data, icons, manual pages, copyright and changelog;
# the desktop entry and the AppStream data pass their validators; the pictures
# have their sizes and a clear background; the scalable icon is sound and shows
# the same picture as the largest PNG; the manual pages render without a
# single warning from groff, fit 80 columns and document the options the
# program's --help names.
#   usage: package_install.sh <build dir> <package_iconcheck> <project version>
set -u
build=$1
iconcheck=$2
version=$3
app=org.tovrel.TovrelP

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for tool in desktop-file-validate appstreamcli identify man gzip; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
prefix=$root/usr

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install did not succeed"
  exit 1
fi

# --- the file list -----------------------------------------------------------
expected="games/TovrelP
share/applications/$app.desktop
share/doc/tovrel/changelog.gz
share/doc/tovrel/copyright
share/icons/hicolor/128x128/apps/$app.png
share/icons/hicolor/256x256/apps/$app.png
share/icons/hicolor/48x48/apps/$app.png
share/icons/hicolor/scalable/apps/$app.svg
share/man/ja/man6/TovrelP.6.gz
share/man/man6/TovrelP.6.gz
share/metainfo/$app.metainfo.xml"
actual=$(cd "$prefix" && find . -mindepth 1 ! -type d | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$(echo "$expected" | LC_ALL=C sort)" ]; then
  fail "the installed files are not the expected ones (< expected, > installed):"
  diff <(echo "$expected" | LC_ALL=C sort) <(echo "$actual") | grep '^[<>]'
fi
[ -x "$prefix/games/TovrelP" ] || fail "games/TovrelP is not executable"

# --- the desktop entry ---------------------------------------------------------
desktop=$prefix/share/applications/$app.desktop
if [ -f "$desktop" ]; then
  out=$(desktop-file-validate "$desktop" 2>&1)
  if [ $? -ne 0 ] || [ -n "$out" ]; then
    fail "desktop-file-validate reports on $app.desktop:"
    echo "$out"
  fi
  # What launchers rely on: each key once, with exactly these values.
  key() { grep -E "^$1=" "$desktop"; }
  while IFS='|' read -r name value; do
    got=$(key "$name")
    [ "$got" = "$name=$value" ] || fail "desktop entry: expected '$name=$value', found '${got:-nothing}'"
  done <<'KEYS'
Type|Application
Name|トランプソリテア　ラズミナ
Exec|TovrelP
Icon|org.tovrel.TovrelP
Terminal|false
Categories|Game;CardGame;
KEYS
  for name in 'Comment' 'Comment\[ja\]' 'Keywords' 'StartupWMClass'; do
    [ "$(key "$name" | wc -l)" = 1 ] || fail "desktop entry: no single $name line"
  done
  key 'Comment\[ja\]' | grep -qP '[\x{3040}-\x{30ff}\x{4e00}-\x{9fff}]' || fail "desktop entry: Comment[ja] is not Japanese"
fi

# --- the AppStream data ----------------------------------------------------------
metainfo=$prefix/share/metainfo/$app.metainfo.xml
if [ -f "$metainfo" ]; then
  # --strict: infos and warnings fail too; only the pedantic hint about the
  # capital letters of the id (which the id must keep) remains.
  if ! out=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1); then
    fail "appstreamcli validate fails on $app.metainfo.xml:"
    echo "$out"
  fi
  # The whole tree: the launchable desktop entry must be where the data says.
  if ! out=$(appstreamcli validate-tree --no-net --strict "$root" 2>&1); then
    fail "appstreamcli validate-tree fails on the installed tree:"
    echo "$out"
  fi
  grep -q "<release version=\"$version\"" "$metainfo" || fail "AppStream data has no release $version (the project's version)"
  grep -q '<binary>TovrelP</binary>' "$metainfo" || fail "AppStream data does not provide the binary TovrelP"
  grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$metainfo" ||
    fail "AppStream data does not launch $app.desktop"
fi

# --- the icons ---------------------------------------------------------------------
icons=$prefix/share/icons/hicolor
for size in 48 128 256; do
  png=$icons/${size}x${size}/apps/$app.png
  [ -f "$png" ] || continue
  # Width, height, whether there is an alpha channel, and the alpha of the four
  # corners and of the middle (0 = clear, 1 = opaque).
  got=$(identify -format '%m %w %h %A %[fx:p{0,0}.a] %[fx:p{w-1,0}.a] %[fx:p{0,h-1}.a] %[fx:p{w-1,h-1}.a] %[fx:p{w/2,h/2}.a]' "$png" 2>&1)
  read -r format width height alpha c1 c2 c3 c4 middle <<<"$got"
  [ "$format $width $height" = "PNG $size $size" ] || fail "$png: expected a $size x $size PNG, identify says: $got"
  case $alpha in
    [Tt]rue | [Bb]lend) ;;
    *) fail "$png: no alpha channel (identify: $got)" ;;
  esac
  [ "$c1 $c2 $c3 $c4" = "0 0 0 0" ] || fail "$png: the corners are not fully transparent (alpha $c1 $c2 $c3 $c4)"
  [ "$middle" = 1 ] || fail "$png: the middle is not opaque (alpha $middle): the picture is missing"
done
svg=$icons/scalable/apps/$app.svg
if [ -f "$svg" ] && [ -f "$icons/256x256/apps/$app.png" ]; then
  "$iconcheck" "$svg" "$icons/256x256/apps/$app.png" || fail "the scalable icon is not sound"
fi

# --- the manual pages ------------------------------------------------------------
# Each page: its title and sections, rendered in an 80-column terminal with
# every warning groff has (-ww, which also reports lines it cannot break or
# fill), as a player's man shows it. Then its OPTIONS must be the options
# the program's --help names, and the page must give the exit status of a
# command line the program refuses.
program=$prefix/games/TovrelP
help=""
[ -x "$program" ] && help=$(timeout 20 "$program" --help 2>&1)
helped=$(echo "$help" | sed -n 's/^  *\(-.*\)/\1/p' | sed 's/  .*//' | grep -oE -- '--?[a-z][a-z-]*' | LC_ALL=C sort)
[ -n "$helped" ] || fail "TovrelP --help names no options; it says: $help"
refused=""
if [ -x "$program" ]; then
  timeout 20 "$program" --no-such-option >/dev/null 2>&1
  refused=$?
fi
while IFS='|' read -r page sections; do
  file=$prefix/$page
  [ -f "$file" ] || continue
  gzip -t "$file" || fail "$page is not a sound gzip file"
  if ! text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$file" 2>"$work/man.err") || [ -s "$work/man.err" ]; then
    fail "$page does not render without warnings:"
    cat "$work/man.err"
  fi
  echo "$text" | head -n1 | grep -q '^TovrelP(6) ' || fail "$page: not the page TovrelP(6): $(echo "$text" | head -n1)"
  echo "$text" | tail -n1 | grep -q "^Tovrel $version " || fail "$page: the footer does not name Tovrel $version: $(echo "$text" | tail -n1)"
  width=$(echo "$text" | LC_ALL=C.UTF-8 wc -L)
  [ "$width" -le 80 ] || fail "$page: a line is $width columns wide in an 80-column terminal"
  # The headings, in the page's own language, in this order.
  headings=$(echo "$text" | grep -E '^[^ ]' | sed '1d;$d')
  [ "$headings" = "$(echo "$sections" | tr ',' '\n')" ] ||
    fail "$page: the sections are not the expected ones (< expected, > rendered):" \
      "$(diff <(echo "$sections" | tr ',' '\n') <(echo "$headings") | grep '^[<>]')"
  # The text under a heading: the lines after it up to the next heading.
  under() { echo "$text" | awk -v h="$1" '/^[^ ]/ { inside = ($0 == h); next } inside'; }
  options_heading=$(echo "$sections" | cut -d, -f4)
  documented=$(under "$options_heading" | grep -E '^ {7}-' | sed 's/^ *//; s/  .*//' | grep -oE -- '--?[a-z][a-z-]*' | LC_ALL=C sort)
  [ "$documented" = "$helped" ] ||
    fail "$page: OPTIONS and TovrelP --help name other options (< page, > --help):" \
      "$(diff <(echo "$documented") <(echo "$helped") | grep '^[<>]')"
  status_heading=$(echo "$sections" | awk -F, '{ print $NF }')
  [ -n "$refused" ] && under "$status_heading" | grep -qE "^ {7}$refused( |$)" ||
    fail "$page: $status_heading does not give the status $refused of a refused command line"
done <<'PAGES'
share/man/man6/TovrelP.6.gz|NAME,SYNOPSIS,DESCRIPTION,OPTIONS,KEYS,FILES,NUMBERED DEALS,EXIT STATUS
share/man/ja/man6/TovrelP.6.gz|名前,書式,説明,オプション,キー操作,ファイル,番号で決まる配り方,終了ステータス
PAGES
# The English page's one-line summary, as whatis and apropos show it.
whatis=$(LC_ALL=C.UTF-8 lexgrog "$prefix/share/man/man6/TovrelP.6.gz" 2>&1) ||
  fail "lexgrog finds no summary in the English page: $whatis"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "All install checks passed."
