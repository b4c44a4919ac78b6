#!/usr/bin/env bash
# The program, the floor and the administrator's script side by side under
# Wine, on generated directories, through the same stand-in server.
#   bench/run.sh [SIZES] [REPETITIONS]        defaults: "1000 10000 100000" 3
# Environment: BENCH_DISPLAY (default :84), BENCH_SIZES, BENCH_REPS, and
#   BENCH_WHO        the contenders (default "program floor peer")
#   BENCH_BEFORE=REV adds "before": the program built from REV, run
#                    interleaved with this one (a change's cost side by side);
#                    several revisions ("REV1 REV2") add "before-REV1", ...
#   BENCH_LATENCY_MS the stand-in answers late (its --latency), every call or
#   BENCH_LATENCY_ON those of these "Kind.Member,..." patterns
# With any of the last three the figures are printed (and kept in the
# results folder) as a table per size and contender, and docs are left alone.
# Builds what it needs (release builds in build/bench and build/bench-win64),
# runs the three contenders interleaved, keeps the raw lines and the summary
# under bench/results/<time>/, draws the plot and writes the table into
# docs/performance.md.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sizes=${1:-${BENCH_SIZES:-1000 10000 100000}}
reps=${2:-${BENCH_REPS:-3}}
display=${BENCH_DISPLAY:-:84}
who=${BENCH_WHO:-program floor peer}
before_rev=${BENCH_BEFORE:-}
latency_ms=${BENCH_LATENCY_MS:-}
latency_on=${BENCH_LATENCY_ON:-}
read -r -a before_revs <<<"$before_rev"
if [ ${#before_revs[@]} -eq 1 ]; then
  who="$who before"
else
  for r in "${before_revs[@]}"; do who="$who before-$r"; done
fi
custom=${BENCH_WHO:-}${before_rev}${latency_ms}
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
before=$root/build/bench-before-win64
for r in "${before_revs[@]}"; do
  if [ ${#before_revs[@]} -eq 1 ]; then dest=$before/bin; else dest=$before/$r/bin; fi
  # Built once a revision: a commit's program does not change.
  full=$(git -C "$root" rev-parse "$r^{commit}")
  if [ -f "$dest/Ferrowind.exe" ] && [ "$(cat "$dest/commit" 2>/dev/null)" = "$full" ]; then continue; fi
  log "building the program as of $r"
  # Its own checkout, built where the tree's own build would be (the same
  # relative paths, so the compiler cache serves what has not changed).
  src=$root/build/bench-before-src
  git -C "$root" worktree remove --force "$src" >/dev/null 2>&1 || rm -rf "$src"
  git -C "$root" worktree add --detach "$src" "$r" >/dev/null
  cmake -S "$src" -B "$src/build/bench-win64" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchain-mingw-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$src/build/bench-win64" -j2 --target Ferrowind >/dev/null
  mkdir -p "$dest"
  cp "$src/build/bench-win64/bin/Ferrowind.exe" "$dest/"
  echo "$full" >"$dest/commit"
  git -C "$root" worktree remove --force "$src"
done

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
# Xvfb runs no window manager, and Wine waits up to 2 s for one to confirm
# every top-level window it hides (each message box a run answers). Windows
# has no such wait: the bench's windows are left unmanaged.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1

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

# Windows paths on drive Z:, which Wine maps to the root folder: made here,
# not by a `winepath -w` round trip that can come back empty.
[ "$(readlink "$prefix/dosdevices/z:")" = / ] || { log "drive Z: of $prefix is not the root folder"; exit 1; }
w() { local p; p=$(realpath -m "$1"); printf 'Z:%s' "${p//\//\\}"; }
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
  if [ -n "$latency_ms" ]; then
    wine 'C:\standin\standin-setup.exe' --latency "$latency_ms" ${latency_on:+--latency-on "$latency_on"}
  fi
  read -r -a order <<<"$who"
  for rep in $(seq "$reps"); do
    for c in "${order[@]}"; do
      rm -f "$journal"
      case $c in
        program) args=(program "$(w "$win/bin/Ferrowind.exe")") ;;
        before) args=(program "$(w "$before/bin/Ferrowind.exe")") ;;
        before-*) args=(program "$(w "$before/${c#before-}/bin/Ferrowind.exe")") ;;
        floor) args=(floor "$(w "$win/bin/bench_floor.exe")" 'C:\bench\floor.log') ;;
        peer) args=(peer 'C:\bench\logout-all.vbs' 'C:\bench\peer.log') ;;
      esac
      line=$(timeout 1800 wine "$driver" "${args[@]}" </dev/null 2>"$out/stderr.txt" | tr -d '\r') ||
        { log "$c at $size failed: $(cat "$out/stderr.txt")"; exit 1; }
      echo "size=$size rep=$rep who=$c $line" | tee -a "$out/raw.txt" >&2
    done
    order=("${order[@]:1}" "${order[0]}")  # rotate, so no contender always goes first
  done
done
rm -f "$out/stderr.txt"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$out/machine.txt"

if [ -n "$custom" ]; then
  {
    echo "contenders: $who${before_rev:+ (before: $before_rev)}${latency_ms:+; latency $latency_ms ms on ${latency_on:-every call}}"
    python3 "$root/bench/side_by_side.py" "$out/raw.txt" "$latency_ms"
  } | tee "$out/side-by-side.txt"
  log "results in $out"
  exit 0
fi

python3 "$root/bench/summarize.py" "$out"
gnuplot -e "datafile='$out/per-subscriber.dat'; outfile='$out/per-subscriber.png'" "$root/bench/per-subscriber.gp"
cp "$out/per-subscriber.png" "$root/docs/performance-per-subscriber.png"
python3 "$root/bench/summarize.py" "$out" --into "$root/docs/performance.md"
log "results in $out"
