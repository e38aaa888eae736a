#!/usr/bin/env bash
# Starts the game, or says in one sentence why it cannot be shown.
exe=${1:-build/TovrelP}
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    echo "TovrelP needs a graphical desktop: no display could be opened (DISPLAY is '${DISPLAY:-}')." >&2
    exit 1
  fi
fi
exec "$exe"
