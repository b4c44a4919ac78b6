#!/usr/bin/env bash
# Installs what building, testing and the demo need on Debian 12, skipping
# what is already there; the package lists are refreshed before installing.
# Installing needs root: without it the script names what is missing and
# stops. Never installs wine32: 32-bit code cannot run on these hosts, and
# wine32 would break wine for 64-bit programs.
set -euo pipefail
packages=(
  cmake make g++ googletest libgtest-dev libgmock-dev nlohmann-json3-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine wine64 xvfb xauth imagemagick file util-linux
  clang libclang-rt-14-dev  # libFuzzer and the sanitizers' runtimes for the fuzz targets
  wixl msitools  # the Windows Installer packages: wixl builds them, msiinfo reads them
  python3  # the include-floors check and the case-folding table's generator
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps.sh: these packages are missing and installing them needs root:" >&2
  echo "  ${missing[*]}" >&2
  echo "Run this script again as root (or: sudo $0)." >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
