#!/bin/sh
# Takes the pictures of the form windows that the window cases show for
# the README, as each program shows them: 导入…'s preview of a sheet with a
# refused row among its rows (docs/import.png), 全部对账单… at work and done
# (docs/month-statements.png, docs/month-statements-done.png), the label
# of a customer in credit after a delivery (docs/credit.png), the owed
# label with the largest figure (docs/owed.png), 水票… and 回桶/押金… with
# the main window after a delivery of containers and tickets
# (docs/tickets.png, docs/containers.png, docs/containers-main.png), the
# receivables with the columns of what the customers hold and the preview
# of a delivery note with containers and tickets
# (docs/receivables-containers.png, docs/delivery-note-containers.png),
# 手机… with its QR code and two phones (docs/phones.png); the Windows
# program's as docs/windows-*.png, and the Windows program's delivery note
# on a system without a PDF printer
# (docs/windows-delivery-note-without-pdf.png). The cases are the disabled ones
# named *ShownForThePicture. Qt's windows on a virtual screen with a window
# manager drawing their frames; the Win32 windows under Wine, which draws
# its own. Names after the two programs take only those pictures
# (tickets containers: docs/tickets.png, docs/windows-tickets.png and the
# same of containers), leaving the others as they are.
#   docs/window-pictures.sh build-test/tests/qt/songhuo_qt_tests \
#       build-windows-test/tests/win32/songhuo_win32_tests.exe [NAME ...]
# Needs xvfb-run, openbox, wine and imagemagick.
set -eu
qt=$(realpath "$1")
win32=$(realpath "$2")
shift 2
docs=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# set -e holds within the trap too: a wineserver -k that finds no server
# left (each run waits for its own) must neither end the cleaning early
# nor become the script's status, which stays that of the work.
trap 'status=$?; wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; rm -rf "$work"; exit $status' EXIT
cd "$work"
pictures="import month-statements month-statements-done credit owed tickets containers containers-main
    receivables-containers delivery-note-containers phones"
windows_only="delivery-note-without-pdf"
if [ $# -gt 0 ]; then
    chosen=" $* "
    pick() { for p in "$@"; do case "$chosen" in *" $p "*) printf '%s ' "$p" ;; esac; done; }
    pictures=$(pick $pictures)
    windows_only=$(pick $windows_only)
fi
cat > qt.sh <<'INNER'
#!/bin/sh
openbox >/dev/null 2>&1 &
sleep 1
SONGHUO_PICTURES="$2" QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "$1" --gtest_also_run_disabled_tests \
    --gtest_filter='*ShownForThePicture'
INNER
xvfb-run -a -s "-screen 0 1280x800x24" sh qt.sh "$qt" "$work"
for p in $pictures; do cp "$work/$p.png" "$docs/$p.png"; done

export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
folder=$(winepath -w "$work")
# The windows' session must begin on the virtual screen: none may be left.
wineserver -w
SONGHUO_PICTURES="$folder" xvfb-run -a -s "-screen 0 1280x800x24" \
    wine "$win32" --gtest_also_run_disabled_tests --gtest_filter='*ShownForThePicture'
for p in $pictures $windows_only; do convert "$work/$p.bmp" "$docs/windows-$p.png"; done
for p in $pictures; do echo "$docs/$p.png $docs/windows-$p.png"; done
for p in $windows_only; do echo "$docs/windows-$p.png"; done
