#!/usr/bin/env bash
# Builds Ferrowind's Windows Installer packages from the release builds, with
# wixl (msitools), and a SHA-256 sum file beside each:
#   build/package/Ferrowind-<version>-x86.msi   from build/win32/bin (the shipped program)
#   build/package/Ferrowind-<version>-x64.msi   from build/win64/bin
#   package.sh [--no-build] [--arch x86|x64] [--version V] [--out DIR]
# --no-build packages what the builds hold now instead of building the presets
# first; --arch makes that one package only; --version stamps another version
# (the tests make a newer package with it); --out writes the packages to DIR.
# The version is the one CMake builds into the program, from the VERSION file.
# What the package holds is listed in packaging/Ferrowind.wxs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
usage="usage: package.sh [--no-build] [--arch x86|x64] [--version V] [--out DIR]"

# Per architecture: the preset it is built by, the PE machine its program must
# have, and the UpgradeCode. An UpgradeCode never changes: a later version
# finds and replaces the installed one by it. Each is the name-based (SHA-1)
# UUID of "urn:ferrowind:upgrade:<arch>" in the URL namespace, so it can be
# derived again; the two packages differ because they are two products
# installed into two folders, and each must replace only its own kind.
declare -A preset=([x86]=win32 [x64]=win64)
declare -A machine=([x86]="Intel 80386" [x64]="x86-64")
declare -A upgrade_code=([x86]=A7F0D279-5065-564E-96BE-F75933D75410
                         [x64]=1F4A9A4D-7D2F-5EAE-836D-0CFA86701F00)

build=1
arches=(x86 x64)
version=
out=$root/build/package
while [ $# -gt 0 ]; do
  case "$1" in
  --no-build) build= ;;
  --arch) arches=("${2:?$usage}"); shift ;;
  --version) version=${2:?$usage}; shift ;;
  --out) out=${2:?$usage}; shift ;;
  *) echo "$usage" >&2; exit 2 ;;
  esac
  shift
done
for arch in "${arches[@]}"; do
  [ -n "${preset[$arch]:-}" ] || { echo "package.sh: unknown architecture $arch (x86 or x64)" >&2; exit 2; }
done

if [ -z "$version" ]; then
  read -r version <"$root/VERSION" || true
fi
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  { echo "package.sh: version \"$version\" is not major.minor.build" >&2; exit 1; }
command -v wixl >/dev/null || { echo "package.sh: wixl is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

# The RFC 4122 name-based (SHA-1) UUID of NAME in namespace NS.
uuid5() {
  local ns=${1//-/} name=$2 h
  h=$({ printf "$(sed 's/../\\x&/g' <<<"$ns")"; printf '%s' "$name"; } | sha1sum | cut -c1-32)
  h=${h:0:12}5${h:13:3}$(printf %x $(((16#${h:16:1} & 3) | 8)))${h:17}
  echo "${h:0:8}-${h:8:4}-${h:12:4}-${h:16:4}-${h:20:12}" | tr a-f A-F
}
url_namespace=6ba7b811-9dad-11d1-80b4-00c04fd430c8

mkdir -p "$out"
out=$(cd "$out" && pwd)
wxs=$root/packaging/Ferrowind.wxs
for arch in "${arches[@]}"; do
  p=${preset[$arch]}
  if [ -n "$build" ]; then
    [ -f "$root/build/$p/CMakeCache.txt" ] || cmake --preset "$p" >/dev/null
    cmake --build --preset "$p" >/dev/null || { echo "package.sh: the $p build failed" >&2; exit 1; }
  fi
  bin=$root/build/$p/bin
  file -b "$bin/Ferrowind.exe" 2>/dev/null | grep -q "${machine[$arch]}" ||
    { echo "package.sh: $bin/Ferrowind.exe is missing or not a ${machine[$arch]} program (build the $p preset)" >&2; exit 1; }

  # The files the package source names, under the names they are installed
  # by; wixl finds them in the folder it runs in.
  stage=$out/stage-$arch
  rm -rf "$stage"
  mkdir -p "$stage"
  with_cmd=no
  for f in $(sed -n 's/.*<File .*Source="\([^"]*\)".*/\1/p' "$wxs"); do
    case $f in
    README.txt) sed 's/\r*$/\r/' "$root/README.md" >"$stage/$f" ;;  # Windows line ends, for Notepad
    FerrowindCmd.exe) if [ -f "$bin/$f" ]; then cp "$bin/$f" "$stage/"; with_cmd=yes; fi ;;  # once built
    *)
      [ -f "$bin/$f" ] || { echo "package.sh: $bin/$f is missing (build the $p preset)" >&2; exit 1; }
      cp "$bin/$f" "$stage/"
      ;;
    esac
  done
  cp "$root/res/Ferrowind.ico" "$stage/"

  msi=Ferrowind-$version-$arch.msi
  win64=no; [ "$arch" = x64 ] && win64=yes
  # One ProductCode per version and architecture, derived like the UpgradeCode,
  # so a rebuild of the same version is the same product.
  product_code=$(uuid5 "$url_namespace" "urn:ferrowind:product:$arch:$version")
  rm -f "$out/$msi" "$out/$msi.sha256"
  if ! (cd "$stage" && wixl -a "$arch" -D Arch="$arch" -D Win64="$win64" -D Version="$version" \
          -D ProductCode="$product_code" -D UpgradeCode="${upgrade_code[$arch]}" -D WithCmd="$with_cmd" \
          -o "$out/$msi" "$wxs") >"$stage.log" 2>&1; then
    cat "$stage.log" >&2
    echo "package.sh: wixl could not build $msi" >&2
    exit 1
  fi
  (cd "$out" && sha256sum "$msi" >"$msi.sha256")
  rm -rf "$stage" "$stage.log"
  echo "$out/$msi"
done
