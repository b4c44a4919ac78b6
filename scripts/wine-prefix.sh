#!/usr/bin/env bash
# Throwaway 64-bit Wine prefixes for the tests and the demo.
#   wine-prefix.sh ensure PREFIX   make PREFIX if it does not exist yet
# The first prefix made is kept as a template beside it and copied for later
# ones (a copy takes half a second, a fresh wineboot about 13).
set -euo pipefail
cmd=${1:?usage: wine-prefix.sh ensure PREFIX}
prefix=${2:?usage: wine-prefix.sh ensure PREFIX}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=" WINEARCH=win64

case "$cmd" in
ensure)
  [ -f "$prefix/system.reg" ] && exit 0
  mkdir -p "$(dirname "$prefix")"
  template="$(dirname "$prefix")/wine-template"
  exec 9>"$(dirname "$prefix")/.wine-prefix.lock"
  flock 9
  [ -f "$prefix/system.reg" ] && exit 0
  if [ ! -f "$template/system.reg" ]; then
    rm -rf "$template"
    WINEPREFIX="$template" wine wineboot -i >/dev/null 2>&1 || true
    WINEPREFIX="$template" wineserver -w || true
    [ -f "$template/system.reg" ] || { echo "wine-prefix.sh: wineboot failed for $template" >&2; exit 1; }
  fi
  if [ "$template" != "$prefix" ]; then
    rm -rf "$prefix"
    cp -a "$template" "$prefix"
  fi
  ;;
*)
  echo "wine-prefix.sh: unknown command $cmd" >&2
  exit 2
  ;;
esac
