#!/bin/sh
# Takes docs/windows-statement.png, docs/windows-chart.png and
# docs/windows-receivables.png again: the Win32 window suite shows the three
# windows with the worked example, priced and paid (its disabled test
# ShownForPictures) under Wine on a virtual screen, and their frames are cut
# from a picture of the screen. Wine runs unmanaged, drawing its own frames,
# as no window manager runs there.
#   docs/windows-report-pictures.sh build-windows/tests/win32/songhuo_win32_tests.exe
# Needs wine, xvfb-run and imagemagick.
set -eu
tests=$(realpath "$1")
docs=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# set -e holds within the trap too: a wineserver -k that finds no server
# left (each run waits for its own) must neither end the cleaning early
# nor become the script's status, which stays that of the work.
trap 'status=$?; wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; rm -rf "$work"; exit $status' EXIT
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wineserver -w
cd "$work"
cat > take.sh <<'INNER'
#!/bin/sh
wine "$1" --gtest_also_run_disabled_tests --gtest_filter='*ShownForPictures' > frames.txt 2>&1 &
sleep 12
import -window root screen.png
wait
INNER
xvfb-run -a -s "-screen 0 1920x1280x24" sh take.sh "$tests"
frames=$(grep -E '^[0-9]+x[0-9]+\+[0-9]+\+[0-9]+' frames.txt | tr -d '\r')
convert screen.png -crop "$(echo "$frames" | sed -n 1p)" +repage "$docs/windows-statement.png"
convert screen.png -crop "$(echo "$frames" | sed -n 2p)" +repage "$docs/windows-chart.png"
convert screen.png -crop "$(echo "$frames" | sed -n 3p)" +repage "$docs/windows-receivables.png"
echo "$docs/windows-statement.png $docs/windows-chart.png $docs/windows-receivables.png"
