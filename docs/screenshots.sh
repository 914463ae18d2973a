#!/bin/sh
# Takes the two screenshots of the README: the login window, and the main
# window after login. Runs the program from app/ (./scripts/run builds it)
# in a fresh data folder on a virtual screen, with a window manager so that
# the windows have their frames.
#   Needs: xvfb xauth xdotool imagemagick openbox
#   docs/screenshots.sh   (from the project folder)
set -eu
cd "$(dirname "$0")/.."
[ -x app/songhuo ] || { echo "Build the program first: ./scripts/run" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp app/songhuo "$work/"
# The administrator password of this demonstration: 8888 ("密码" in GBK).
printf '[999999]\r\n\303\334\302\353=8888\r\n' > "$work/vip.ini"

cat > "$work/shoot.sh" <<'SHOT'
#!/bin/sh
set -eu
cd "$1"
openbox >/dev/null 2>&1 &
sleep 1
./songhuo >/dev/null 2>&1 &
program=$!
# The id of the window with this title, once it shows; fails after 10 s.
window() {
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 1
    done
    echo "no window $1" >&2
    kill "$program"
    return 1
}
login=$(window 请输入管理密码)
xdotool windowactivate --sync "$login" type --delay 100 8888
sleep 1
import -window "$login" -frame login.png
xdotool key Tab key space
main=$(window 送货明细)
sleep 2
import -window "$main" -frame main.png
kill "$program"
SHOT
chmod +x "$work/shoot.sh"
xvfb-run -a -s '-screen 0 1280x800x24' "$work/shoot.sh" "$work"
cp "$work/login.png" docs/login.png
cp "$work/main.png" docs/main.png
echo "docs/login.png and docs/main.png written."
