#!/bin/sh
# Takes docs/import.png and docs/windows-import.png: 导入…'s preview of a
# sheet with a refused row among its rows, as each program shows it (the
# window case DISABLED_ThePreviewShownForThePicture). Qt's window on a
# virtual screen with a window manager drawing its frame; the Win32 window
# under Wine, which draws its own.
#   docs/import-pictures.sh build-test/tests/qt/songhuo_qt_tests \
#       build-windows-test/tests/win32/songhuo_win32_tests.exe
# Needs xvfb-run, openbox, wine and imagemagick.
set -eu
qt=$(realpath "$1")
win32=$(realpath "$2")
docs=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
cat > qt.sh <<'INNER'
#!/bin/sh
openbox >/dev/null 2>&1 &
sleep 1
SONGHUO_PICTURES="$2" QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "$1" --gtest_also_run_disabled_tests \
    --gtest_filter='*ThePreviewShownForThePicture'
INNER
xvfb-run -a -s "-screen 0 1280x800x24" sh qt.sh "$qt" "$work"
cp "$work/import.png" "$docs/import.png"

export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
pictures=$(winepath -w "$work")
# The windows' session must begin on the virtual screen: none may be left.
wineserver -w
SONGHUO_PICTURES="$pictures" xvfb-run -a -s "-screen 0 1280x800x24" \
    wine "$win32" --gtest_also_run_disabled_tests --gtest_filter='*ThePreviewShownForThePicture'
convert "$work/import.bmp" "$docs/windows-import.png"
echo "$docs/import.png $docs/windows-import.png"
