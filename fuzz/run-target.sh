#!/usr/bin/env bash
# Runs one fuzz target for a bounded time: run-target.sh BINARY NAME SOURCE_DIR BUILD_DIR SECONDS.
# FERROWIND_FUZZ_SECONDS in the environment overrides SECONDS. New inputs go
# to BUILD_DIR/fuzz-work/NAME, a crash's input to BUILD_DIR/fuzz-artifacts/NAME/;
# the repository's corpus is only read. Exits non-zero on a crash or a broken property.
set -euo pipefail
binary=$1 name=$2 src=$3 build=$4
seconds=${FERROWIND_FUZZ_SECONDS:-$5}
work="$build/fuzz-work/$name" artifacts="$build/fuzz-artifacts/$name"
mkdir -p "$work" "$artifacts"
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536
         -print_final_stats=1 -artifact_prefix="$artifacts/")
[ -f "$src/dict/$name.dict" ] && options+=(-dict="$src/dict/$name.dict")
# The sanitizers' own reports end the run as a crash does.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
extra=()
[ -d "$src/regressions/$name" ] && extra+=("$src/regressions/$name")
exec "$binary" "${options[@]}" "$work" "$src/corpus/$name" "${extra[@]}"
