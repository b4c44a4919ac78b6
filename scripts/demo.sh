#!/usr/bin/env bash
# The main job: Ferrowind.exe (x86_64 build) under Wine against the stand-in
# server with a generated demo directory.
#   With $DISPLAY set, the window opens there and the script waits until it
#   is closed.
#   Without one, the program runs on a private Xvfb display picked free, and
#   a short tour is driven through its windows by the UI driver (ending with
#   a switch to German in the About window); screenshots
#   of each step, the driver's answers, the run log and the stand-in's
#   journal are left in build/demo/.
# Environment: FERROWIND_DEMO_SUBSCRIBERS (default 3000).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY

# Without a display the prefix lives on a private Xvfb from its preparation
# on: a Wine session begun without a screen never shows a window later.
# The Xvfb takes the first display number that nobody holds
# (no lock file, no socket). Xvfb makes its lock atomically and refuses a
# taken number, so a race only moves on to the next one; no other server's
# lock is ever touched.
headless=
[ -n "${DISPLAY:-}" ] || headless=1
xvfb=
driver=
prefix=
cleanup() {
  [ -n "$driver" ] && kill "$driver" 2>/dev/null || true
  [ -n "$prefix" ] && WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
trap 'echo "interrupted"; exit 130' INT TERM
[ -z "$headless" ] || for n in $(seq 90 199); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  # Ours once its socket is there and it still runs.
  until [ -e "/tmp/.X11-unix/X$n" ] || ! kill -0 "$xvfb" 2>/dev/null; do sleep 0.1; done
  if kill -0 "$xvfb" 2>/dev/null; then export DISPLAY=:$n; break; fi
  xvfb=
done
[ -z "$headless" ] || [ -n "$xvfb" ] || { echo "demo.sh: no free X display between :90 and :199" >&2; exit 1; }
subscribers=${FERROWIND_DEMO_SUBSCRIBERS:-3000}
demo=$root/build/demo
mkdir -p "$demo"
rm -f "$demo"/*.png "$demo"/*.bmp "$demo/tour.jsonl" "$demo/Ferrowind.log"

echo "==== building (native fixture generator; win64 program, stand-in and UI driver)"
for preset in native win64; do
  cmake --preset "$preset" >"$demo/$preset-configure.log" 2>&1 || { cat "$demo/$preset-configure.log"; exit 1; }
done
cmake --build build/native --target standin-generate -j2 >"$demo/native-build.log" 2>&1 ||
  { tail -30 "$demo/native-build.log"; exit 1; }
cmake --build --preset win64 --target demo_programs >"$demo/win64-build.log" 2>&1 ||
  { grep -E 'error' "$demo/win64-build.log" | head -30; exit 1; }
bin=$root/build/win64/bin

echo "==== generating a demo directory: $subscribers subscribers, 12 classes of service, 20 lists"
fixture=$demo/directory.json
journal=$demo/journal.jsonl
build/native/standin/tools/standin-generate --subscribers "$subscribers" --seed 7 --classes 12 --lists 20 \
  --out "$fixture"
# Injected faults, so the log shows what errors look like, and next states
# to switch to while the program runs. Forcing a lamp off resyncs the
# subscriber once, and the tour forces at most eight, so the twelfth resync
# call falls in the resync run.
sed -i '$ d' "$fixture"
cat >>"$fixture" <<'JSON'
,
"faults": [
  {"name": "busy", "on": "NotifierService.Logout", "nth": 5, "description": "Notifier busy"},
  {"name": "lamp", "on": "MessageWaitingDevice.Commit", "nth": 2, "description": "Switch link down"},
  {"name": "resync", "on": "NotifierService.Resync", "nth": 12, "description": "Notifier busy"}
],
"latency": {"ms": 2, "on": ["NotifierService.Logout"],
            "comment": "a slow server's notifier, so the first logout shows its status area mid-run"},
"states": {
  "notifier-down": {"faults": [{"name": "down", "on": "NotifierService.*", "error": "0x800706BA",
                                "description": "The RPC server is unavailable."}]},
  "calm": {"clearFaults": true}
}
}
JSON
# A CSV file of a few aliases that name one subscriber each (sed, not head:
# a pipe closed early would end the script under pipefail).
csv=$demo/some-subscribers.csv
{
  echo "Name,Alias"
  sed -n '/^"subscribers": \[/,$p' "$fixture" | grep -o '"alias":"[^"]*"' | cut -d'"' -f4 |
    sort -f | uniq -iu | sed -n 1,8p | sed 's/.*/Demo,&/'
} | sed 's/$/\r/' >"$csv"

echo "==== preparing the Wine prefix (stand-in registered, server registry values written)"
prefix=$demo/wineprefix
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=" WINEARCH=win64
# This run's journal and log only: both are appended to.
rm -f "$journal"
"$root/scripts/standin-prefix.sh" "$WINEPREFIX" "$fixture" "$journal" "$root/build/win64"
rm -f "$WINEPREFIX/drive_c/Ferrowind.log"
for f in "$bin"/Ferrowind_*.dll "$bin"/Ferrowind.htm; do
  [ -e "$f" ] && echo "beside the program: $(basename "$f")"
done

exe=$bin/Ferrowind.exe
state_help="Switch the stand-in's state while the program runs with
  WINEPREFIX=$WINEPREFIX wine 'C:\\standin\\standin-setup.exe' --state notifier-down   (every notifier call fails)
  WINEPREFIX=$WINEPREFIX wine 'C:\\standin\\standin-setup.exe' --state calm            (no more faults)"

if [ -z "$headless" ]; then
  # An own window on the user's screen, not Wine's virtual desktop of an
  # earlier headless run: the session that read the old value must end first.
  wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 || true
  wineserver -w
  echo "==== starting Ferrowind on $DISPLAY (close its window to end)"
  echo "$state_help"
  echo "Run log: $WINEPREFIX/drive_c/Ferrowind.log; what the server received: $journal"
  wine "$exe"
  wineserver -w
  exit 0
fi

echo "==== no \$DISPLAY: running on a private Xvfb display ($DISPLAY) and driving a short tour"
# One virtual desktop with window frames for every program of the prefix,
# so the screenshots show what a user would see.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1100x800 /f >/dev/null
# Xvfb runs no window manager, and Wine keeps a closed box on the screen for
# up to 2 s while it waits for one to confirm: a shot taken after an answer
# would still show the box. Windows are left unmanaged here.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null

# Windows paths on the prefix's drive Z:, which Wine maps to the root folder:
# made here, not by a `winepath -w` round trip, which once came back empty
# and stopped the tour at `shot ""`.
[ "$(readlink "$WINEPREFIX/dosdevices/z:")" = / ] ||
  { echo "demo.sh: drive Z: of $WINEPREFIX is not the root folder" >&2; exit 1; }
w() { local p; p=$(realpath -m "$1"); printf 'Z:%s' "${p//\//\\}"; }
shot() { echo "shot \"$(w "$demo/$1.bmp")\""; }
tour=$demo/tour.txt
cat >"$tour" <<TOUR
# The runs get a long timeout: they wait for the summary box.
start "$(w "$exe")"
# The first start in a fresh prefix brings up Wine's desktop and the server.
timeout 180000
attach
timeout 30000
$(shot 01-started)
press "All Subscribers"
press "Add Subscribers To Grid"
field "Users in Grid"
$(shot 02-all-subscribers-added)
untick row 2
untick row 3
untick row 5
grid 6
$(shot 03-three-unticked)
press "Log Out Subscribers"
$(shot 04-logout-question)
# Yes starts the run. The notifier answers 2 ms late: the status area
# mid-run (done of total, rate, time left, the alias) and the taskbar's
# progress.
answer Yes
pause 4000
$(shot 04b-logout-mid-run)
# The summary box comes when the run has ended; the status area then says
# what the run came to.
timeout 1800000
answer OK
timeout 30000
answer Cancel
$(shot 05-results-beside-the-alias)
choose Show: "Failed rows"
grid 6
$(shot 06-failed-rows-shown)
choose Show: "All rows"
type Find: peters
grid 6
$(shot 07-filtered-by-name)
header Extension
grid 6
$(shot 08-sorted-by-extension)
type Find: ""
press "Clear Grid"
press "All Subscribers with Aliases in this CSV File:"
type "All Subscribers with Aliases in this CSV File:" "$(w "$csv")"
press "Add Subscribers To Grid"
field "Users in Grid"
press "Force MWI off when logging subscribers out."
state "Force MWI off when logging subscribers out."
$(shot 09-csv-rows-lamps-forced-off)
press "Log Out Subscribers"
$(shot 10-lamp-logout-question)
timeout 1800000
answer Yes
answer OK
timeout 30000
answer Cancel
press "Clear Grid"
press "All Subscribers in this Class of Service:"
choose "All Subscribers in this Class of Service:" Sales
press "Add Subscribers To Grid"
field "Users in Grid"
$(shot 11-class-of-service-sales)
press "Resynch Subscribers"
$(shot 12-resync-question)
timeout 1800000
answer Yes
answer OK
timeout 30000
answer Cancel
menu Help About
window Ferrowind
$(shot 13-about)
press "Change Language"
popup German
$(shot 14-german)
close
main
texts
grid 3
$(shot 15-main-in-german)
press Beenden
wait-exit
TOUR
status=0
# In the background, so that an interrupt reaches the trap at once.
wine "$bin/uidriver.exe" --timeout 30000 "$(w "$tour")" >"$demo/tour.jsonl" &
driver=$!
wait "$driver" || status=$?
driver=
tr -d '\r' <"$demo/tour.jsonl" | sed 's/"rows":.*/"rows":[...]}/' | cut -c1-200
for f in "$demo"/*.bmp; do
  [ -e "$f" ] && convert "$f" "${f%.bmp}.png" && rm -f "$f"
done
cp "$WINEPREFIX/drive_c/Ferrowind.log" "$demo/Ferrowind.log" 2>/dev/null || true
# What the main window showed after the switch: its captions and the grid's
# headers in German.
if [ "$status" -eq 0 ]; then
  after=$(tr -d '\r' <"$demo/tour.jsonl" | grep -E '"action":"(texts|grid)"' | tail -2)
  for shown in '"Abmelden"' '"Benutzer in Tabelle"' '"Anzeigename"' '"Dienstklasse"'; do
    grep -q -- "$shown" <<<"$after" || { echo "demo.sh: after the switch to German the main window lacks $shown" >&2; status=1; }
  done
  if [ "$status" -eq 0 ]; then
    echo "==== after the switch to German the main window and the grid's headers read in German"
  fi
fi
echo "==== the tour's screenshots, the driver's answers (tour.jsonl), the run log (Ferrowind.log)"
echo "     and what the server received (journal.jsonl) are in $demo"
ls "$demo"/*.png 2>/dev/null | sed 's/^/  /' || true
[ "$status" -eq 0 ] || { echo "demo.sh: the tour stopped at a failed step (see $demo/tour.jsonl)" >&2; exit 1; }
