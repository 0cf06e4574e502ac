#!/usr/bin/env bash
# Proves the Windows installer under wine64 in a throw-away prefix:
#  1. a silent install (/S) puts every file of DIST_DIR, the icon, the
#     uninstaller, the Start-menu shortcut and the Uninstall registry entry in
#     place; the silent uninstaller removes all of them and the folder;
#  2. installed into a folder of one's choosing (/D=) that also holds a file of
#     the user's, the uninstaller removes only what it installed.
#
#   check-installer.sh INSTALLER.exe [DIST_DIR]
#
# With DIST_DIR, each installed file is compared with its original.
set -uo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -f "$1" ]; then
    echo "usage: $0 INSTALLER.exe [DIST_DIR]" >&2
    exit 2
fi
installer=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dist=${2:-}
[ -z "$dist" ] || dist=$(cd "$dist" && pwd)

# Debian's wine64 keeps its loader and wineserver outside PATH.
export PATH="$PATH:/usr/lib/wine"
for tool in wine64 wineserver; do
    command -v "$tool" >/dev/null || { echo "check-installer: $tool is missing" >&2; exit 1; }
done

WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# No window is needed for a silent run.
export DISPLAY=
winelog="$WINEPREFIX.log"
cleanup() {
    wineserver -k 2>/dev/null
    rm -rf "$WINEPREFIX" "$winelog"
}
trap cleanup EXIT

passed=0
failed=0
check() {
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok   $what"
    else
        failed=$((failed + 1))
        echo "FAIL $what"
    fi
}
# Runs a Windows program and waits for every process it started: the NSIS
# uninstaller copies itself to the temp folder and returns at once.
run() {
    wine64 "$@" >>"$winelog" 2>&1
    local status=$?
    wineserver -w
    return $status
}

uninst_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvarix'
registry_has() { wine64 reg query "$uninst_key" /v "$1" 2>/dev/null | tr -d '\r' | grep -qF "$2"; }
registry_gone() { ! wine64 reg query "$uninst_key" >/dev/null 2>&1; }
same_files() {
    local target=$1 f
    [ -n "$dist" ] || return 0
    while IFS= read -r -d '' f; do
        cmp -s "$dist/$f" "$target/$f" || { echo "     differs or missing: $f"; return 1; }
    done < <(cd "$dist" && find . -type f -print0)
}
none_left() {
    local target=$1 f
    [ -n "$dist" ] || return 0
    while IFS= read -r -d '' f; do
        [ ! -e "$target/$f" ] || { echo "     left behind: $f"; return 1; }
    done < <(cd "$dist" && find . -type f -print0)
}

run wineboot --init

drive_c="$WINEPREFIX/drive_c"
program="$drive_c/Program Files/Zelvarix"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Zelvarix.lnk"

echo "== silent install into the default folder"
check "installer /S exits with 0" run "$installer" /S
check "zelvarix.exe installed" test -f "$program/zelvarix.exe"
check "uninstaller installed" test -f "$program/uninstall.exe"
check "icon installed" test -s "$program/zelvarix.ico"
check "dist folder installed as it is" same_files "$program"
check "Start-menu shortcut made" test -f "$shortcut"
check "shortcut points at zelvarix.exe" grep -qa 'zelvarix.exe' "$shortcut"
check "registered for uninstall" registry_has UninstallString 'C:\Program Files\Zelvarix\uninstall.exe'
check "quiet uninstall registered" registry_has QuietUninstallString '/S'

echo "== silent uninstall"
check "uninstaller /S exits with 0" run "C:\\Program Files\\Zelvarix\\uninstall.exe" /S
check "installed files removed" none_left "$program"
check "program folder removed" test ! -e "$program"
check "shortcut removed" test ! -e "$shortcut"
check "uninstall entry removed" registry_gone

echo "== install into a chosen folder that holds a file of the user's"
mine="$drive_c/Tools/Zelvarix"
mkdir -p "$mine"
echo "notes" >"$mine/notes.txt"
check "installer /S /D= exits with 0" run "$installer" /S '/D=C:\Tools\Zelvarix'
check "zelvarix.exe installed in the chosen folder" test -f "$mine/zelvarix.exe"
check "install location registered" registry_has InstallLocation 'C:\Tools\Zelvarix'
check "uninstaller /S exits with 0" run 'C:\Tools\Zelvarix\uninstall.exe' /S
check "installed files removed" none_left "$mine"
check "uninstaller removed itself" test ! -e "$mine/uninstall.exe"
check "user's file kept" test -f "$mine/notes.txt"

if [ $failed -ne 0 ]; then
    echo "--- wine output"
    cat "$winelog"
fi
echo "check-installer: $passed passed, $failed failed"
[ $failed -eq 0 ]
