#!/usr/bin/env bash
# The installer packages as an administrator meets them. Both packages are
# read as files; the 64-bit one is then installed silently into a Wine prefix
# of the test's own (a copy of the build's template prefix, with its own
# wineserver), its program started against the stand-in and driven through
# the About window's languages, installed again, replaced by a newer build,
# refused an older one, and removed; around it all lies an administrator's
# c:\Ferrowind.log that must come through byte for byte.
#   package-test.sh BUILD_DIR PACKAGE_DIR VERSION
# BUILD_DIR is the win64 build (template prefix, stand-in, UI driver, the
# program to compare with); PACKAGE_DIR holds what scripts/package.sh made
# from the release builds; VERSION is the one CMake builds into the program.
set -uo pipefail
build=$(realpath "${1:?usage: package-test.sh BUILD_DIR PACKAGE_DIR VERSION}")
packages=$(realpath -m "${2:?}")
version=${3:?}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
work=$build/tests/wine/package
win32_bin=$root/build/win32/bin

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() {  # WHAT ACTUAL EXPECTED
  [ "$2" == "$3" ] || fail "$1: got \"$2\", expected \"$3\""
}
section() { echo "---- $*"; }
# Ends the test prefix's wineserver (and every program in the prefix) once started.
wine_started=
stop_wine() { [ -z "$wine_started" ] || { wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1; }; }
# The prefix (700 MB) is kept only when a check failed, to look into.
finish() {
  stop_wine
  echo
  if [ "$failures" -eq 0 ]; then rm -rf "$work/prefix"; echo "package tests passed"; exit 0; fi
  echo "$failures failed checks (the prefix is kept in $work/prefix)"; exit 1
}

x64_msi=$packages/Ferrowind-$version-x64.msi
x86_msi=$packages/Ferrowind-$version-x86.msi
for f in "$x64_msi" "$x86_msi"; do
  [ -f "$f" ] || { echo "FAIL: $f is missing: scripts/package.sh makes it (scripts/test.sh runs it)"; exit 1; }
done

# What every package installs into the program's folder; the console program
# whenever the build made one.
expected=(Ferrowind.exe Ferrowind_DEU.dll Ferrowind_ESN.dll Ferrowind_FRA.dll Ferrowind_JPN.dll Ferrowind.htm
          Ferrowind_DEU.htm Ferrowind_ESN.htm Ferrowind_FRA.htm Ferrowind_JPN.htm
          README.txt)
[ -f "$build/bin/FerrowindCmd.exe" ] && expected+=(FerrowindCmd.exe)
sorted() { printf '%s\n' "$@" | sort; }

# One column of a package table, by the column's name (msiinfo export writes
# a header line of names, one of types and one naming the table, and a table's
# streams into a folder of the table's name: in the work folder).
column() {  # MSI TABLE COLUMN
  (cd "$work" && msiinfo export "$1" "$2") | tr -d '\r' | awk -F'\t' -v want="$3" '
    NR == 1 { for (i = 1; i <= NF; i++) if ($i == want) c = i; next }
    NR > 3 && c { print $c }'
}
property() {  # MSI NAME
  msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v want="$2" '$1 == want { print $2 }'
}

rm -rf "$work"
mkdir -p "$work"

section "both packages, read as files"
for msi in "$x64_msi" "$x86_msi"; do
  (cd "$(dirname "$msi")" && sha256sum --quiet -c "$(basename "$msi").sha256") ||
    fail "$(basename "$msi"): its .sha256 file does not match"
  expect_eq "$(basename "$msi") files" "$(column "$msi" File FileName | sort)" "$(sorted "${expected[@]}")"
  expect_eq "$(basename "$msi") ProductName" "$(property "$msi" ProductName)" "Ferrowind"
  expect_eq "$(basename "$msi") Manufacturer" "$(property "$msi" Manufacturer)" "Halvard Systems, Inc."
  expect_eq "$(basename "$msi") ProductVersion" "$(property "$msi" ProductVersion)" "$version"
  expect_eq "$(basename "$msi") ARPPRODUCTICON" "$(property "$msi" ARPPRODUCTICON)" "$(column "$msi" Icon Name)"
  expect_eq "$(basename "$msi") shortcut" "$(column "$msi" Shortcut Directory_) $(column "$msi" Shortcut Target)" \
    "ProgramMenuFolder [INSTALLDIR]Ferrowind.exe"
done
[ "$(property "$x86_msi" UpgradeCode)" != "$(property "$x64_msi" UpgradeCode)" ] ||
  fail "the two packages share an UpgradeCode: one would replace the other"

# Each package's programs, as packaged, against its architecture and build.
# Case: package, program folder, Template platform, PE machine, build folder.
while IFS="|" read -r msi folder platform machine bin; do
  name=$(basename "$msi")
  expect_eq "$name program folder" \
    "$(msiinfo export "$msi" Directory | tr -d '\r' | awk -F'\t' '$1 == "INSTALLDIR" { print $2 "\\" $3 }')" \
    "$folder\\Ferrowind"
  msiinfo suminfo "$msi" | grep -qx "Template: $platform;1033" || fail "$name is not a package for $platform"
  out=$work/extract-${name%.msi}
  mkdir -p "$out"
  (cd "$out" && msiextract "$msi" >/dev/null) || fail "msiextract could not read $name"
  for exe in Ferrowind.exe FerrowindCmd.exe; do
    packaged=$(find "$out" -name "$exe" -type f | head -1)
    [ -n "$packaged" ] || { [ "$exe" = Ferrowind.exe ] && fail "$name holds no $exe"; continue; }
    file -b "$packaged" | grep -q "$machine" || fail "$name: $exe is not $machine: $(file -b "$packaged")"
    cmp -s "$packaged" "$bin/$exe" || fail "$name: $exe differs from $bin/$exe"
  done
done <<CASES
$x64_msi|ProgramFiles64Folder|x64|x86-64|$build/bin
$x86_msi|ProgramFilesFolder|Intel|Intel 80386|$win32_bin
CASES

# ---------------------------------------------------------------- under Wine
prefix=$work/prefix
template=$build/wine-template
[ -f "$template/system.reg" ] || "$root/scripts/wine-prefix.sh" ensure "$build/wineprefix" || exit 1
cp -a "$template" "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64
# No Linux menu entries for the Start menu shortcut.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
trap stop_wine EXIT
wine_started=1
wineserver -p </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1

drive_c=$prefix/drive_c
installed=$drive_c/Program\ Files/Ferrowind
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
log=$drive_c/Ferrowind.log
w() { winepath -w "$1" 2>/dev/null; }

# The administrator's record: lines of earlier runs, a problem line, bytes
# beyond ASCII and no line end at its end.
printf 'Ferrowind Utility version  3. 0. 18\r\n     jsmith: logged out\r\n(error) 4101: \xe9chec\r\nlast' >"$log"
cp "$log" "$work/Ferrowind.log.before"
expect_log_kept() {
  if [ ! -f "$log" ]; then fail "c:\\Ferrowind.log is gone after $1"
  else cmp -s "$log" "$work/Ferrowind.log.before" || fail "c:\\Ferrowind.log changed after $1"; fi
}

msiexec() {  # ACTION MSI NAME: runs msiexec ACTION MSI /qn with a log; its exit code
  wine msiexec "$1" "$(w "$2")" /qn /l*v "$(w "$work/$3.log")" </dev/null >/dev/null 2>&1
  echo $?
}
registered() {  # PRODUCT_CODE VALUE: a value of the product's "Programs and Features" entry
  wine reg query "$uninstall_key\\$1" /v "$2" </dev/null 2>/dev/null | tr -d '\r' |
    awk -v want="$2" '$1 == want { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}
event_key='HKLM\System\CurrentControlSet\Services\EventLog\Application\Ferrowind'
event_source() {  # VALUE: a value of the event source "Ferrowind" in the Application log
  wine reg query "$event_key" /v "$1" </dev/null 2>/dev/null | tr -d '\r' |
    awk -v want="$1" '$1 == want { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}
# How many "Programs and Features" entries are Ferrowind's.
entries() {
  wine reg query "$uninstall_key" /s </dev/null 2>/dev/null | tr -d '\r' |
    awk '$1 == "DisplayName" && $3 == "Ferrowind" && NF == 3' | wc -l
}
# Every file under the program's folder with its size, time and sum: what
# "changes nothing" is measured by.
snapshot() {
  [ -d "$installed" ] || return 0
  (cd "$installed" && find . -type f -printf '%P %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort)
}
# Files in the program's folder as installed (with names sorted).
files() { [ -d "$installed" ] && (cd "$installed" && find . -mindepth 1 -printf '%P\n' | sort); }

code=$(property "$x64_msi" ProductCode)

section "msiexec /i Ferrowind-$version-x64.msi /qn"
expect_eq "exit code" "$(msiexec /i "$x64_msi" install)" 0
expect_eq "installed files" "$(files)" "$(sorted "${expected[@]}")"
for f in "${expected[@]}"; do
  case $f in
  README.txt) cmp -s "$installed/$f" <(sed 's/\r*$/\r/' "$root/README.md") || fail "README.txt is not the README" ;;
  *) [ ! -f "$installed/$f" ] || cmp -s "$installed/$f" "$build/bin/$f" || fail "installed $f differs from $build/bin/$f" ;;
  esac
done
# Where this installer put the Start menu's programs (Wine takes the user's
# folder even for a per-machine package; Windows the all-users one).
programs=$(tr -d '\r' <"$work/install.log" | sed -n 's/^Property(S): ProgramMenuFolder = //p' | head -1)
shortcut=$(winepath -u "${programs:-C:\\missing\\}Ferrowind.lnk" 2>/dev/null)
[ -f "$shortcut" ] || fail "no Start menu shortcut at ${programs}Ferrowind.lnk"
grep -aq 'C:\\Program Files\\Ferrowind\\Ferrowind.exe' "$shortcut" 2>/dev/null ||
  fail "the shortcut does not start C:\\Program Files\\Ferrowind\\Ferrowind.exe"
expect_eq "Programs and Features: name" "$(registered "$code" DisplayName)" "Ferrowind"
expect_eq "Programs and Features: maker" "$(registered "$code" Publisher)" "Halvard Systems, Inc."
expect_eq "Programs and Features: version" "$(registered "$code" DisplayVersion)" "$version"
# The icon "Programs and Features" shows: the product's registered icon file.
icon=$(wine reg query 'HKLM\Software\Classes\Installer\Products' /s </dev/null 2>/dev/null | tr -d '\r' |
  awk '$1 == "ProductIcon" { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' | grep -F "$code")
[ -n "$icon" ] && cmp -s "$(winepath -u "$icon" 2>/dev/null)" "$root/res/Ferrowind.ico" ||
  fail "Programs and Features shows no Ferrowind icon (registered: \"$icon\")"
expect_eq "entries in Programs and Features" "$(entries)" 1
# The console program's events show their text in Event Viewer.
if [ -f "$installed/FerrowindCmd.exe" ]; then
  expect_eq "the event source's message file" "$(event_source EventMessageFile)" \
    'C:\Program Files\Ferrowind\FerrowindCmd.exe'
  expect_eq "the event source's types" "$(event_source TypesSupported)" 0x7
fi
expect_log_kept "installing"

section "the installed program against the stand-in: its four languages in the About window"
cat >"$work/fixture.json" <<'JSON'
{
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
               "integration1": "PBX Integration"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "a-cos", "displayName": "Alpha"}],
  "distributionLists": [{"alias": "sales", "displayName": "Sales Team", "members": ["jsmith"]}],
  "subscribers": [{"alias": "jsmith", "cos": "a-cos", "extension": "4101"}]
}
JSON
"$root/scripts/standin-prefix.sh" "$prefix" "$work/fixture.json" "$work/journal.jsonl" "$build" >/dev/null </dev/null ||
  fail "the stand-in could not be set up"
# Each language as the system names it in the popup menu, then the caption
# "Change Language" shows in that language, which the next step presses.
{
  echo "start \"C:\\Program Files\\Ferrowind\\Ferrowind.exe\""
  echo "timeout 120000"
  echo "attach"
  echo "timeout 30000"
  echo "menu Help About"
  echo "window Ferrowind"
  caption="Change Language"
  while IFS='|' read -r language next; do
    echo "press \"$caption\""
    echo "popup \"$language\""
    caption=$next
  done <<'LANGUAGES'
German|Sprache wechseln
French|Changer de langue
Spanish|Cambiar idioma
Japanese|言語の変更(C)
LANGUAGES
  echo "texts"
  echo "close"
  echo "main"
  echo "close"
  echo "wait-exit"
} >"$work/languages.txt"
(cd "$work" && wine "$build/bin/uidriver.exe" languages.txt </dev/null >languages.jsonl 2>/dev/null) ||
  fail "the installed program did not go through its languages: $(tail -1 "$work/languages.jsonl")"
grep -q '"言語の変更(C)"' "$work/languages.jsonl" || fail "the About window did not end in Japanese"
stop_wine  # nothing of the program left running for the steps below
wineserver -p </dev/null >/dev/null 2>&1
expect_log_kept "the program's start"

section "the same package installed again changes nothing"
before=$(snapshot)
result=$(msiexec /i "$x64_msi" again)
[ "$result" = 0 ] || [ "$result" = 1638 ] || fail "second install: exit code $result"
expect_eq "the program's folder after a second install" "$(snapshot)" "$before"
expect_eq "entries in Programs and Features" "$(entries)" 1
expect_eq "Programs and Features: version" "$(registered "$code" DisplayVersion)" "$version"

section "a newer build replaces this one (major upgrade)"
IFS=. read -r major minor revision <<<"$version"
newer=$major.$minor.$((revision + 1))
"$root/scripts/package.sh" --no-build --arch x64 --version "$newer" --out "$work" >/dev/null ||
  fail "package.sh could not make a $newer package"
newer_msi=$work/Ferrowind-$newer-x64.msi
newer_code=$(property "$newer_msi" ProductCode)
[ "$newer_code" != "$code" ] || fail "the newer package has the same ProductCode"
expect_eq "exit code" "$(msiexec /i "$newer_msi" upgrade)" 0
expect_eq "Programs and Features: the newer version" "$(registered "$newer_code" DisplayVersion)" "$newer"
expect_eq "Programs and Features: the older version" "$(registered "$code" DisplayVersion)" ""
expect_eq "entries in Programs and Features" "$(entries)" 1
expect_eq "installed files" "$(files)" "$(sorted "${expected[@]}")"
[ -f "$shortcut" ] || fail "no Start menu shortcut after the upgrade"
expect_log_kept "the upgrade"

section "an older package is refused"
before=$(snapshot)
result=$(msiexec /i "$x64_msi" downgrade)
[ "$result" != 0 ] || fail "the older package installed over the newer one"
# The newer product found, and the launch condition that refuses on it with
# its message (Windows shows it, or logs it under /qn; Wine logs neither).
grep -aqF "WIX_DOWNGRADE_DETECTED = $newer_code" "$work/downgrade.log" ||
  fail "the older package did not see the newer product"
expect_eq "the refusal" "$(msiinfo export "$x64_msi" LaunchCondition | tr -d '\r' | sed -n 4p)" \
  "$(printf 'NOT WIX_DOWNGRADE_DETECTED\tA newer version of Ferrowind is already installed. Remove it first to install this older version.')"
expect_eq "the program's folder after the refusal" "$(snapshot)" "$before"
expect_eq "Programs and Features: still the newer version" "$(registered "$newer_code" DisplayVersion)" "$newer"

section "msiexec /x removes every installed file and nothing else"
# A file of the administrator's own in the program's folder (the start-up
# script) is not the package's to remove.
printf '@echo off\r\n' >"$installed/test.bat"
expect_eq "exit code" "$(msiexec /x "$newer_msi" remove)" 0
expect_eq "left in the program's folder" "$(files)" "test.bat"
[ ! -e "$shortcut" ] || fail "the Start menu shortcut is still there"
expect_eq "entries in Programs and Features" "$(entries)" 0
expect_eq "the event source's message file after removing" "$(event_source EventMessageFile)" ""
expect_log_kept "removing"

finish
