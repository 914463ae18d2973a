#!/usr/bin/env python3
"""The Windows program end to end: songhuo.exe started under Wine on a
virtual screen and worked from outside as an operator works it, with
xdotool's keys and clicks at the forms' positions: a wrong password and its
"提示", the login, the worked example's two deliveries, a registration and a
redemption, then the main window closed; the exit code must be 0 and every
file of the data folder byte for byte as the worked examples.

    xvfb-run -a end_to_end.py WINE SONGHUO_EXE FIXTURES IME_COMMIT_EXE [SCREENSHOTS]

Without wine, xdotool or a display it says so and ends with 77 (skipped).
With SCREENSHOTS, the login, the main window after the deliveries and the
list of choices offering the card just registered are saved there as PNG
(ImageMagick's import).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from x_screen import click, gone, x_window, xdotool  # noqa: E402

SKIPPED = 77
PASSWORD = "8888"

# Client-area points of the forms' controls (96 DPI, as Wine runs): the
# middle of each control, group boxes' children moved by their box.
LOGIN = {"编辑框1": (48 + 132, 40 + 16), "按钮1": (208 + 52, 80 + 20)}
MAIN = {
    "编辑框1": (16 + 108, 35 + 12),
    "编辑框15": (64 + 40, 96 + 12),
    "编辑框9": (680 + 64 + 60, 136 + 23 + 12),
    "编辑框6": (470 + 71 + 49, 136 + 19 + 12),
    "编辑框7": (470 + 71 + 49, 136 + 56 + 12),
    "编辑框8": (542 + 49, 229 + 12),
    "按钮2": (470 + 82 + 52, 136 + 150 + 12),
}


def skip(why):
    print(f"SKIPPED: {why}")
    sys.exit(SKIPPED)


def settle():
    time.sleep(0.4)


def keys(*names):
    xdotool("key", "--delay", "60", *names)
    settle()


IME_COMMIT = None  # songhuo_ime_commit.exe
WINE = "wine"


def type_text(text):
    """Types as the operator does: keys for what the keyboard has, and runs
    of Chinese characters as an input method commits them (WM_CHAR to the
    focused box)."""
    run = ""
    for ch in text + "\0":
        if ord(ch) > 0x7F:
            run += ch
            continue
        if run:
            subprocess.run([WINE, IME_COMMIT, run], check=True)
            run = ""
        if ch != "\0":
            xdotool("type", ch)
            time.sleep(0.05)
    settle()


def retype(text):
    """Replaces a one-line box's text: selects it all, types over it."""
    keys("End", "shift+Home", "BackSpace")
    type_text(text)


def answer(title):
    """The message box with this title is up; OK (Enter) closes it."""
    box = x_window(title, 20)
    xdotool("windowfocus", "--sync", box)
    keys("Return")
    gone(title)


def shot(folder, name, win):
    """The window as it is on the screen, as a PNG."""
    if folder:
        time.sleep(1.0)
        subprocess.run(["import", "-window", win, os.path.join(folder, name)], check=True)


def snapshot(folder):
    """Every file below folder but the lock and the backups, by path."""
    files = {}
    for root, dirs, names in os.walk(folder):
        if os.path.abspath(root) == os.path.abspath(folder) and "备份" in dirs:
            dirs.remove("备份")
        for n in names:
            if n == ".songhuo.lock":
                continue
            path = os.path.join(root, n)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def any_clock_time(log):
    return re.sub(rb",\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2},", b",<time>,", log)


def main():
    global IME_COMMIT, WINE
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    wine, exe, fixtures, IME_COMMIT = sys.argv[1:5]
    WINE = wine
    screenshots = sys.argv[5] if len(sys.argv) > 5 else None
    if not shutil.which("xdotool"):
        skip("xdotool is missing")
    if not shutil.which(wine):
        skip("wine is missing")
    if not os.environ.get("DISPLAY"):
        skip("no X display (run under xvfb-run)")

    folder = tempfile.mkdtemp(prefix="songhuo-e2e-")
    shutil.copy(os.path.join(fixtures, "end-to-end", "vip.ini"), folder)
    vip_before = open(os.path.join(folder, "vip.ini"), "rb").read()
    program = subprocess.Popen([wine, exe, "--data-dir", "Z:" + folder.replace("/", "\\")])
    try:
        # Wine's first start of a program in a prefix takes long on a
        # loaded machine.
        login = x_window("请输入管理密码", 300, program)
        xdotool("windowfocus", "--sync", login)
        # A wrong password: told, and the login stays.
        click(login, LOGIN["编辑框1"])
        type_text("1234")
        click(login, LOGIN["按钮1"])
        answer("提示")
        shot(screenshots, "windows-login.png", login)
        click(login, LOGIN["编辑框1"])
        retype(PASSWORD)
        click(login, LOGIN["按钮1"])
        gone("请输入管理密码")
        main_window = x_window("送货明细")
        xdotool("windowfocus", "--sync", main_window)
        time.sleep(2)  # the day's backup, written in the background at start

        # The worked example's date, then two deliveries by keyboard.
        click(main_window, MAIN["编辑框15"])
        retype("2024年5月")
        keys("Tab")
        retype("7日")
        click(main_window, MAIN["编辑框1"])
        for customer, quantity in (("东街饭店", "10"), ("西湖酒家", "05")):
            type_text(customer)
            keys("Return")
            type_text(quantity)
            keys("Return")
        shot(screenshots, "windows-main.png", main_window)

        # A member registered by keyboard alone.
        click(main_window, MAIN["编辑框9"])
        for typed in ("1001", "张三", "", "100", "老客户"):
            if typed:
                type_text(typed)
            keys("Return")
        answer("成功")

        # A redemption by clicks, once the clock shows the time.
        click(main_window, MAIN["编辑框1"])
        type_text("1001")
        shot(screenshots, "windows-choices.png", main_window)  # the card just registered, offered
        for box, text in (("编辑框6", "100"), ("编辑框7", "30"), ("编辑框8", "毛巾")):
            click(main_window, MAIN[box])
            retype(text)
        click(main_window, MAIN["按钮2"])
        answer("恭喜")

        xdotool("windowfocus", "--sync", main_window)
        keys("alt+F4")
        code = program.wait(timeout=60)
    finally:
        if program.poll() is None:
            program.kill()
    failures = []
    if code != 0:
        failures.append(f"exit code {code}, not 0")

    expected = snapshot(os.path.join(fixtures, "end-to-end", "two-customers"))
    found = snapshot(folder)
    log = os.path.join("送货流水", "2024年5月.csv")
    for files in (expected, found):
        if log in files:
            files[log] = any_clock_time(files[log])
    registered = open(os.path.join(fixtures, "membership/worked-example/registered/1001.txt"), "rb").read()
    points_log = found.pop("1001.txt", b"")
    clock = "当前时间：\\d{4}年\\d{1,2}月\\d{1,2}日 \\d{2}:\\d{2}:\\d{2}".encode("gbk")
    if not re.fullmatch(re.escape(registered) + "-30 物品：毛巾".encode("gbk") + clock + b"\r\n", points_log):
        failures.append(f"1001.txt: {points_log!r}")
    redeemed = open(os.path.join(fixtures, "membership/worked-example/redeemed/vip.ini"), "rb").read()
    expected["vip.ini"] = vip_before + redeemed
    for name in sorted(set(expected) | set(found)):
        if expected.get(name) != found.get(name):
            failures.append(f"{name}: expected {expected.get(name)!r}, found {found.get(name)!r}")
    if failures:
        print("\n".join(failures))
        print(f"the data folder is left in {folder}")
        sys.exit(1)
    shutil.rmtree(folder)
    print("end to end: the files are the worked examples' byte for byte; exit code 0")


if __name__ == "__main__":
    main()
