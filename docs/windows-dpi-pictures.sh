#!/bin/sh
# Takes docs/windows-main-125.png and docs/windows-main-150.png: songhuo.exe
# under Wine on a virtual screen of 1920×1080 set to 120 and to 144 DPI
# (125 % and 150 %), the main window after the login and one delivery
# (东街饭店, 10), typed by keyboard alone as the operator types it, Chinese
# committed as an input method commits it (songhuo_ime_commit.exe). No
# window manager runs, so the pictures show the client area without frames,
# as the other Windows pictures do.
#   docs/windows-dpi-pictures.sh BUILD_DIR   (a Windows build, e.g. build-windows-test)
# Needs wine, xvfb-run, xdotool and imagemagick.
set -eu
build=$(realpath "$1")
exe=$build/src/win32/songhuo.exe ime=$build/tests/win32/songhuo_ime_commit.exe
[ -f "$exe" ] && [ -f "$ime" ] || { echo "Build songhuo and songhuo_ime_commit in $build first" >&2; exit 1; }
docs=$(cd "$(dirname "$0")" && pwd)
fixtures=$docs/../tests/fixtures
work=$(mktemp -d)
# set -e holds within the trap too: a wineserver -k that finds no server
# left (each run waits for its own) must neither end the cleaning early
# nor become the script's status, which stays that of the work.
trap 'status=$?; wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; rm -rf "$work"; exit $status' EXIT
export WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8

cat > "$work/take.sh" <<'INNER'
#!/bin/sh
# take.sh EXE IME DATA PICTURE
set -eu
exe=$1 ime=$2 data=$3 picture=$4
window() {
    for _ in $(seq 120); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.5
    done
    echo "no window $1" >&2
    exit 1
}
wine "$exe" --data-dir "Z:$(echo "$data" | tr / '\\')" &
program=$!
login=$(window 请输入管理密码)
xdotool windowfocus --sync "$login"
sleep 1
# The password box has the focus; Tab leads to the button, the space bar presses it.
xdotool type --delay 100 8888
xdotool key --delay 100 Tab space
main=$(window 送货明细)
xdotool windowfocus --sync "$main"
sleep 3
wine "$ime" 东街饭店
xdotool key Return
sleep 1
xdotool type --delay 100 10
xdotool key Return
for _ in $(seq 40); do
    [ -f "$data/东街饭店.ini" ] && break
    sleep 0.5
done
[ -f "$data/东街饭店.ini" ] || { echo "the delivery was not recorded" >&2; exit 1; }
sleep 2
import -window "$main" "$picture"
xdotool windowfocus --sync "$main" key alt+F4
wait "$program"
INNER

for scale in 125:120 150:144; do
    percent=${scale%:*} dpi=${scale#*:}
    export WINEPREFIX="$work/prefix-$dpi"
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wineserver -w
    data=$work/data-$dpi
    mkdir -p "$data"
    cp "$fixtures/end-to-end/vip.ini" "$data/"
    xvfb-run -a -s "-screen 0 1920x1080x24" sh "$work/take.sh" "$exe" "$ime" "$data" "$docs/windows-main-$percent.png"
    wineserver -w
    echo "$docs/windows-main-$percent.png: $(identify -format '%wx%h' "$docs/windows-main-$percent.png")"
done
