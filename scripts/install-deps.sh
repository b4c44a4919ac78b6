#!/usr/bin/env bash
# Installs what building and testing need on Debian 12 (as root), skipping
# what is already there. Never installs wine32: 32-bit code cannot run on
# these hosts, and wine32 would break wine for 64-bit programs.
set -euo pipefail
packages=(
  cmake make g++ googletest libgtest-dev libgmock-dev nlohmann-json3-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine wine64 xvfb xauth imagemagick file
  clang libclang-rt-14-dev  # libFuzzer and the sanitizers' runtimes for the fuzz targets
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
