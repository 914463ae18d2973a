#!/bin/sh
# The Windows installer, run under Wine as a user runs it, in a Wine prefix
# of its own made afresh (a machine that never had the program):
#   - the silent install (/S) puts songhuo.exe into Program Files and the
#     Start-menu entry 送货明细 beside the other programs;
#   - the installed program keeps its data in %LOCALAPPDATA%\songhuo, not
#     beside itself: it sets the password there (--set-password, the one
#     thing it does without a window), and the data of a day's deliveries
#     is put beside that file to stand for years of business;
#   - the silent uninstall removes the program, its folder, the shortcut
#     and the entry among the installed programs, and leaves every data
#     file as it was, byte for byte.
#   windows_installer_test.sh BUILD_DIR VERSION FIXTURES_DIR
# The installer is the one the test windows_packages has just made there.
# Skipped (77) without Wine or makensis.
set -eu
build=$1 version=$2 fixtures=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in wine wineboot wineserver winepath makensis; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: needs $tool (Debian: wine, wine64, nsis)"; exit 77; }
done
setup=$build/songhuo-$version-windows-x64-setup.exe
[ -f "$setup" ] || fail "no $setup (made by the test windows_packages)"
file "$setup" | grep -q 'PE32+ executable.*x86-64' || fail "$setup is no 64-bit Windows program: $(file "$setup")"

WINEPREFIX=$build/wineprefix-installer WINEDEBUG=-all
export WINEPREFIX WINEDEBUG
rm -rf "$WINEPREFIX"
wineboot -i >/dev/null 2>&1 || fail "wineboot could not make $WINEPREFIX"
wineserver -w
# A Windows folder by its variable, as a Linux path.
folder_of() {
    windows=$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r' | tail -n 1)
    winepath -u "$windows" 2>/dev/null
}
program_files=$(folder_of ProgramFiles) local_app_data=$(folder_of LOCALAPPDATA)
all_menu=$(folder_of ProgramData)/Microsoft/Windows/Start\ Menu/Programs
user_menu=$(folder_of APPDATA)/Microsoft/Windows/Start\ Menu/Programs
installed=$program_files/songhuo data=$local_app_data/songhuo
[ -d "$program_files" ] && [ -d "$local_app_data" ] || fail "Wine's folders: '$program_files', '$local_app_data'"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\songhuo'

wine "$setup" /S || fail "the installer ended with $?"
wineserver -w
for f in songhuo.exe Uninstall.exe 使用说明.txt; do
    [ -f "$installed/$f" ] || fail "$f is not in $installed: $(ls "$installed" 2>&1)"
done
cmp -s "$installed/使用说明.txt" "$(dirname "$0")/../../dist/windows/使用说明.txt" || fail "使用说明.txt is not the one shipped"
shortcut=""
for menu in "$all_menu" "$user_menu"; do
    [ -f "$menu/送货明细.lnk" ] && shortcut=$menu/送货明细.lnk
done
[ -n "$shortcut" ] || fail "no 送货明细.lnk in $all_menu nor in $user_menu"
# The shortcut starts the installed program (its path inside, in the
# system's code page).
grep -a -q -F 'C:\Program Files\songhuo\songhuo.exe' "$shortcut" ||
    fail "$shortcut does not lead to songhuo.exe in Program Files"
wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 ||
    fail "the program is not among the installed programs (64-bit registry: $uninstall_key)"

# The installed program's data folder: %LOCALAPPDATA%\songhuo, made by the
# program itself.
[ ! -e "$data" ] || fail "$data is there before the program ever ran"
out=$(printf '装货123\n装货123\n' | wine "C:\\Program Files\\songhuo\\songhuo.exe" --set-password 2>&1) ||
    fail "songhuo.exe --set-password ended with $?: $out"
wineserver -w
[ -f "$data/vip.ini" ] || fail "no vip.ini in $data; the program said: $out"
grep -q '^\[999999\]' "$data/vip.ini" || fail "vip.ini holds no administrator's section: $(cat "$data/vip.ini")"
extra=$(ls -A "$installed" | grep -v -x -e songhuo.exe -e Uninstall.exe -e 使用说明.txt || true)
[ -z "$extra" ] || fail "the installed program wrote beside itself: $extra"
# Years of business, as a day's deliveries and a month's log (Chinese names
# in a folder of their own).
cp -R "$fixtures/end-to-end/two-customers/." "$data/"
before=$(cd "$data" && find . -type f | LC_ALL=C sort | xargs -d '\n' sha256sum)
[ "$(printf '%s\n' "$before" | wc -l)" -ge 5 ] || fail "too few data files: $before"

# NSIS's uninstaller copies itself to the temporary folder, starts the copy
# and returns at once: its work is done when the program file is gone.
wine "$installed/Uninstall.exe" /S || fail "the uninstaller ended with $?"
waited=0
while [ -e "$installed/songhuo.exe" ]; do
    [ "$waited" -lt 120 ] || fail "songhuo.exe is still in $installed after 60 s"
    sleep 0.5
    waited=$((waited + 1))
done
wineserver -w
[ ! -e "$installed" ] || fail "$installed is left: $(ls -A "$installed")"
[ ! -e "$all_menu/送货明细.lnk" ] && [ ! -e "$user_menu/送货明细.lnk" ] || fail "the shortcut 送货明细.lnk is left"
[ ! -e "$all_menu/送货明细" ] && [ ! -e "$user_menu/送货明细" ] || fail "the Start-menu folder 送货明细 is left"
if wine reg query "$uninstall_key" >/dev/null 2>&1; then fail "the entry $uninstall_key is left"; fi
after=$(cd "$data" && find . -type f | LC_ALL=C sort | xargs -d '\n' sha256sum)
[ "$after" = "$before" ] || fail "the data changed in the uninstall; before:
$before
after:
$after"
echo "installed into $installed, the shortcut $shortcut; uninstalled, $(printf '%s\n' "$after" | wc -l) data files kept"
