#!/usr/bin/env python3
"""A stand-in for the program's server, to the phones' HTTP interface (docs/phones.md), for working on the page
and its browser test where the program is not built: it serves the page's files from src/phones/page and keeps
what it books in FOLDER/booked.jsonl, one line an entry. The test drives the counter's side through FOLDER:
writing FOLDER/role (送货员, 老板, 已撤销) approves or revokes the paired phone.

    stand_in_server.py PAGE_FOLDER FOLDER ADDRESS PORT TOKEN
"""

import datetime
import json
import os
import secrets
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

PAGE, FOLDER, ADDRESS, PORT, TOKEN = sys.argv[1:6]
FILES = {"/": ("index.html", "text/html; charset=utf-8"), "/app.js": ("app.js", "text/javascript; charset=utf-8"),
         "/app.css": ("app.css", "text/css; charset=utf-8"), "/icon.svg": ("icon.svg", "image/svg+xml")}
CUSTOMERS = ["东街饭店", "西湖酒家", "东方小学"]
INITIALS = {"东街饭店": "djfd", "西湖酒家": "xhjj", "东方小学": "dfxx"}
lock = threading.Lock()
devices = {}      # key -> name
answers = {}      # id -> (status, body)


def now():
    return datetime.datetime.now()


def clock():
    n = now()
    return {"now": n.strftime("%Y-%m-%d %H:%M:%S"), "today": f"{n.year}年{n.month}月{n.day}日"}


def role():
    try:
        with open(os.path.join(FOLDER, "role"), encoding="utf-8") as f:
            return f.read().strip()
    except FileNotFoundError:
        return "待批准"


def booked():
    try:
        with open(os.path.join(FOLDER, "booked.jsonl"), encoding="utf-8") as f:
            return [json.loads(line) for line in f]
    except FileNotFoundError:
        return []


def refuse_customer(name):
    if name == "":
        return "请输入客户名称"
    if name.lower() == "vip":
        return "客户名称不能是 vip"
    if name[:1] in "=+-@":
        return "客户名称不能以 = + - @ 开头"
    return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, content_type="application/json; charset=utf-8"):
        data = body if isinstance(body, bytes) else json.dumps(body, ensure_ascii=False).encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        self.wfile.write(data)

    def device(self):
        key = self.headers.get("X-Songhuo-Key", "")
        if key not in devices or role() == "已撤销":
            self.answer(401, {})
            return None
        if role() == "待批准":
            self.answer(403, {})
            return None
        return devices[key]

    def do_GET(self):
        url = urlparse(self.path)
        q = {k: v[0] for k, v in parse_qs(url.query).items()}
        if not url.path.startswith("/api/"):
            if url.path not in FILES:
                return self.answer(404, b"", "text/plain")
            name, content_type = FILES[url.path]
            with open(os.path.join(PAGE, name), "rb") as f:
                return self.answer(200, f.read(), content_type)
        name = self.device()
        if name is None:
            return
        if url.path == "/api/me":
            return self.answer(200, {"name": name, "role": role(), **clock()})
        if url.path == "/api/customers":
            text = q.get("q", "")
            matches = [c for c in CUSTOMERS if text and (text in c or INITIALS[c].startswith(text))]
            return self.answer(200, {"matches": matches, **clock()})
        if url.path == "/api/customer":
            customer = q.get("name", "")
            refusal = refuse_customer(customer)
            if refusal:
                return self.answer(422, {"error": refusal, "box": "customer", **clock()})
            mine = [b for b in booked() if b["customer"] == customer and b["kind"] == "delivery"]
            return self.answer(200, {"name": customer, "known": customer in CUSTOMERS, "month": "本月",
                                     "monthTotal": str(sum(int(b["quantity"]) for b in mine)),
                                     "deliveries": [], "balance": "", **clock()})
        if url.path == "/api/today":
            mine = [b for b in booked() if b["kind"] == "delivery" and (role() == "老板" or b["device"] == name)]
            body = {"date": clock()["today"], "deliveries": [
                {"time": b["stamp"][11:], "customer": b["customer"], "quantity": b["quantity"], "device": b["device"]}
                for b in reversed(mine)], **clock()}
            if role() == "老板":
                body["total"] = str(sum(int(b["quantity"]) for b in mine))
            return self.answer(200, body)
        if role() != "老板":
            return self.answer(403, {})
        if url.path == "/api/totals":
            total = str(sum(int(b["quantity"]) for b in booked() if b["kind"] == "delivery"))
            return self.answer(200, {"today": {"date": clock()["today"], "quantity": total, "amount": "0.00"},
                                     "month": {"month": "本月", "quantity": total, "amount": "0.00"}, **clock()})
        if url.path == "/api/receivables":
            return self.answer(200, {"date": clock()["today"], "columns": ["客户", "应收金额"], "rows": [],
                                     "total": ["合计", "0.00"], **clock()})
        return self.answer(404, {})

    def do_POST(self):
        body = json.loads(self.rfile.read(int(self.headers.get("Content-Length", 0))) or b"{}")
        if self.path == "/api/pair":
            if body.get("token") != TOKEN:
                return self.answer(401, {})
            key = secrets.token_hex(32)
            devices[key] = body.get("name", "")
            return self.answer(200, {"key": key, **clock()})
        name = self.device()
        if name is None:
            return
        if role() != "送货员":
            return self.answer(403, {})
        with lock:
            if body.get("id") in answers:
                return self.answer(*answers[body["id"]])
            kind = "delivery" if self.path == "/api/delivery" else "payment"
            refusal = refuse_customer(body.get("customer", ""))
            answer = (422, {"error": refusal, "box": "customer", **clock()}) if refusal else None
            if not answer and kind == "delivery" and not body.get("quantity", "").isdigit():
                answer = (422, {"error": "请输入数量", "box": "quantity", **clock()})
            if not answer:
                with open(os.path.join(FOLDER, "booked.jsonl"), "a", encoding="utf-8") as f:
                    f.write(json.dumps({**body, "kind": kind, "device": name}, ensure_ascii=False) + "\n")
                answer = (200, {"booked": True, "message": f"{body['customer']} 已记下", "balance": "", **clock()})
            answers[body["id"]] = answer
            return self.answer(*answer)


class Server(ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        pass  # a connection the test cut


Server((ADDRESS, int(PORT)), Handler).serve_forever()
