#!/usr/bin/env python3
"""The phones' page in a real browser: headless Chromium driven by Selenium, at a phone's screen size
(360 x 780) with touch, served by the real program at an address of a network namespace this test makes
(never the loopback address: the page must run as a phone at the shop's address runs it, without a secure
context). The program is logged in and worked at the counter with xdotool on the test's virtual screen: 手机…
opened, its QR code read with zbarimg as a phone's camera reads it, the phone approved and revoked with the
window's buttons. The namespace's link is cut, and slowed to cut it in the middle of a send and after the
program booked.

    page_test.py linux FIXTURES SONGHUO_DESK_CSV SONGHUO
    page_test.py wine FIXTURES SONGHUO_DESK_CSV_EXE SONGHUO_EXE WINE SONGHUO_WINDOW_TEXT_EXE
        (WINEPREFIX: a prefix of the test's own)

What the counter's main window shows is read from its real controls: the Qt program's through its
accessibility over AT-SPI (window_text.py, on a D-Bus session of the test's own), songhuo.exe's by
songhuo_window_text.exe in the same Wine prefix (WM_GETTEXT, LB_GETTEXT).

With SONGHUO_PICTURES naming a folder, the driver's page, the owner's and the receivables are saved there.
Needs root (ip netns), a display (xvfb-run), chromium, chromedriver, python3-selenium, xdotool, zbarimg and
ImageMagick, and for the Qt program dbus-daemon, at-spi2-core and python3-pyatspi; without them it says so
and ends with 77 (skipped). Everything it starts it stops, and the
namespace goes with it.
"""

import contextlib
import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from x_screen import click, gone, x_window, xdotool  # noqa: E402

FIXTURES = os.path.join(HERE, "..", "..", "fixtures")
PORT = 8808
AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# What the page's send waits for before it takes a request as lost (TIMEOUT_MS in app.js), and a margin.
PAGE_TIMEOUT = 6.0
ANDROID_UA = ("Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) "
              "Chrome/120.0.0.0 Mobile Safari/537.36")


def skip(why):
    print(f"SKIPPED: {why}")
    sys.exit(SKIPPED)


def run(*args, check=True):
    return subprocess.run(args, check=check, capture_output=True, text=True)


def wait_for(what, condition, timeout=30.0):
    end = time.time() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.time() > end:
            raise AssertionError(f"not within {timeout} s: {what}")
        time.sleep(0.1)


class Network:
    """A network namespace of the test's own, joined to this one by a pair of virtual Ethernet cards: the
    program listens at the namespace's end, the browser is at this end."""

    def __init__(self):
        pid = os.getpid()
        self.name = f"songhuo-page-{pid}"
        self.outer, self.inner = f"sgp{pid}o", f"sgp{pid}i"
        self.fallback = None
        subnet = f"10.{100 + (pid // 256) % 100}.{pid % 256}"
        self.here, self.address = f"{subnet}.1", f"{subnet}.2"
        run("ip", "netns", "add", self.name)
        try:
            run("ip", "link", "add", self.outer, "type", "veth", "peer", "name", self.inner, "netns", self.name)
            run("ip", "addr", "add", f"{self.here}/24", "dev", self.outer)
            run("ip", "-n", self.name, "addr", "add", f"{self.address}/24", "dev", self.inner)
            run("ip", "-n", self.name, "link", "set", "lo", "up")
            # While the link is down its route is gone: the namespace's address must then be unreachable,
            # never sent on by the default route to whatever answers there.
            self.fallback = f"{subnet}.0/24"
            run("ip", "route", "add", "unreachable", self.fallback, "metric", "4000")
            self.restore()
        except BaseException:
            self.close()
            raise

    def inside(self, *command):
        return ["ip", "netns", "exec", self.name, *command]

    def cut(self):
        """The phone walks out of the shop's Wi-Fi: both ends down, what was on its way lost."""
        run("ip", "link", "set", self.outer, "down")
        run("ip", "-n", self.name, "link", "set", self.inner, "down")

    def restore(self):
        run("ip", "link", "set", self.outer, "up")
        run("ip", "-n", self.name, "link", "set", self.inner, "up")

    @contextlib.contextmanager
    def slow(self, towards_program):
        """About 100 bytes a second one way, in packets of at most 300 bytes: a request, or an answer, takes
        seconds to get through, so the link can be cut while it is on its way."""
        ns = [] if towards_program else ["-n", self.name]
        card = self.outer if towards_program else self.inner
        for side in (["-n", self.name, "link", "set", self.inner], ["link", "set", self.outer]):
            run("ip", *side, "mtu", "300")
        run("tc", *ns, "qdisc", "add", "dev", card, "root", "tbf", "rate", "800bit", "burst", "320", "limit",
            "100000")
        try:
            yield
        finally:
            run("tc", *ns, "qdisc", "del", "dev", card, "root", check=False)
            for side in (["-n", self.name, "link", "set", self.inner], ["link", "set", self.outer]):
                run("ip", *side, "mtu", "1500", check=False)

    def close(self):
        run("ip", "route", "del", "unreachable", self.fallback, "metric", "4000", check=False)
        run("ip", "link", "del", self.outer, check=False)
        for pid in run("ip", "netns", "pids", self.name, check=False).stdout.split():
            with contextlib.suppress(ProcessLookupError):
                os.kill(int(pid), 9)
        run("ip", "netns", "del", self.name, check=False)


def gbk_ini(lines):
    return "".join(line + "\r\n" for line in lines).encode("gbk")


def today():
    """The program's date as its files name it: 2027年1月3日, 2027年1月."""
    now = time.localtime()
    return f"{now.tm_year}年{now.tm_mon}月{now.tm_mday}日", f"{now.tm_year}年{now.tm_mon}月"


def close_window(win):
    """The window asked to close as a window manager's close button asks it (WM_DELETE_WINDOW): the program
    closes it as it would for the operator's click."""
    import ctypes
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("rest", ctypes.c_long * 12)]

    display = x11.XOpenDisplay(None)
    if not display:
        raise AssertionError("the display cannot be opened")
    try:
        event = ClientMessage(type=33, display=display, window=int(win), format=32,
                              message_type=x11.XInternAtom(display, b"WM_PROTOCOLS", 0))
        event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.data[1] = 0  # CurrentTime
        x11.XSendEvent(display, int(win), 0, 0, ctypes.byref(event))
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)


class Counter:
    """The real program at the counter, in the namespace, on the test's virtual screen, worked as the operator
    works it: xdotool's clicks and keys at the forms' positions. Its data folder starts with the worked
    example's vip.ini, prices, and the server turned on at the namespace's address."""

    LOGIN = {"编辑框1": (48 + 132, 40 + 16), "按钮1": (208 + 52, 80 + 20)}
    # The middles of the controls: in the main window the customer box, 查询, 查询当日, and 手机… under the
    # group 账款; in 手机… its QR code, the number of a phone in its list and the buttons that give that phone
    # its role.
    MAIN = {"编辑框1": (16 + 108, 35 + 12), "按钮5": (240 + 48, 34 + 12), "按钮1": (240 + 48, 96 + 12),
            "按钮17": (355 + 48, 446 + 11)}
    # Where the main window's figures stand, their top left corners in the window: the day total, the hint
    # 新客户 beside the customer box, the owed label under the totals, the details box (in the group 功能信息).
    SHOWN = {"编辑框17": (448, 8), "标签20": (344, 38), "标签21": (64, 250), "编辑框5": (16 + 7, 136 + 136)}
    PHONES = {"二维码1": (16, 80, 200, 200), "编辑框4": (64 + 28, 424 + 12), "送货员": (132 + 52, 424 + 12),
              "老板": (244 + 52, 424 + 12), "撤销": (356 + 52, 424 + 12)}

    # Each bucket's price in the accounts, the default under "".
    PRICES = {"": "3.00", "东街饭店": "3.50"}

    @classmethod
    def price(cls, customer):
        """In fen."""
        return round(float(cls.PRICES.get(customer, cls.PRICES[""])) * 100)

    def __init__(self, network, command, desk_csv, read_window, fixtures, environment=None):
        self.fixtures = fixtures
        self.desk_csv = desk_csv
        self.read_window = read_window
        self.phones = None
        self.folder = tempfile.mkdtemp(prefix="songhuo-page-")
        shutil.copy(os.path.join(fixtures, "end-to-end", "vip.ini"), self.folder)
        # The accounts: 东街饭店 at 3.50, everyone else at 3.00, from the first of this month.
        first = today()[1] + "1日"
        os.makedirs(os.path.join(self.folder, "账款"))
        with open(os.path.join(self.folder, "账款", "单价.ini"), "wb") as f:
            f.write(gbk_ini(["[默认单价]", f"{first}={self.PRICES['']}", f"[{first}]",
                             *(f"{c}={p}" for c, p in self.PRICES.items() if c)]))
        os.makedirs(os.path.join(self.folder, "手机"))
        with open(os.path.join(self.folder, "手机", "设置.ini"), "wb") as f:
            f.write(gbk_ini(["[服务]", "开启=1", f"地址={network.address}", f"端口={PORT}"]))
        self.base = f"http://{network.address}:{PORT}"
        self.network = network
        env = dict(os.environ, **(environment or {}))
        self.process = subprocess.Popen(network.inside(*command(self.folder)), env=env)
        login = x_window("请输入管理密码", 300, self.process)
        xdotool("windowfocus", "--sync", login)
        click(login, self.LOGIN["编辑框1"])
        xdotool("type", "8888")
        click(login, self.LOGIN["按钮1"])
        self.main = x_window("送货明细", 60, self.process)
        wait_for("the server listening", lambda: f"{network.address}:{PORT} " in run(
            *network.inside("ss", "-ltnH"), check=False).stdout, timeout=30)

    # ---- 手机… ----

    def pairing_address(self):
        """手机… opened from the main window, and the pairing address read from its QR code as a phone's camera
        reads it. The window stays open (it is modal): the phones are approved and revoked in it."""
        self.open_phones()
        time.sleep(1)
        x, y, width, height = self.PHONES["二维码1"]
        picture = os.path.join(self.folder, "..", os.path.basename(self.folder) + "-qr.png")
        # The code with a margin of the window around it, as a camera sees it, enlarged.
        whole = picture + ".window.png"
        run("import", "-window", self.phones, whole)
        run("convert", whole, "-crop", f"{width + 32}x{height + 32}+{x - 16}+{y - 16}", "+repage", "-scale", "300%",
            picture)
        os.remove(whole)
        try:
            found = run("zbarimg", "--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", picture).stdout.strip()
        finally:
            os.remove(picture)
        return found

    def open_phones(self):
        xdotool("windowfocus", "--sync", self.main)
        click(self.main, self.MAIN["按钮17"])
        self.phones = x_window("手机", 30, self.process)

    def close_phones(self):
        """手机… closed, so that the main window takes the operator's clicks again."""
        close_window(self.phones)
        gone("手机", 30)
        self.phones = None

    def _role(self, button):
        if self.phones is None:
            self.open_phones()
        # The one phone paired is number 1 in the list.
        xdotool("windowfocus", "--sync", self.phones)
        click(self.phones, self.PHONES["编辑框4"])
        xdotool("key", "ctrl+a", "BackSpace")
        xdotool("type", "1")
        click(self.phones, self.PHONES[button])

    def approve(self, role):
        self._role(role)

    def revoke(self):
        self._role("撤销")

    # ---- What the main window shows ----

    def controls(self):
        """The main window's controls as the running program shows them, read from its real window (Qt's
        accessibility, or Win32's own messages from another program of the same Wine prefix)."""
        command, environment = self.read_window("送货明细")
        found = subprocess.run(command, env=dict(os.environ, **environment), capture_output=True, text=True)
        return [json.loads(line) for line in found.stdout.splitlines() if line.startswith("{")]

    def shown(self, name):
        """The text of the main window's control, the one whose corner stands where the form puts it."""
        x, y = self.SHOWN[name]
        at = [c for c in self.controls() if abs(c["x"] - x) <= 3 and abs(c["y"] - y) <= 3 and c["shown"]]
        return at[0]["text"].replace("\r\n", "\n") if at else None

    def offered(self):
        """The rows of the customer box's list, where it shows."""
        lists = [c for c in self.controls() if c["rows"] and c["shown"]]
        return lists[0]["rows"] if lists else []

    def customer_box(self, initials):
        """Initials typed in the customer box, as the operator types them, and the first name offered taken
        with the arrow key and Enter."""
        xdotool("windowfocus", "--sync", self.main)
        click(self.main, self.MAIN["编辑框1"])
        xdotool("key", "ctrl+a", "BackSpace")
        xdotool("type", initials)
        offered = wait_for(f"names offered for {initials}", self.offered, timeout=10)
        xdotool("key", "Down", "Return")
        return offered

    def press(self, button):
        xdotool("windowfocus", "--sync", self.main)
        click(self.main, self.MAIN[button])

    # ---- What the counter's files say ----

    def _csv(self, *path):
        try:
            with open(os.path.join(self.folder, *path), encoding="utf-8-sig", newline="") as f:
                return list(csv.reader(f))[1:]
        except FileNotFoundError:
            return []

    def deliveries(self):
        """The delivery log's lines of this month: (customer, quantity, device), in the order booked."""
        return [(row[2], row[3], row[4] if len(row) > 4 else "") for row in self._csv("送货流水", f"{today()[1]}.csv")]

    def stamps(self):
        """When the delivery log says each delivery was made."""
        return [row[1] for row in self._csv("送货流水", f"{today()[1]}.csv")]

    def payments(self):
        return [(row[2], row[3], row[4]) for row in self._csv("账款", "收款流水", f"{today()[1]}.csv")]

    def files(self, *names):
        found = {}
        for name in names:
            with contextlib.suppress(FileNotFoundError), open(os.path.join(self.folder, name), "rb") as f:
                found[name] = f.read()
        return found

    def report_csv(self, customer=None):
        """The counter's receivables at this moment, or a customer's statement of this month, as their windows'
        保存为CSV… write them."""
        out = os.path.join(self.folder, "..", os.path.basename(self.folder) + "-report.csv")
        run(*self.desk_csv(self.folder, out, *([customer.encode().hex()] if customer else [])))
        try:
            with open(out, encoding="utf-8-sig", newline="") as f:
                return list(csv.reader(f))
        finally:
            os.remove(out)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


class Phone:
    """Chromium as a phone: 360 x 780 CSS pixels, touch, a phone's user agent, its storage in a profile of its
    own that outlives a closed page."""

    def __init__(self, profile, user_agent=ANDROID_UA):
        self.profile = profile
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service
        options = Options()
        options.binary_location = shutil.which("chromium")
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                         "--no-proxy-server", "--no-first-run", "--disable-background-networking",
                         "--disable-component-update", "--disable-sync", "--lang=zh-CN",
                         f"--user-data-dir={profile}"):
            options.add_argument(argument)
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": 360, "height": 780, "pixelRatio": 2.0, "touch": True},
            "userAgent": user_agent})
        self.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
        self.driver.set_page_load_timeout(30)
        self.clock_behind()

    def clock_behind(self):
        """The phone's own clock three hours and a half behind the program's, in this tab: what the page keeps
        must be stamped by the program's clock all the same."""
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            (() => {
              const Real = Date, behind = 3.5 * 3600 * 1000;
              class PhoneDate extends Real {
                constructor(...a) { if (a.length) super(...a); else super(Real.now() - behind); }
                static now() { return Real.now() - behind; }
              }
              window.Date = PhoneDate;
            })();"""})

    def open(self, address):
        self.driver.get(address)

    def reopen(self, address, meanwhile=lambda: None):
        """The page closed (its tab gone), what meanwhile does done (the link back), and the page opened again
        in a new tab: the closed page can send nothing of what it held."""
        old = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        new = self.driver.current_window_handle
        self.driver.switch_to.window(old)
        self.driver.close()
        self.driver.switch_to.window(new)
        meanwhile()
        self.clock_behind()
        self.driver.get(address)

    def el(self, id_):
        return self.driver.find_element("id", id_)

    def shown(self, id_):
        return self.driver.execute_script(
            "const e = document.getElementById(arguments[0]); return !!e && e.offsetParent !== null;", id_)

    def text(self, id_):
        return self.driver.execute_script("return document.getElementById(arguments[0]).textContent;", id_)

    def screen(self):
        return self.driver.execute_script("return document.body.dataset.screen || '';")

    def tap(self, id_):
        self.el(id_).click()

    def tap_css(self, selector):
        """The element found anew where the page redrew it between finding and tapping."""
        from selenium.common.exceptions import StaleElementReferenceException
        for _ in range(20):
            try:
                return self.driver.find_element("css selector", selector).click()
            except StaleElementReferenceException:
                time.sleep(0.1)
        raise AssertionError(f"{selector} kept being redrawn")

    def type(self, id_, text, enter=False):
        from selenium.webdriver.common.keys import Keys
        box = self.el(id_)
        box.clear()
        box.send_keys(text + (Keys.ENTER if enter else ""))

    def kept(self):
        return json.loads(self.driver.execute_script("return localStorage.getItem('songhuo.pending') || '[]';"))

    def pending_count(self):
        return 0 if not self.shown("pending") else int(self.text("pending-count"))

    def wider_than_screen(self):
        return self.driver.execute_script(
            "return document.documentElement.scrollWidth > window.innerWidth;")

    def small_targets(self):
        """What a thumb could miss: every visible button, box and list of the page at least 44 CSS pixels high
        (Apple's and Google's least), and its text no smaller than the phone's own size."""
        return self.driver.execute_script("""
            const base = parseFloat(getComputedStyle(document.documentElement).fontSize);
            return [...document.querySelectorAll('button, input, select, summary')]
                .filter(e => e.offsetParent !== null)
                .filter(e => e.getBoundingClientRect().height < 44 || parseFloat(getComputedStyle(e).fontSize) < base)
                .map(e => e.id || e.textContent || e.name);""")

    def shot(self, path):
        self.driver.execute_script("window.scrollTo(0, 0);")
        time.sleep(0.3)
        self.driver.save_screenshot(path)

    def tell(self):
        """What the page showed and logged, for a failure's report."""
        with contextlib.suppress(Exception):
            print("the page's screen:", self.screen(), file=sys.stderr)
            print(self.driver.execute_script("return document.body.innerText;"), file=sys.stderr)
            for entry in self.driver.get_log("browser"):
                print("console:", entry.get("message"), file=sys.stderr)

    def close(self):
        self.driver.quit()


def deliver(phone, customer, quantity):
    phone.type("customer", customer, enter=True)
    phone.type("quantity", quantity, enter=True)


def main():
    if len(sys.argv) < 5 or sys.argv[1] not in ("linux", "wine"):
        sys.exit(__doc__)
    global FIXTURES
    kind, fixtures, desk_csv, program = sys.argv[1:5]
    FIXTURES = fixtures
    wine = sys.argv[5] if kind == "wine" and len(sys.argv) > 5 else "wine"
    window_text = sys.argv[6] if kind == "wine" and len(sys.argv) > 6 else None
    if kind == "wine" and not window_text:
        sys.exit(__doc__)
    screenshots = os.environ.get("SONGHUO_PICTURES")
    if os.geteuid() != 0:
        skip("a network namespace needs root")
    for tool in ("ip", "tc", "ss", "chromium", "chromedriver", "xdotool", "zbarimg", "import", "convert"):
        if not shutil.which(tool):
            skip(f"{tool} is missing")
    if not os.environ.get("DISPLAY"):
        skip("no X display (run under xvfb-run)")
    try:
        import selenium  # noqa: F401
    except ImportError:
        skip("python3-selenium is missing")
    if kind == "linux":
        if not shutil.which("dbus-daemon") or not os.path.exists(AT_SPI_BUS_LAUNCHER):
            skip("dbus-daemon or at-spi2-core is missing")
        try:
            import pyatspi  # noqa: F401
        except ImportError:
            skip("python3-pyatspi is missing")

    profile = tempfile.mkdtemp(prefix="songhuo-phone-")
    with contextlib.ExitStack() as stack:
        stack.callback(shutil.rmtree, profile, ignore_errors=True)
        network = Network()
        stack.callback(network.close)
        if kind == "linux":
            access = accessibility_bus(stack)
            counter = Counter(network, lambda folder: [program, "--data-dir", folder],
                              lambda folder, out, *customer: [desk_csv, folder, out, *customer],
                              lambda title: ([sys.executable, os.path.join(HERE, "window_text.py"), title], access),
                              fixtures, access)
        else:
            prefix = wine_prefix(network)
            environment = {"WINEPREFIX": prefix, "WINEDEBUG": "-all", "LANG": "zh_CN.UTF-8"}
            stack.callback(lambda: run(*network.inside("wineserver", "-k"), check=False))
            counter = Counter(network, lambda folder: [wine, program, "--data-dir", windows_path(folder)],
                              lambda folder, out, *customer: network.inside(
                                  wine, desk_csv, windows_path(folder), windows_path(out), *customer),
                              lambda title: (network.inside(wine, window_text, title.encode().hex()), environment),
                              fixtures, environment)
        stack.callback(counter.close)
        phone = Phone(profile)
        stack.callback(phone.close)
        try:
            cases(network, counter, phone, screenshots)
        except BaseException:
            phone.tell()
            raise
    print("the phones' page: every case passed")


def accessibility_bus(stack):
    """A D-Bus session of the test's own, in a folder of its own, for the Qt program's accessibility: AT-SPI's
    bus is started on it when the program asks, and its widgets are read there as a screen reader reads
    them. The environment the program and the reader share; everything goes with the session."""
    folder = tempfile.mkdtemp(prefix="songhuo-session-")
    stack.callback(shutil.rmtree, folder, ignore_errors=True)
    environment = {"XDG_RUNTIME_DIR": folder, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
                            f"--address=unix:path={folder}/bus"], stdout=subprocess.PIPE, text=True,
                           env=dict(os.environ, **environment))
    stack.callback(lambda: (bus.terminate(), bus.wait()))
    environment["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
    return environment


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wine_prefix(network):
    """The Wine prefix of this test's own (WINEPREFIX), made where missing, its wineserver started in the
    namespace: Wine makes a program's sockets in its wineserver, so that one must be in the namespace too."""
    prefix = os.environ.get("WINEPREFIX") or skip("WINEPREFIX names no prefix of the test's own")
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", LANG="zh_CN.UTF-8")
    subprocess.run(["wineserver", "-k"], env=env, capture_output=True)
    subprocess.run(network.inside("wineboot", "-i"), env=env, capture_output=True, check=True)
    return prefix


def expected_example():
    """The worked example's ledgers and day file, dated today as the program books a phone's deliveries."""
    day, month = today()
    folder = os.path.join(FIXTURES, "end-to-end", "two-customers")
    expected = {}
    for name in ("东街饭店.ini", "西湖酒家.ini", "2024年5月7日.ini"):
        with open(os.path.join(folder, name), "rb") as f:
            content = f.read().replace("2024年5月7日".encode("gbk"), day.encode("gbk"))
        expected[name.replace("2024年5月7日", day)] = content.replace("2024年5月".encode("gbk"), month.encode("gbk"))
    return expected


def cases(network, counter, phone, screenshots):
    # Pairing with the QR's address: a name for the phone, then the counter's approval.
    address = counter.pairing_address()
    assert address.startswith(f"http://{network.address}:{PORT}/#pair="), address
    # Scanned inside WeChat (its browser on the same phone, another browser with its own storage): the page
    # sends nothing and tells how to open it in the phone's browser.
    wechat = Phone(phone.profile + "-wechat", ANDROID_UA + " MicroMessenger/8.0.44")
    try:
        wechat.open(address)
        wait_for("the WeChat page", lambda: wechat.screen() == "screen-wechat")
        assert "请在手机浏览器中打开" in wechat.text("screen-wechat") and wechat.text("wechat-address") == address
    finally:
        wechat.close()
        shutil.rmtree(phone.profile + "-wechat", ignore_errors=True)
    phone.open(address)
    wait_for("the pairing form", lambda: phone.screen() == "screen-pair")
    # The first load as a phone makes it, its bytes as they came over the wire (headers too).
    size, took = phone.driver.execute_script("""
        const page = performance.getEntriesByType('navigation')[0];
        const files = performance.getEntriesByType('resource');
        return [files.reduce((sum, f) => sum + f.transferSize, page.transferSize), page.loadEventEnd];""")
    print(f"the page's first load: {size} bytes in {took:.0f} ms from {network.address}")
    assert size < 150 * 1024, size
    phone.type("pair-name", "小王的手机")
    phone.tap("pair-button")
    wait_for("等待柜台批准", lambda: phone.screen() == "screen-wait")
    assert "等待柜台批准" in phone.text("screen-wait")
    assert "#pair" not in phone.driver.current_url, "a reload would pair again"
    counter.approve("送货员")
    wait_for("the driver's page after the approval", lambda: phone.screen() == "screen-driver")
    counter.close_phones()
    assert not phone.wider_than_screen() and phone.small_targets() == [], phone.small_targets()
    # The phone's number keyboard for the quantity, its decimal one for the amount.
    assert phone.el("quantity").get_attribute("inputmode") == "numeric"
    assert phone.el("amount").get_attribute("inputmode") == "decimal"

    # The worked example's two deliveries, each by Enter on the phone's keyboard: the ledgers and the day file
    # byte for byte as the counter's.
    deliver(phone, "东街饭店", "10")
    wait_for("the first delivery booked", lambda: len(counter.deliveries()) == 1)
    deliver(phone, "西湖酒家", "05")
    wait_for("the second delivery booked", lambda: len(counter.deliveries()) == 2)
    assert counter.deliveries() == [("东街饭店", "10", "小王的手机"), ("西湖酒家", "05", "小王的手机")]
    expected = expected_example()
    assert counter.files(*expected) == expected, counter.files(*expected)
    wait_for("today's deliveries, newest first", lambda: [
        e.text for e in phone.driver.find_elements("css selector", "#today-list .who")] == ["西湖酒家", "东街饭店"])
    assert phone.pending_count() == 0 and phone.kept() == []

    # The counter's completion by pinyin initials, then the customer's figures.
    phone.type("customer", "djfd")
    wait_for("东街饭店 offered for djfd", lambda: phone.shown("matches") and "东街饭店" in phone.text("matches"),
             timeout=5)
    phone.driver.find_element("css selector", "#matches button").click()
    assert phone.el("customer").get_attribute("value") == "东街饭店"
    wait_for("the customer's figures", lambda: phone.shown("figures"))
    assert "应收：35.00" in phone.text("figures"), phone.text("figures")
    assert phone.driver.switch_to.active_element == phone.el("quantity")
    if screenshots:
        phone.type("quantity", "5")
        phone.shot(os.path.join(screenshots, "phone-driver.png"))
    phone.el("quantity").clear()
    phone.el("customer").clear()

    # Refusals: the program's message at the box at fault, nothing written, nothing kept.
    for customer, quantity, box in (("", "5", "customer"), ("vip", "5", "customer"), ("=1+1", "5", "customer"),
                                    ("东街饭店", "", "quantity")):
        before = snapshot(counter.folder)
        deliver(phone, customer, quantity)
        wait_for(f"the refusal of {customer!r} {quantity!r} at the {box} box", lambda: phone.shown(f"err-{box}"))
        assert phone.text(f"err-{box}"), box
        assert snapshot(counter.folder) == before and phone.kept() == []

    # Away from the shop: three deliveries and a payment kept on the phone, the page closed, opened again once
    # the link is back, each booked once, in order.
    network.cut()
    entries = [("东街饭店", "3"), ("西湖酒家", "4"), ("东方小学", "6")]
    for customer, quantity in entries:
        deliver(phone, customer, quantity)
        wait_for("the boxes free again", lambda: phone.el("quantity").get_attribute("value") == "")
    phone.driver.find_element("css selector", "#payment-box summary").click()
    phone.type("payment-customer", "东街饭店")
    phone.type("amount", "50.00", enter=True)
    phone.type("remark", "", enter=True)
    wait_for("four entries 未同步", lambda: phone.pending_count() == 4)
    assert "没有连接" in phone.text("status")
    assert [e.get("quantity", e.get("amount")) for e in phone.kept()] == ["3", "4", "6", "50.00"]
    assert len(counter.deliveries()) == 2 and counter.payments() == []
    # Meanwhile at the counter: 东街饭店 looked up, its ledger and what it owes before the four.
    counter.customer_box("djfd")
    counter.press("按钮5")
    wait_for("东街饭店 at the counter", lambda: counter.shown("编辑框5") == as_shown(counter, "东街饭店.ini") and
             counter.shown("标签21") == owed_words(10 * Counter.price("东街饭店")), timeout=10)
    phone.reopen(counter.base + "/", meanwhile=network.restore)
    wait_for("the kept entries sent", lambda: phone.kept() == [] and counter.payments())
    assert counter.deliveries()[2:] == [(c, q, "小王的手机") for c, q in entries]
    assert counter.payments() == [("东街饭店", "50.00", "现金")]
    counter_shows_books(counter, {"东方小学": "dfxx", "东街饭店": "djfd", "西湖酒家": "xhjj"}, "东街饭店")
    # Stamped on the phone by the program's clock, not the phone's own.
    assert abs(time.time() - phone.driver.execute_script("return Date.now();") / 1000 - 3.5 * 3600) < 60
    for stamp in counter.stamps()[2:]:
        assert abs(time.mktime(time.strptime(stamp, "%Y-%m-%d %H:%M:%S")) - time.time()) < 120, stamp
    wait_for("nothing left 未同步", lambda: phone.pending_count() == 0)

    # Refusals of kept entries, shown on each entry: one mended and sent again, one (made, as far as the
    # program is concerned, eight days ago) dropped. Neither is booked as it was.
    network.cut()
    for customer, quantity in (("=1+1", "2"), ("东方小学", "9")):
        deliver(phone, customer, quantity)
        wait_for("the boxes free again", lambda: phone.el("quantity").get_attribute("value") == "")
    wait_for("two entries 未同步", lambda: phone.pending_count() == 2)
    phone.driver.execute_script("""
        const kept = JSON.parse(localStorage.getItem('songhuo.pending'));
        const old = new Date(Date.now() - 8 * 86400 * 1000);
        const two = (n) => String(n).padStart(2, '0');
        kept[1].stamp = `${old.getFullYear()}-${two(old.getMonth() + 1)}-${two(old.getDate())} 12:00:00`;
        localStorage.setItem('songhuo.pending', JSON.stringify(kept));""")
    phone.reopen(counter.base + "/", meanwhile=network.restore)
    refused = "#pending-list .entry.refused"
    wait_for("both refused on their entries", lambda: len(phone.driver.find_elements("css selector", refused)) == 2)
    assert len(counter.deliveries()) == 5
    formula, old = phone.driver.find_elements("css selector", refused)
    assert formula.find_element("css selector", ".error").text
    assert old.find_element("xpath", ".//input[@name='stamp']/following::p[1]").get_attribute("class") == "error"
    box = formula.find_element("css selector", "input[name='customer']")
    box.clear()
    box.send_keys("东方小学")
    phone.tap_css(refused + " .again")
    wait_for("the mended entry booked", lambda: len(counter.deliveries()) == 6)
    assert counter.deliveries()[5] == ("东方小学", "2", "小王的手机")
    # The day file that 查询当日 shows at the counter, shown anew with it.
    wait_for("the day file anew", lambda: counter.shown("编辑框5") == as_shown(counter, f"{today()[0]}.ini"),
             timeout=10)
    phone.tap_css(refused + " .drop")
    phone.driver.switch_to.alert.accept()
    wait_for("nothing kept", lambda: phone.kept() == [] and phone.pending_count() == 0)
    assert len(counter.deliveries()) == 6

    # The link cut in the middle of a send: the request slowed on its way to the program, cut before it got
    # there; sent again once the link is back, booked once.
    with network.slow(towards_program=True):
        deliver(phone, "西湖酒家", "7")
        wait_for("the send under way", lambda: "发送中" in phone.text("pending-list") or
                 phone.el("quantity").get_attribute("value") == "7")
        network.cut()
    time.sleep(PAGE_TIMEOUT + 1)
    assert len(counter.deliveries()) == 6 and len(phone.kept()) == 1
    network.restore()
    wait_for("the cut entry booked", lambda: phone.kept() == [] and len(counter.deliveries()) == 7)
    assert counter.deliveries()[6] == ("西湖酒家", "7", "小王的手机")

    # The reply lost after the program booked: booked once however often it is sent again.
    with network.slow(towards_program=False):
        deliver(phone, "东方小学", "8")
        wait_for("the program booking it", lambda: len(counter.deliveries()) == 8)
        network.cut()
    time.sleep(PAGE_TIMEOUT + 1)
    assert len(phone.kept()) == 1, "the page kept the entry whose answer it never got"
    network.restore()
    wait_for("the entry answered again", lambda: phone.kept() == [])
    time.sleep(1)
    assert counter.deliveries()[7:] == [("东方小学", "8", "小王的手机")], counter.deliveries()

    # The owner's page: the day's totals, and the receivables as the counter's CSV of the same moment.
    counter.approve("老板")
    phone.driver.refresh()
    wait_for("the owner's page", lambda: phone.screen() == "screen-owner")
    quantity = sum(int(q) for _, q, _ in counter.deliveries())
    wait_for("today's totals", lambda: phone.text("totals").count(f"数量 {quantity}") == 2)
    amount = 3.50 * (10 + 3) + 3.00 * (5 + 4 + 6 + 2 + 7 + 8)
    assert phone.text("totals").count(f"金额 {amount:.2f}") == 2, phone.text("totals")
    assert not phone.wider_than_screen() and phone.small_targets() == [], phone.small_targets()
    if screenshots:
        phone.shot(os.path.join(screenshots, "phone-owner.png"))
    phone.driver.find_element("css selector", '[data-tab="tab-receivables"]').click()
    wait_for("the receivables", lambda: phone.driver.find_elements("css selector", "#receivables .card"))
    desk = counter.report_csv()
    heads = next(row for row in desk if row and row[0] == "客户")
    rows = desk[desk.index(heads) + 1:]
    shown = phone.driver.execute_script("""
        return [...document.querySelectorAll('#receivables .card')].map(card =>
            [card.querySelector('.card-title').textContent,
             [...card.querySelectorAll('dt')].map((dt, i) => [dt.textContent,
                card.querySelectorAll('dd')[i].textContent])]);""")
    assert len(shown) == len([r for r in rows if r]), (shown, rows)
    for (title, cells), row in zip(shown, [r for r in rows if r]):
        assert title == row[0], (title, row)
        assert cells == [[heads[i], row[i]] for i in range(1, len(row)) if row[i] != ""], (cells, row)
    assert not phone.wider_than_screen()
    if screenshots:
        phone.shot(os.path.join(screenshots, "phone-receivables.png"))

    # A customer's statement of this month, as the counter's statement window has it.
    phone.driver.find_element("css selector", '[data-tab="tab-statement"]').click()
    assert phone.el("statement-month").get_attribute("value") == today()[1]
    phone.type("statement-customer", "东街饭店")
    phone.tap("statement-show")
    wait_for("the statement", lambda: phone.driver.find_elements("css selector", "#statement tbody tr"))
    desk = counter.report_csv("东街饭店")
    table = phone.driver.execute_script("""
        return [...document.querySelectorAll('#statement tr')].map(tr =>
            [...tr.children].map(cell => cell.textContent));""")
    assert table[0] in desk, (table[0], desk)
    heads = desk.index(table[0])
    assert table == desk[heads:heads + len(table)], (table, desk)
    assert not phone.wider_than_screen()

    # A revoked phone: its page says so, and nothing is sent.
    counter.revoke()
    before = snapshot(counter.folder)
    phone.driver.refresh()
    wait_for("the revoked page", lambda: phone.screen() == "screen-revoked")
    assert "已被取消" in phone.text("screen-revoked")
    assert not phone.shown("delivery-form")
    assert snapshot(counter.folder) == before


def yuan(fen):
    """Fen as the counter writes yuan: 1,234.50, a minus sign before a debt in the customer's favour."""
    return ("-" if fen < 0 else "") + f"{abs(fen) // 100:,}.{abs(fen) % 100:02d}"


def as_shown(counter, name):
    """A file of the data folder as the details box shows it."""
    with open(os.path.join(counter.folder, name), "rb") as f:
        return f.read().decode("gbk").replace("\r\n", "\n")


def owed_words(owed):
    """What the owed label says of a customer owing so many fen, a balance in its favour as such."""
    return f"预存余额：{yuan(-owed)}" if owed < 0 else f"应收：{yuan(owed)}"


def counter_shows_books(counter, customers, looked_up):
    """The counter's main window showing what the phone booked, read from its real controls: the day total
    of the date it shows; the customer it showed before (looked_up) shown anew with no click; each customer
    (by the initials given) offered by the customer box's list, its ledger shown by 查询 as the file holds it
    and the owed label with what the files make it owe, to the fen; and 查询当日 showing the day file."""
    day, month = today()
    quantity = {}
    for customer, q, _ in counter.deliveries():
        quantity[customer] = quantity.get(customer, 0) + int(q)
    paid = {}
    for customer, amount, _ in counter.payments():
        paid[customer] = paid.get(customer, 0) + round(float(amount) * 100)
    try:
        def shows(customer):
            words = owed_words(quantity[customer] * Counter.price(customer) - paid.get(customer, 0))
            wait_for(f"{customer}'s ledger and {words}", lambda: counter.shown("编辑框5") == as_shown(
                counter, f"{customer}.ini") and counter.shown("标签21") == words, timeout=10)

        wait_for("the day total of today's deliveries", lambda: counter.shown("编辑框17") == str(
            sum(quantity.values())), timeout=10)
        shows(looked_up)
        for customer, initials in customers.items():
            offered = counter.customer_box(initials)
            assert offered[0] == customer, (initials, offered)
            counter.press("按钮5")
            shows(customer)
            assert counter.shown("标签20") == "", f"{customer} shown as 新客户"
        counter.press("按钮1")
        wait_for("the day file", lambda: counter.shown("编辑框5") == as_shown(counter, f"{day}.ini"), timeout=10)
    except AssertionError:
        for control in counter.controls():
            print("the main window:", control, file=sys.stderr)
        raise


def snapshot(folder):
    """The books in the folder, by path: all but the lock, the backups and the server's own log."""
    files = {}
    for root, dirs, names in os.walk(folder):
        dirs[:] = [d for d in dirs if d not in ("备份", "日志")]
        for name in names:
            # The paired phones' file tells when each last spoke.
            if name not in (".songhuo.lock", "设备.ini"):
                path = os.path.join(root, name)
                with open(path, "rb") as f:
                    files[os.path.relpath(path, folder)] = f.read()
    return files


if __name__ == "__main__":
    main()
