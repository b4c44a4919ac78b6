#!/usr/bin/env bash
# The grid's commands in the program before and after a change, side by side
# under Wine on one generated directory, through the same stand-in server:
#   bench/grid-run.sh BASELINE_COMMIT [SIZE] [REPETITIONS]   defaults: 100000 5
# Builds the baseline's Ferrowind.exe in build/bench-baseline (from a
# worktree of that commit) and this checkout's in build/bench-win64, runs
# bench_grid.exe on the two in turn (alternating which goes first) and keeps
# the raw lines under bench/results/grid-<time>/.
# Environment: BENCH_DISPLAY (default :84); BENCH_WIN and BENCH_NATIVE, Release
# builds to use instead of build/bench-win64 and build/bench (their programs
# built already); BASELINE_EXE, the baseline's Ferrowind.exe built already.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
baseline=${1:?baseline commit}
size=${2:-100000}
reps=${3:-5}
display=${BENCH_DISPLAY:-:84}
native=${BENCH_NATIVE:-$root/build/bench}
win=${BENCH_WIN:-$root/build/bench-win64}
base_src=$root/build/bench-baseline-src
base=$root/build/bench-baseline
prefix=$win/wineprefix

log() { echo "bench: $*" >&2; }

if [ -z "${BENCH_WIN:-}" ]; then
  log "building"
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DFERROWIND_SANITIZE=OFF >/dev/null
  cmake --build "$native" -j2 --target standin-generate >/dev/null
  cmake -S "$root" -B "$win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$win" -j2 --target Ferrowind MervaneStandIn standin-setup bench_grid >/dev/null
fi
cleanup=:
if [ -z "${BASELINE_EXE:-}" ]; then
  rm -rf "$base_src"
  git -C "$root" worktree prune
  git -C "$root" worktree add --detach "$base_src" "$baseline" >/dev/null
  cleanup='git -C "$root" worktree remove --force "$base_src"'
  cmake -S "$base_src" -B "$base" -DCMAKE_TOOLCHAIN_FILE="$base_src/cmake/toolchain-mingw-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$base" -j2 --target Ferrowind >/dev/null
  BASELINE_EXE=$base/bin/Ferrowind.exe
fi
# The baseline runs from the new build's folder, beside the same stand-in.
cp "$BASELINE_EXE" "$win/bin/Ferrowind-baseline.exe"
trap 'eval "$cleanup"' EXIT

export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64 DISPLAY=$display
"$root/scripts/wine-env.sh" start "$prefix" "$display"
trap '"$root/scripts/wine-env.sh" stop "$prefix" "$display"; eval "$cleanup"' EXIT
# Xvfb runs no window manager, and Wine waits up to 2 s for one to confirm
# every top-level window it hides (the question before the run). Windows has
# no such wait: the bench's windows are left unmanaged.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1

out=$root/bench/results/grid-$(date -u +%Y%m%d-%H%M%S)
mkdir -p "$out" "$win/bench-fixtures"
{
  echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) cores"
  echo "wine: $(wine --version 2>/dev/null | head -1)"
  echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "baseline: $(git -C "$root" rev-parse --short "$baseline"), now: $(git -C "$root" rev-parse --short HEAD)"
} >"$out/machine.txt"

w() { winepath -w "$1" 2>/dev/null; }
fixture=$win/bench-fixtures/subscribers-$size.json
[ -f "$fixture" ] || "$native/standin/tools/standin-generate" --subscribers "$size" --seed 1 --out "$fixture"
journal=$win/bench-fixtures/journal.jsonl
"$root/scripts/standin-prefix.sh" "$prefix" "$fixture" "$journal" "$win" >/dev/null
order=(baseline now)
for rep in $(seq "$reps"); do
  for who in "${order[@]}"; do
    rm -f "$journal"
    exe=$win/bin/Ferrowind.exe
    [ "$who" = baseline ] && exe=$win/bin/Ferrowind-baseline.exe
    line=$(timeout 1800 wine "$win/bin/bench_grid.exe" "$(w "$exe")" </dev/null 2>"$out/stderr.txt" | tr -d '\r') ||
      { log "$who failed: $(cat "$out/stderr.txt")"; exit 1; }
    echo "size=$size rep=$rep who=$who $line" | tee -a "$out/raw.txt" >&2
  done
  order=("${order[@]:1}" "${order[0]}")
done
rm -f "$out/stderr.txt"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$out/machine.txt"
log "results in $out/raw.txt"
