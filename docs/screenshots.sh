#!/bin/sh
# Takes the README's four pictures from the real program: the login window,
# the main window after login, the main window after one delivery recorded
# by keyboard alone (the customer, Enter, the quantity, Enter), with the
# customer's ledger in the details box, and the list of customers that the
# customer box offers for the pinyin initials "dj". The program from app/
# (./scripts/run builds it) runs in a fresh data folder on a virtual screen,
# with a window manager so that the windows have their frames.
#   Needs: xvfb xauth xdotool imagemagick openbox
#   docs/screenshots.sh   (from the project folder)
set -eu
cd "$(dirname "$0")/.."
[ -x app/songhuo ] || { echo "Build the program first: ./scripts/run" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The data folder is the program's own folder: the program goes in with it.
cp app/songhuo "$work/"
# The administrator password of this demonstration: 8888 ("密码" in GBK).
printf '[999999]\r\n\303\334\302\353=8888\r\n' > "$work/vip.ini"
# A few customers that have a ledger already, for the list to offer.
for customer in 东街饭馆 大家乐 德记茶餐厅 西湖酒家; do
    printf '[总明细]\r\n总=20\r\n' | iconv -f UTF-8 -t GBK > "$work/$customer.ini"
done

cat > "$work/shoot.sh" <<'SHOT'
#!/bin/sh
set -eu
cd "$1"
openbox >/dev/null 2>&1 &
sleep 1
./songhuo >/dev/null 2>&1 &
program=$!
fail() {
    echo "$1" >&2
    kill "$program"
    exit 1
}
# The id of the window with this title, once it shows; fails after 10 s.
window() {
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 1
    done
    fail "no window $1"
}
login=$(window 请输入管理密码)
xdotool windowactivate --sync "$login" type --delay 100 8888
sleep 1
import -window "$login" -frame login.png
xdotool key Tab key space
main=$(window 送货明细)
sleep 2
import -window "$main" -frame main.png
# After the login the focus waits in the customer box.
xdotool windowactivate --sync "$main"
xdotool type --delay 150 东街饭店
xdotool key Return
sleep 1
xdotool type --delay 150 10
xdotool key Return
# The delivery is recorded once the customer's ledger is on disk.
for _ in 1 2 3 4 5 6 7 8 9 10; do
    [ -f 东街饭店.ini ] && break
    sleep 1
done
[ -f 东街饭店.ini ] || fail "the delivery was not recorded"
sleep 1
import -window "$main" -frame delivery.png
# The customer box offers the ledgers whose pinyin begins with "dj"; Down
# highlights the first.
xdotool type --delay 150 dj
sleep 1
xdotool key Down
sleep 1
import -window "$main" -frame completion.png
kill "$program"
SHOT
chmod +x "$work/shoot.sh"
xvfb-run -a -s '-screen 0 1280x800x24' "$work/shoot.sh" "$work"
echo "The ledger as recorded:"
iconv -f GBK -t UTF-8 "$work/东街饭店.ini"
cp "$work/login.png" "$work/main.png" "$work/delivery.png" "$work/completion.png" docs/
echo "docs/login.png, docs/main.png, docs/delivery.png and docs/completion.png written."
