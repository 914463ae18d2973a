#!/bin/sh
# The worked example's statement and note as the customer's phone shows
# them, for the README: the pictures that 保存为图片… saves in the Qt
# program (the disabled test PicturesTest.DISABLED_SavedForThePhone), on
# the screen of a phone 1,080 pixels wide (360 CSS pixels at 3 device
# pixels each), drawn by headless Chromium: in the chat as they landed
# (docs/phone-chat.png), and the statement opened across the screen
# (docs/phone-statement.png).
#   docs/phone-pictures.sh build-test/tests/qt/songhuo_qt_tests
set -eu
qt=$(realpath "$1")
docs=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SONGHUO_PICTURES="$work" QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$qt" \
    --gtest_also_run_disabled_tests --gtest_filter='PicturesTest.DISABLED_SavedForThePhone'
style='body{margin:0;font-family:"AR PL UMing CN",sans-serif;}
.bar{height:44px;line-height:44px;text-align:center;font-size:17px;background:#ededed;border-bottom:1px solid #d9d9d9}
.chat{background:#ededed;height:736px;padding:12px 10px;box-sizing:border-box}
.msg{display:flex;justify-content:flex-end;margin-bottom:14px}
.msg img{width:170px;border-radius:4px;border:1px solid #ddd}
.face{width:40px;height:40px;border-radius:4px;background:#7a9;margin-left:10px;flex:none}
.time{text-align:center;color:#999;font-size:12px;margin:4px 0 12px}'
cat > "$work/chat.html" <<HTML
<!DOCTYPE html><meta charset="utf-8"><style>$style</style>
<div class="bar">东街饭店</div><div class="chat"><div class="time">上午 9:41</div>
<div class="msg"><img src="statement-picture.png"><div class="face"></div></div>
<div class="msg"><img src="note-picture.png"><div class="face"></div></div></div>
HTML
cat > "$work/open.html" <<HTML
<!DOCTYPE html><meta charset="utf-8"><style>body{margin:0;background:#000}img{width:100%;display:block;margin-top:120px}</style>
<img src="statement-picture.png">
HTML
for page in chat open; do
    chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --force-device-scale-factor=3 \
        --window-size=360,780 --screenshot="$work/$page.png" "file://$work/$page.html" 2>/dev/null
done
cp "$work/chat.png" "$docs/phone-chat.png"
cp "$work/open.png" "$docs/phone-statement.png"
echo "$docs/phone-chat.png $docs/phone-statement.png"
