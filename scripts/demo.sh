#!/usr/bin/env bash
# The main job: Ferrowind.exe (x86_64 build) under Wine against the stand-in
# server's generated demo directory. With $DISPLAY set the window opens there
# and the script waits until it is closed; without one the program runs on a
# private Xvfb display for a few seconds and a screenshot is saved.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
# xdotool opens a drop-down list for the headless screenshot.
command -v xdotool >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xdotool >/dev/null
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY

subscribers=${FERROWIND_DEMO_SUBSCRIBERS:-2000}
demo=$root/build/demo
mkdir -p "$demo"

echo "==== building (native tools, win64 program and stand-in)"
for preset in native win64; do
  cmake --preset "$preset" >"$demo/$preset-configure.log" 2>&1 || { cat "$demo/$preset-configure.log"; exit 1; }
done
cmake --build build/native --target standin-generate -j2 >"$demo/native-build.log" 2>&1 ||
  { tail -30 "$demo/native-build.log"; exit 1; }
cmake --build --preset win64 >"$demo/win64-build.log" 2>&1 || { grep -E 'error' "$demo/win64-build.log" | head -30; exit 1; }

echo "==== generating a demo directory of $subscribers subscribers"
fixture=$demo/directory.json
journal=$demo/journal.jsonl
build/native/standin/tools/standin-generate --subscribers "$subscribers" --seed 7 --out "$fixture"

echo "==== preparing the Wine prefix (stand-in registered, server registry values written)"
export WINEPREFIX=$demo/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=" WINEARCH=win64
"$root/scripts/standin-prefix.sh" "$WINEPREFIX" "$fixture" "$journal" "$root/build/win64"

exe=$root/build/win64/bin/Ferrowind.exe
if [ -n "${DISPLAY:-}" ]; then
  echo "==== starting Ferrowind on $DISPLAY (close its window to end)"
  wine "$exe"
  wineserver -w
else
  display=:95
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'wineserver -k >/dev/null 2>&1 || true; kill $xvfb 2>/dev/null || true' EXIT
  sleep 1
  echo "==== starting Ferrowind on a private display ($display), no \$DISPLAY was set"
  DISPLAY=$display wine explorer /desktop=ferrowind,1100x800 "$exe" &
  sleep "${FERROWIND_DEMO_SECONDS:-12}"
  # Drop the class-of-service list down, as a person checking the lists would.
  DISPLAY=$display xdotool mousemove 508 132 click 1 >/dev/null 2>&1 || true
  sleep 1
  DISPLAY=$display import -window root "$demo/screenshot.png"
  echo "screenshot: $demo/screenshot.png"
fi
echo "==== what the server received (journal: $journal)"
cat "$journal" 2>/dev/null || echo "(no journal lines)"
