#!/usr/bin/env bash
# Test emulator for the win64 build: runs a Windows program in the build's
# throwaway Wine prefix (never the user's own). The prefix is made on first use.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WINEPREFIX=${FERROWIND_WINEPREFIX:-$PWD/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=;mshtml=}
export WINEARCH=win64
"$here/../scripts/wine-prefix.sh" ensure "$WINEPREFIX" >/dev/null
exec wine "$@"
