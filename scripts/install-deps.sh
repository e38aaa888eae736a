#!/usr/bin/env bash
# Installs, from Debian's packages, everything the game needs to build, run and be tested.
# Does nothing when all of it is already present.
set -euo pipefail

packages=(
  g++ make cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libqt6sql6-sqlite
  libgtest-dev clang-format
  fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n
  xvfb xdotool x11-utils x11-xserver-utils imagemagick
  weston qt6-wayland
  qt6-svg-dev desktop-file-utils appstream dpkg-dev lintian
  dbus-daemon at-spi2-core python3-pyatspi
  sqlite3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
