#!/usr/bin/env bash
# Starts and stops what the Wine tests need: a headless X server and a
# persistent wineserver for the test prefix (without it every test waits
# about 3 s for wineserver to let go of the output pipe).
#   wine-env.sh start PREFIX DISPLAY
#   wine-env.sh stop  PREFIX DISPLAY
set -uo pipefail
cmd=${1:?}; prefix=${2:?}; display=${3:?}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64
num=${display#:}
pidfile="$prefix.xvfb.pid"

case "$cmd" in
start)
  "$here/wine-prefix.sh" ensure "$prefix" || exit 1
  if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then :; else
    rm -f "/tmp/.X${num}-lock" "/tmp/.X11-unix/X${num}"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    echo $! >"$pidfile"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${num}" ] && break; sleep 0.1; done
  fi
  wineserver -p </dev/null >/dev/null 2>&1
  # Start the prefix's background services now, detached from every pipe:
  # started by a test instead, they would inherit its output pipe and, kept
  # alive by the persistent wineserver, make ctest wait for ever. They need
  # the display too, or later message boxes have no window driver.
  DISPLAY=$display wine cmd /c exit </dev/null >/dev/null 2>&1
  exit 0
  ;;
stop)
  wineserver -k >/dev/null 2>&1 || true
  if [ -f "$pidfile" ]; then kill "$(cat "$pidfile")" 2>/dev/null || true; rm -f "$pidfile"; fi
  exit 0
  ;;
esac
echo "wine-env.sh: unknown command $cmd" >&2; exit 2
