#!/usr/bin/env bash
# Subscribers in flight, natively over the stand-in model with the notifier
# answering late and the real clock: the resync run and the lamp-off logout
# with one subscriber at a time, today's tree beside the tree before
# subscribers could be in flight (interleaved), and with the default number
# over all 884 rows, each against the least possible time. Prints a table
# (kept under bench/results/in-flight-<time>/) of medians and ratios.
#   bench/in-flight-run.sh
# Environment: BENCH_BEFORE (default 534beb5, the last tree that ran one
#   subscriber at a time), BENCH_REPS (default 2), BENCH_LATENCY_MS (2),
#   BENCH_ONE_ROWS resync rows at K=1 (100), BENCH_ONE_LAMP_ROWS (40),
#   BENCH_K (the program's default).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
before_rev=${BENCH_BEFORE:-534beb5}
reps=${BENCH_REPS:-2}
latency=${BENCH_LATENCY_MS:-2}
one_rows=${BENCH_ONE_ROWS:-100}
one_lamp_rows=${BENCH_ONE_LAMP_ROWS:-40}
k=${BENCH_K:-$(sed -n 's/.*kDefaultSubscribersInFlight = \([0-9]*\);.*/\1/p' "$root/src/operations/InFlightSetting.h")}
native=$root/build/bench
log() { echo "bench: $*" >&2; }

log "building"
cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DFERROWIND_SANITIZE=OFF >/dev/null
cmake --build "$native" -j2 --target in_flight_bench >/dev/null
now=$native/bench/in_flight_bench
before=$root/build/bench-before-native/in_flight_bench
log "building the runs as of $before_rev"
src=$root/build/bench-before-src
git -C "$root" worktree remove --force "$src" >/dev/null 2>&1 || rm -rf "$src"
git -C "$root" worktree add --detach "$src" "$before_rev" >/dev/null
cp "$root/bench/in_flight_bench.cpp" "$src/bench/"
cmake -S "$src" -B "$src/build/bench" -DCMAKE_BUILD_TYPE=Release -DFERROWIND_SANITIZE=OFF >/dev/null
cmake --build "$src/build/bench" -j2 --target in_flight_bench >/dev/null
mkdir -p "$(dirname "$before")"
cp "$src/build/bench/bench/in_flight_bench" "$before"
git -C "$root" worktree remove --force "$src"

out=$root/bench/results/in-flight-$(date -u +%Y%m%d-%H%M%S)
mkdir -p "$out"
{
  echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) cores"
  echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "commit: $(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet || echo ' (with changes)'), before: $before_rev"
} >"$out/machine.txt"

one() {  # who binary run K rows
  local line
  line=$("$2" "$3" "$4" "$5" "$latency")
  echo "who=$1 $line" | tee -a "$out/raw.txt" >&2
}
for rep in $(seq "$reps"); do
  # Interleaved, the order turned each time, so neither tree always goes first.
  if [ $((rep % 2)) = 1 ]; then first=before; else first=now; fi
  for who in $first $([ $first = before ] && echo now || echo before); do
    bin=$now; [ $who = before ] && bin=$before
    one "$who" "$bin" resync 1 "$one_rows"
    one "$who" "$bin" lamps 1 "$one_lamp_rows"
  done
  one now "$now" resync "$k" 100000
  one now "$now" lamps "$k" 100000
done
python3 "$root/bench/in_flight_table.py" "$out/raw.txt" "$out/projection.dat" | tee "$out/summary.md"
gnuplot -e "datafile='$out/projection.dat'; outfile='$out/projection.png'" "$root/bench/in-flight-projection.gp"
cp "$out/projection.png" "$root/docs/performance-in-flight.png"
