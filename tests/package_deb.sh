#!/usr/bin/env bash
# Builds the .deb with cpack into a temporary folder, checks its control data
# and its files, has lintian check it (any error or warning fails; its notes
# are shown), then starts the packaged game from the unpacked tree in an X
# server of its own and checks its window against the packaged desktop entry:
# mapped, titled, carrying the WM_CLASS the entry names, still running once
# shown, and gone again when its 終了 button is clicked.
# Exits 77 (ctest: skipped) only when no X server can be started; the package
# checks before that have passed by then.
#   usage: package_deb.sh <build dir> <project version>
set -u
build=$1
version=$2
app=org.tovrel.TovrelP
caption='トランプソリテア　ラズミナ'

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "All package checks passed."
  exit 0
}

for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog readelf lintian; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
game=""
xvfb=""
. "$(dirname "$0")/processes.sh"
cleanup() {
  stop_processes "$game" "$xvfb"
  rm -rf "$work"
}
trap cleanup EXIT

# --- building the package ----------------------------------------------------------
# Under a umask that leaves folders group-writable, as some machines have: the
# package's folders must still be 0755, as Debian wants them.
if ! (umask 0002 && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack did not build the package"
  exit 1
fi
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || ! [ -f "${debs[0]}" ]; then
  cat "$work/cpack.log"
  echo "FAIL: cpack should make exactly one .deb, made: ${debs[*]}"
  exit 1
fi
deb=${debs[0]}
echo "Package: $(basename "$deb")"

# --- control data ----------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
if ! dpkg-deb -I "$deb" >"$work/info" 2>&1; then
  cat "$work/info"
  echo "FAIL: dpkg-deb cannot read the package"
  exit 1
fi
[ "$(field Package)" = tovrel ] || fail "package name is '$(field Package)', not tovrel"
[ "$(field Version)" = "$version" ] || fail "package version is '$(field Version)', not the project's $version"
[ "$(field Section)" = games ] || fail "package section is '$(field Section)', not games"
[ -n "$(field Maintainer)" ] || fail "the package has no maintainer"
[ -n "$(field Description)" ] || fail "the package has no description"
[ "$(basename "$deb")" = "tovrel_${version}_$(field Architecture).deb" ] ||
  fail "the package file is named $(basename "$deb"), not tovrel_${version}_$(field Architecture).deb"
# Depends as one package name a line, without versions or alternatives.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | grep -v '^$')
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6sql6-sqlite qt6-qpa-plugins fonts-ipafont-gothic fonts-ipafont-mincho \
  qt6-translations-l10n; do
  # The Qt libraries' package names may carry a suffix (libqt6core6t64).
  echo "$depends" | grep -qE "^$needed([a-z0-9]*)?$" || fail "Depends lacks $needed"
done
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends is '$(field Recommends)', not qt6-wayland"
[ "$failures" -eq 0 ] || { echo "dpkg-deb -I says:"; cat "$work/info"; }

# --- files -----------------------------------------------------------------------------
root=$work/root
if ! dpkg-deb -x "$deb" "$root"; then
  echo "FAIL: dpkg-deb cannot unpack the package"
  exit 1
fi
expected="usr/games/TovrelP
usr/share/applications/$app.desktop
usr/share/doc/tovrel/changelog.gz
usr/share/doc/tovrel/copyright
usr/share/icons/hicolor/128x128/apps/$app.png
usr/share/icons/hicolor/256x256/apps/$app.png
usr/share/icons/hicolor/48x48/apps/$app.png
usr/share/icons/hicolor/scalable/apps/$app.svg
usr/share/man/ja/man6/TovrelP.6.gz
usr/share/man/man6/TovrelP.6.gz
usr/share/metainfo/$app.metainfo.xml"
actual=$(cd "$root" && find . -mindepth 1 ! -type d | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$(echo "$expected" | LC_ALL=C sort)" ]; then
  fail "the package's files are not the expected ones (< expected, > packaged):"
  diff <(echo "$expected" | LC_ALL=C sort) <(echo "$actual") | grep '^[<>]'
fi
program=$root/usr/games/TovrelP
desktop=$root/usr/share/applications/$app.desktop
if ! [ -x "$program" ] || ! [ -f "$desktop" ]; then
  fail "no program or desktop entry to start"
  finish
fi
# The packaged program must find its libraries where the system keeps them,
# not in the build tree it was made in.
if readelf -d "$program" | grep -E 'R(UN)?PATH' | grep -q "$build"; then
  fail "usr/games/TovrelP still looks for libraries in the build tree: $(readelf -d "$program" | grep -E 'R(UN)?PATH')"
fi

# The changelog is Debian's, and its newest entry is this version.
changelog=$root/usr/share/doc/tovrel/changelog.gz
if [ -f "$changelog" ]; then
  zcat "$changelog" >"$work/changelog"
  logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)
  [ "$logged" = "$version" ] || fail "the changelog's newest entry is '$logged', not version $version"
fi

# --- lintian -------------------------------------------------------------------------------
# Debian's own checks of a package: no error and no warning. Its notes (I:)
# are shown, not failed on.
lintian --display-info "$deb" >"$work/lintian.log" 2>&1
lint_status=$?
sed 's/^/lintian: /' "$work/lintian.log"
if [ "$lint_status" -ne 0 ] && [ "$lint_status" -ne 2 ]; then
  fail "lintian could not check the package (status $lint_status)"
fi
if grep -qE '^[EW]: ' "$work/lintian.log"; then
  fail "lintian reports errors or warnings on the package:"
  grep -E '^[EW]: ' "$work/lintian.log"
fi

wmclass=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wmclass" ] || fail "the packaged desktop entry has no StartupWMClass"

# --- the packaged program on an X server -------------------------------------------------
for tool in Xvfb xdotool xprop xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    [ "$failures" -eq 0 ] || finish
    echo "SKIPPED: $tool is not installed, so the packaged program cannot be started (the package checks passed)."
    exit 77
  fi
done
. "$(dirname "$0")/xvfb.sh"
started=0
start_xvfb "$work" || started=$?
xvfb=$XVFB_PID
if [ "$started" -ne 0 ]; then
  [ "$failures" -eq 0 ] || finish
  echo "SKIPPED: no X server could be started for the packaged program (the package checks passed; above, why)."
  exit 77
fi
echo "Starting the packaged TovrelP on display $DISPLAY"
XDG_DATA_HOME="$work/data" "$program" >"$work/game.log" 2>&1 &
game=$!

window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  fail "the packaged program showed no window within 20 seconds; its output:"
  cat "$work/game.log"
  finish
fi

xwininfo -id "$window" | grep -q 'Map State: IsViewable' || fail "the window $window is not mapped"
title=$(LC_ALL=C.UTF-8 xprop -id "$window" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
[ "$title" = "$caption" ] || fail "the window's title is '$title', not '$caption'"
# WM_CLASS(STRING) = "instance", "class": launchers match the class part.
class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
echo "Window $window: WM_CLASS class '$class', StartupWMClass '$wmclass'"
[ -n "$class" ] && [ "$class" = "$wmclass" ] ||
  fail "the window's WM_CLASS class is '$class' but the desktop entry's StartupWMClass is '$wmclass'"

sleep 2
if ! kill -0 "$game" 2>/dev/null; then
  wait "$game"
  fail "the packaged program ended by itself (status $?) after showing its window; its output:"
  cat "$work/game.log"
  game=""
  finish
fi

# Quit as a player does: the 終了 button, anchored to the lower right corner of
# the window (its centre 49 pixels from the right edge, 18 from the bottom).
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + WIDTH - 49)) $((Y + HEIGHT - 18)) click 1
status=""
for _ in $(seq 100); do
  if ! kill -0 "$game" 2>/dev/null; then
    wait "$game"
    status=$?
    break
  fi
  sleep 0.1
done
if [ -z "$status" ]; then
  fail "the packaged program did not end within 10 seconds of a click on 終了; ending it with SIGTERM"
  kill "$game" 2>/dev/null
  wait "$game" 2>/dev/null
elif [ "$status" -ne 0 ]; then
  fail "the packaged program ended with status $status after a click on 終了; its output:"
  cat "$work/game.log"
fi
game=""
finish
