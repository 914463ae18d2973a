#!/usr/bin/env python3
"""The phones' page in a real browser: headless Chromium driven by Selenium, at a phone's screen size
(360 x 780) with touch, talking to a server at an address of a network namespace this test makes (never the
loopback address: the page must run as a phone at the shop's address runs it, without a secure context).
The namespace's link is cut and slowed to lose the connection, in the middle of a send and after the
program booked.

    page_test.py stand-in PAGE_FOLDER

Needs root (ip netns), chromium, chromedriver and python3-selenium; without them it says so and ends with 77
(skipped). Everything it starts it stops, and the namespace goes with it.
"""

import contextlib
import json
import os
import secrets
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
HERE = os.path.dirname(os.path.abspath(__file__))
PORT = 8808
# What the page's send waits for before it takes a request as lost (TIMEOUT_MS in app.js), and a margin.
PAGE_TIMEOUT = 6.0
ANDROID_UA = ("Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) "
              "Chrome/120.0.0.0 Mobile Safari/537.36")


def skip(why):
    print(f"SKIPPED: {why}")
    sys.exit(SKIPPED)


def run(*args, check=True):
    return subprocess.run(args, check=check, capture_output=True, text=True)


def wait_for(what, condition, timeout=15.0):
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


class StandIn:
    """The stand-in server (stand_in_server.py) in the namespace: what it booked, and the counter's approval."""

    def __init__(self, network, page):
        self.folder = tempfile.mkdtemp(prefix="songhuo-page-")
        self.token = secrets.token_hex(16)
        self.process = subprocess.Popen(network.inside(
            sys.executable, os.path.join(HERE, "stand_in_server.py"), page, self.folder, network.address,
            str(PORT), self.token))
        self.base = f"http://{network.address}:{PORT}"

    def pairing_address(self):
        return f"{self.base}/#pair={self.token}"

    def set_role(self, role):
        with open(os.path.join(self.folder, "role"), "w", encoding="utf-8") as f:
            f.write(role)

    def booked(self):
        """What was booked, in order: (kind, customer, quantity or amount)."""
        try:
            with open(os.path.join(self.folder, "booked.jsonl"), encoding="utf-8") as f:
                lines = [json.loads(line) for line in f]
        except FileNotFoundError:
            return []
        return [(b["kind"], b["customer"], b.get("quantity", b.get("amount"))) for b in lines]

    def close(self):
        self.process.kill()
        self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


class Phone:
    """Chromium as a phone: 360 x 780 CSS pixels, touch, a phone's user agent, its storage in a profile of its
    own that outlives a closed page."""

    def __init__(self, profile):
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
            "userAgent": ANDROID_UA})
        self.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
        self.driver.set_page_load_timeout(30)

    def open(self, address):
        self.driver.get(address)

    def reopen(self, address):
        """The page closed (its tab gone) and opened again in a new one."""
        old = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        new = self.driver.current_window_handle
        self.driver.switch_to.window(old)
        self.driver.close()
        self.driver.switch_to.window(new)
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
    if len(sys.argv) < 3 or sys.argv[1] != "stand-in":
        sys.exit(__doc__)
    page = sys.argv[2]
    if os.geteuid() != 0:
        skip("a network namespace needs root")
    for tool in ("ip", "tc", "chromium", "chromedriver"):
        if not shutil.which(tool):
            skip(f"{tool} is missing")
    try:
        import selenium  # noqa: F401
    except ImportError:
        skip("python3-selenium is missing")

    profile = tempfile.mkdtemp(prefix="songhuo-phone-")
    with contextlib.ExitStack() as stack:
        stack.callback(shutil.rmtree, profile, ignore_errors=True)
        network = Network()
        stack.callback(network.close)
        program = StandIn(network, page)
        stack.callback(program.close)
        phone = Phone(profile)
        stack.callback(phone.close)
        try:
            cases(network, program, phone)
        except BaseException:
            phone.tell()
            raise
    print("the phones' page: every case passed")


def cases(network, program, phone):
    # Pairing with the QR's address: a name for the phone, then the counter's approval.
    address = program.pairing_address()
    wait_for("the server listening", lambda: run("ip", "netns", "exec", network.name, "ss", "-ltn",
                                               check=False).stdout.count(f":{PORT} ") > 0)
    phone.open(address)
    wait_for("the pairing form", lambda: phone.screen() == "screen-pair")
    phone.type("pair-name", "小王的手机")
    phone.tap("pair-button")
    wait_for("等待柜台批准", lambda: phone.screen() == "screen-wait")
    assert "等待柜台批准" in phone.text("screen-wait")
    assert "#pair" not in phone.driver.current_url, "a reload would pair again"
    program.set_role("送货员")
    wait_for("the driver's page after the approval", lambda: phone.screen() == "screen-driver")
    assert not phone.wider_than_screen()

    # The counter's completion, then two deliveries, each by Enter on the phone's keyboard.
    phone.type("customer", "djfd")
    wait_for("东街饭店 offered for djfd", lambda: "东街饭店" in phone.text("matches") and phone.shown("matches"))
    phone.driver.find_element("css selector", "#matches button").click()
    assert phone.el("customer").get_attribute("value") == "东街饭店"
    wait_for("the customer's figures", lambda: phone.shown("figures"))
    phone.type("quantity", "10", enter=True)
    wait_for("the first delivery booked", lambda: program.booked() == [("delivery", "东街饭店", "10")])
    deliver(phone, "西湖酒家", "05")
    wait_for("the second delivery booked", lambda: len(program.booked()) == 2)
    assert program.booked()[1] == ("delivery", "西湖酒家", "05")
    wait_for("today's deliveries, newest first",
             lambda: phone.text("today-list").startswith(phone.text("today-list")[:8]) and
             phone.driver.find_elements("css selector", "#today-list li .who")[0].text == "西湖酒家")
    assert phone.pending_count() == 0 and phone.kept() == []

    # Refusals: the program's message at the box at fault, nothing booked, nothing kept.
    for customer, quantity, box in (("", "5", "customer"), ("vip", "5", "customer"), ("=1+1", "5", "customer"),
                                    ("东街饭店", "", "quantity")):
        before = program.booked()
        deliver(phone, customer, quantity)
        wait_for(f"the refusal of {customer!r} {quantity!r} at the {box} box", lambda: phone.shown(f"err-{box}"))
        assert phone.text(f"err-{box}"), box
        assert program.booked() == before and phone.kept() == []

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
    before = program.booked()
    assert len(before) == 2
    time.sleep(1)
    network.restore()
    phone.reopen(program.base + "/")
    wait_for("the kept entries sent", lambda: phone.kept() == [] and len(program.booked()) == 6, timeout=20)
    assert program.booked()[2:] == [("delivery", c, q) for c, q in entries] + [("payment", "东街饭店", "50.00")]
    wait_for("nothing left 未同步", lambda: phone.pending_count() == 0)

    # The link cut in the middle of a send: the request slowed on its way to the program, cut before it got
    # there; sent again once the link is back, booked once.
    with network.slow(towards_program=True):
        deliver(phone, "西湖酒家", "7")
        wait_for("the send under way", lambda: "发送中" in phone.text("pending-list") or
                 phone.el("quantity").get_attribute("value") == "7")
        network.cut()
    time.sleep(PAGE_TIMEOUT + 1)
    assert len(program.booked()) == 6 and len(phone.kept()) == 1
    network.restore()
    wait_for("the cut entry booked", lambda: phone.kept() == [] and len(program.booked()) == 7, timeout=20)
    assert program.booked()[6] == ("delivery", "西湖酒家", "7")

    # The reply lost after the program booked: booked once however often it is sent again.
    with network.slow(towards_program=False):
        deliver(phone, "东方小学", "8")
        wait_for("the program booking it", lambda: len(program.booked()) == 8)
        network.cut()
    time.sleep(PAGE_TIMEOUT + 1)
    assert len(phone.kept()) == 1, "the page kept the entry whose answer it never got"
    network.restore()
    wait_for("the entry answered again", lambda: phone.kept() == [], timeout=20)
    time.sleep(1)
    assert program.booked()[7:] == [("delivery", "东方小学", "8")], program.booked()

    # A revoked phone: its page says so, and what is entered afterwards is not sent.
    program.set_role("已撤销")
    phone.driver.refresh()
    wait_for("the revoked page", lambda: phone.screen() == "screen-revoked")
    assert "已被取消" in phone.text("screen-revoked")


if __name__ == "__main__":
    main()
