#!/usr/bin/env bash
# The program, the floor and the administrator's script side by side under
# Wine, on generated directories, through the same stand-in server.
#   bench/run.sh [SIZES] [REPETITIONS]        defaults: "1000 10000 100000" 3
# Environment: BENCH_DISPLAY (default :84), BENCH_SIZES, BENCH_REPS.
# Builds what it needs (release builds in build/bench and build/bench-win64),
# runs the three contenders interleaved, keeps the raw lines and the summary
# under bench/results/<time>/, draws the plot and writes the table into
# docs/performance.md.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sizes=${1:-${BENCH_SIZES:-1000 10000 100000}}
reps=${2:-${BENCH_REPS:-3}}
display=${BENCH_DISPLAY:-:84}
native=$root/build/bench
win=$root/build/bench-win64
prefix=$win/wineprefix

log() { echo "bench: $*" >&2; }

log "building"
cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DFERROWIND_SANITIZE=OFF >/dev/null
cmake --build "$native" -j2 --target standin-generate >/dev/null
cmake -S "$root" -B "$win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$win" -j2 --target Ferrowind MervaneStandIn standin-setup bench_floor bench_driver >/dev/null

if ! command -v gnuplot >/dev/null; then
  log "installing gnuplot"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends gnuplot-nox >/dev/null
fi

export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64 DISPLAY=$display
"$root/scripts/wine-env.sh" start "$prefix" "$display"
trap '"$root/scripts/wine-env.sh" stop "$prefix" "$display"' EXIT
# A contender that crashes ends at once instead of waiting in the debugger.
aedebug='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
wine reg add "$aedebug" /v Auto /t REG_SZ /d 0 /f >/dev/null 2>&1
wine reg add "$aedebug" /v Debugger /t REG_SZ /d "" /f >/dev/null 2>&1

out=$root/bench/results/$(date -u +%Y%m%d-%H%M%S)
mkdir -p "$out" "$win/bench-fixtures"
{
  echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) cores"
  echo "memory: $(free -g | awk '/Mem:/ {print $2}') GB"
  echo "os: $(. /etc/os-release && echo "$PRETTY_NAME"), $(uname -r)"
  echo "wine: $(wine --version 2>/dev/null | head -1)"
  echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "commit: $(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet || echo ' (with changes)')"
} >"$out/machine.txt"

w() { winepath -w "$1" 2>/dev/null; }
driver=$win/bin/bench_driver.exe
bench_dir=$prefix/drive_c/bench
mkdir -p "$bench_dir"
cp "$root/bench/peer/logout-all.vbs" "$bench_dir/"
journal=$win/bench-fixtures/journal.jsonl

for size in $sizes; do
  fixture=$win/bench-fixtures/subscribers-$size.json
  [ -f "$fixture" ] || "$native/standin/tools/standin-generate" --subscribers "$size" --seed 1 --out "$fixture"
  rm -f "$journal"
  "$root/scripts/standin-prefix.sh" "$prefix" "$fixture" "$journal" "$win" >/dev/null
  order=(program floor peer)
  for rep in $(seq "$reps"); do
    for who in "${order[@]}"; do
      rm -f "$journal"
      case $who in
        program) args=(program "$(w "$win/bin/Ferrowind.exe")") ;;
        floor) args=(floor "$(w "$win/bin/bench_floor.exe")" 'C:\bench\floor.log') ;;
        peer) args=(peer 'C:\bench\logout-all.vbs' 'C:\bench\peer.log') ;;
      esac
      line=$(timeout 1800 wine "$driver" "${args[@]}" </dev/null 2>"$out/stderr.txt" | tr -d '\r') ||
        { log "$who at $size failed: $(cat "$out/stderr.txt")"; exit 1; }
      echo "size=$size rep=$rep who=$who $line" | tee -a "$out/raw.txt" >&2
    done
    order=("${order[@]:1}" "${order[0]}")  # rotate, so no contender always goes first
  done
done
rm -f "$out/stderr.txt"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$out/machine.txt"

python3 "$root/bench/summarize.py" "$out"
gnuplot -e "datafile='$out/per-subscriber.dat'; outfile='$out/per-subscriber.png'" "$root/bench/per-subscriber.gp"
cp "$out/per-subscriber.png" "$root/docs/performance-per-subscriber.png"
python3 "$root/bench/summarize.py" "$out" --into "$root/docs/performance.md"
log "results in $out"
