#!/bin/sh
# Takes the README's pictures from the real program: the login window, the
# main window after login, the main window after one delivery recorded by
# keyboard alone (the customer, Enter, the quantity, Enter), with the
# customer's ledger in the details box, and the list of customers that the
# customer box offers for the pinyin initials "dj"; then, after two more
# deliveries, the statement of that customer and the chart of the month,
# opened with their buttons (the statement with money: a price file and
# payments are put in first), the receivables (应收款) and the payment
# window (收款…) after a payment; a message box (数量增加 with nothing typed), with
# Qt's own button text in Chinese, and the statement's 保存为CSV… dialog,
# which starts in the documents folder of a home made for the purpose
# (~/文档, as a Chinese desktop names it). A few ledgers, and day files of the month's
# earlier days, are put into the folder first, so that the list has names to
# offer and the chart a month to show. The program from app/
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
# Day totals of the days before today ("[当日]" and "总=" in GBK).
year=$(date +%Y) month=$(date +%-m) today=$(date +%-d)
day=1
while [ "$day" -lt "$today" ]; do
    printf '[\265\261\310\325]\r\n\327\334=%d\r\n' $(( (day * 37) % 50 + 20 )) > "$work/${year}年${month}月${day}日.ini"
    day=$((day + 1))
done

# The accounts: a default price and 东街饭店's own from the 1st of the
# month, what it owed before the program kept accounts (dated last month),
# and a payment this month; the prices in GBK, the payments in UTF-8 with a
# byte-order mark, as the program writes them.
mkdir -p "$work/账款/收款流水"
if [ "$month" -eq 1 ]; then last="$((year - 1))年12月"; else last="${year}年$((month - 1))月"; fi
printf '[商家]\r\n名称=鑫盛配送\r\n电话=0571-88886666\r\n[默认单价]\r\n%s=3.00\r\n[%s]\r\n东街饭店=3.50\r\n' \
    "${year}年${month}月1日" "${year}年${month}月1日" | iconv -f UTF-8 -t GBK > "$work/账款/单价.ini"
printf '\357\273\277日期,录入时间,客户,金额,方式,备注\r\n%s,%s,东街饭店,120.00,期初欠款,开始记账前\r\n' \
    "${last}1日" "$(date +%Y-%m-%d) 08:00:00" > "$work/账款/收款流水/${last}.csv"
printf '\357\273\277日期,录入时间,客户,金额,方式,备注\r\n%s,%s,东街饭店,100.00,微信,上月欠款\r\n' \
    "${year}年${month}月1日" "$(date +%Y-%m-%d) 08:00:00" > "$work/账款/收款流水/${year}年${month}月.csv"

# A home of its own, with the documents folder a Chinese desktop makes.
mkdir -p "$work/home/.config" "$work/home/文档"
printf 'XDG_DOCUMENTS_DIR="$HOME/文档"\n' > "$work/home/.config/user-dirs.dirs"

cat > "$work/shoot.sh" <<'SHOT'
#!/bin/sh
set -eu
cd "$1"
export HOME="$1/home"
unset XDG_CONFIG_HOME
openbox >/dev/null 2>&1 &
sleep 1
./songhuo >/dev/null 2>&1 &
program=$!
fail() {
    echo "$1" >&2
    kill "$program"
    exit 1
}
# The id of the window whose title matches, once it shows; fails after 10 s.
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
# 数量增加 (the client-area centre of 按钮4, from the form) with both boxes
# empty: the message box, its button in Qt's Chinese. Enter answers it.
xdotool mousemove --window "$main" 288 77 click 1
message=$(window 错误)
sleep 1
import -window "$message" -frame message.png
xdotool windowactivate --sync "$message" key Return
sleep 1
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
# Esc closes the list; the box is emptied for the next delivery.
xdotool key Escape
xdotool key ctrl+a BackSpace
sleep 1
# Two more: another customer, then 05 more to the first, on the same day.
# Each is recorded once the month's delivery log has its line.
log=$(ls 送货流水/*.csv)
deliver() {
    xdotool windowactivate --sync "$main"
    xdotool type --delay 150 "$1"
    xdotool key Return
    sleep 1
    xdotool type --delay 150 "$2"
    xdotool key Return
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        [ "$(wc -l < "$log")" -ge "$3" ] && return 0
        sleep 1
    done
    fail "the delivery to $1 was not recorded"
}
deliver 西湖酒家 20 3
deliver 东街饭店 05 4
# The buttons 对账单 and 统计图 (client-area centres, from the form): both
# take the customer just shown, 东街饭店, and the month of the date boxes.
xdotool mousemove --window "$main" 538 478 click 1
statement=$(window "对账单 - .*")
sleep 2
import -window "$statement" -frame statement.png
# 保存为CSV… (bottom right of the statement window): the save dialog.
xdotool mousemove --window "$statement" 708 538 click 1
dialog=$(window 保存对账单)
sleep 2
import -window "$dialog" -frame savecsv.png
xdotool windowactivate --sync "$dialog" key Escape
sleep 1
xdotool windowactivate --sync "$main"
xdotool mousemove --window "$main" 691 478 click 1
chart=$(window "统计图 - .*")
sleep 2
import -window "$chart" -frame chart.png
# 应收款 (the client-area centre of 按钮11 in the group 账款, moved by its box): every
# customer's balance today.
xdotool windowactivate --sync "$main"
xdotool mousemove --window "$main" 403 320 click 1
receivables=$(window "应收款 - .*")
sleep 2
import -window "$receivables" -frame receivables.png
# 收款… (the client-area centre of 按钮9 in the group 账款): 50.00 in
# cash from 东街饭店, by Enter from box to box, the Enter in 备注
# recording; then the next payment's way typed, its list open under it.
xdotool windowactivate --sync "$main"
xdotool mousemove --window "$main" 403 278 click 1
payment=$(window 收款)
sleep 1
xdotool windowactivate --sync "$payment"
xdotool type --delay 150 东街饭店
xdotool key Return Return
xdotool type --delay 150 50
xdotool key Return Return Return
sleep 1
# 方式 (the centre of 编辑框4, from the form).
xdotool mousemove --window "$payment" 180 124 click 1
xdotool key ctrl+a BackSpace
xdotool type --delay 150 微
sleep 1
import -window "$payment" -frame payment.png
kill "$program"
SHOT
chmod +x "$work/shoot.sh"
xvfb-run -a -s '-screen 0 1280x800x24' "$work/shoot.sh" "$work"
echo "The ledger as recorded:"
iconv -f GBK -t UTF-8 "$work/东街饭店.ini"
cp "$work/login.png" "$work/main.png" "$work/message.png" "$work/delivery.png" "$work/completion.png" \
    "$work/statement.png" "$work/savecsv.png" "$work/chart.png" "$work/receivables.png" "$work/payment.png" docs/
echo "docs/login.png, main.png, message.png, delivery.png, completion.png, statement.png, savecsv.png, chart.png," \
    "receivables.png and payment.png written."
