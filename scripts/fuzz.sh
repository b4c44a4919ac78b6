#!/usr/bin/env bash
# The longer fuzzing run: builds the fuzz targets (clang, libFuzzer, ASan +
# UBSan) and runs each for SECONDS (default 600) in turn, one after another.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 3600 fixture_reader
# What a run finds stays in build/fuzz/fuzz/fuzz-work/<target>; a crash's input
# is in build/fuzz/fuzz/fuzz-artifacts/<target>/. Copy a crash's input to
# fuzz/regressions/<target>/ once it is fixed: the native tests replay it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=${1:-600}
shift || true
"$root/scripts/install-deps.sh"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
filter=()
if [ $# -gt 0 ]; then
  filter=(-R "^fuzz\\.($(IFS='|'; echo "$*"))\$")
fi
FERROWIND_FUZZ_SECONDS=$seconds ctest --preset fuzz --timeout $((seconds + 300)) "${filter[@]}"
