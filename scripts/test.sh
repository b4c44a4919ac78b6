#!/usr/bin/env bash
# Runs every test: the portable core natively under ASan/UBSan, the Windows
# side under Wine (x86_64 build), and builds the shipped i686 program with
# warnings as errors. Exits non-zero on any failure.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh" || exit 1
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY  # the Wine tests talk to 127.0.0.1
export WINEDEBUG=-all

status=0
step() { echo; echo "==== $*"; }

step "include floors of src/"
python3 scripts/check-floors.py || status=1

mkdir -p build
for preset in native win64 win32; do
  step "configure and build: $preset"
  cmake --preset "$preset" >"build/$preset-build.log" 2>&1 || { cat "build/$preset-build.log"; exit 1; }
  if ! cmake --build --preset "$preset" >>"build/$preset-build.log" 2>&1; then
    grep -E 'error|Error' "build/$preset-build.log" | head -40
    echo "build of $preset failed (full log: build/$preset-build.log)"
    exit 1
  fi

done
file build/win32/bin/Ferrowind.exe

step "installer packages (both builds)"
# The Wine tests install the 64-bit one.
scripts/package.sh --no-build >build/package.log 2>&1 || { cat build/package.log; status=1; }

step "native tests (ASan + UBSan)"
ctest --preset native --output-on-failure -j2 || status=1

step "fuzz targets (libFuzzer, ASan + UBSan), ${FERROWIND_FUZZ_SECONDS:-30} s each"
if cmake --preset fuzz >build/fuzz-build.log 2>&1 && cmake --build --preset fuzz >>build/fuzz-build.log 2>&1; then
  ctest --preset fuzz || status=1
else
  grep -E 'error|Error' build/fuzz-build.log | head -40
  echo "build of the fuzz targets failed (full log: build/fuzz-build.log)"
  status=1
fi

step "Windows tests under Wine (x86_64)"
# The wine_env test fixture starts Xvfb and the persistent wineserver too;
# starting them first also makes ctest's test discovery under Wine fast.
display=$(sed -n 's/^FERROWIND_TEST_DISPLAY:STRING=//p' build/win64/CMakeCache.txt)
scripts/wine-env.sh start "$root/build/win64/wineprefix" "${display:-:97}"
ctest --preset win64 --output-on-failure || status=1
scripts/wine-env.sh stop "$root/build/win64/wineprefix" "${display:-:97}"

echo
if [ $status -eq 0 ]; then echo "ALL TESTS PASSED"; else echo "SOME TESTS FAILED"; fi
exit $status
