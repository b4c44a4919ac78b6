#!/usr/bin/env bash
# Prepares a Wine prefix in which Ferrowind finds the stand-in Mervane server
# the way it finds the real one: by registry values and COM alone.
#   standin-prefix.sh PREFIX FIXTURE JOURNAL [BUILD_DIR]
# Makes PREFIX if needed, copies MervaneStandIn.dll and standin-setup.exe from
# BUILD_DIR/bin (default: build/win64) to C:\standin in the prefix, registers
# the DLL (regsvr32) and runs standin-setup with the fixture and journal, which
# writes the fixture's registry values and points the server at both files.
# Run it again to load another fixture (the next client process loads it).
# A running client is switched to a next state of the fixture with
#   WINEPREFIX=PREFIX wine 'C:\standin\standin-setup.exe' --state NAME
# Details: docs/standin-com.md.
set -euo pipefail
usage="usage: standin-prefix.sh PREFIX FIXTURE JOURNAL [BUILD_DIR]"
prefix=${1:?$usage}
fixture=${2:?$usage}
journal=${3:?$usage}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${4:-$root/build/win64}

prefix=$(realpath -m "$prefix")
fixture=$(realpath -m "$fixture")
journal=$(realpath -m "$journal")
bin=$(realpath -m "$build")/bin
for f in MervaneStandIn.dll standin-setup.exe; do
  [ -f "$bin/$f" ] || { echo "standin-prefix.sh: $bin/$f is missing (build the Windows targets first)" >&2; exit 1; }
done
[ -f "$fixture" ] || { echo "standin-prefix.sh: no fixture $fixture" >&2; exit 1; }
mkdir -p "$(dirname "$journal")"

export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all} WINEARCH=win64
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=;mshtml=}
"$root/scripts/wine-prefix.sh" ensure "$prefix"

# Copied under a temporary name and renamed, so a client that still has the
# old DLL mapped keeps a whole file.
dest=$prefix/drive_c/standin
mkdir -p "$dest"
for f in MervaneStandIn.dll standin-setup.exe; do
  cp "$bin/$f" "$dest/.$f.new"
  mv -f "$dest/.$f.new" "$dest/$f"
done

wine regsvr32 /s 'C:\standin\MervaneStandIn.dll' ||
  { echo "standin-prefix.sh: regsvr32 could not register the stand-in" >&2; exit 1; }
wine 'C:\standin\standin-setup.exe' --fixture "$(winepath -w "$fixture")" --journal "$(winepath -w "$journal")" ||
  { echo "standin-prefix.sh: standin-setup failed" >&2; exit 1; }
echo "stand-in ready in $prefix (fixture $fixture, journal $journal)"
