// The phones' page of 送货明细: a front end of the program, as its windows are. Every figure, message and
// refusal comes from the program; the page only draws them, keeps what could not be sent yet, and sends it
// again, in the order it was made, under the id it got when it was made.
"use strict";

const STORE = {key: "songhuo.key", name: "songhuo.name", role: "songhuo.role", pending: "songhuo.pending",
  offset: "songhuo.offset"};
const TIMEOUT_MS = 6000;      // a request without an answer by then is taken as lost
const RETRY_MS = 3000;        // how often kept entries are tried again while the program does not answer
const POLL_MS = 10000;        // how often an idle page asks the program who it is (a revoked phone learns it)
const WAIT_POLL_MS = 2000;    // the same while the counter has not approved the phone yet
const LIVE_MS = 1500;         // a send taking longer frees the boxes; its entry waits among the kept ones

const $ = (id) => document.getElementById(id);

const state = {
  key: localStorage.getItem(STORE.key) || "",
  role: "",
  online: true,
  offset: Number(localStorage.getItem(STORE.offset) || 0),
  pending: loadPending(),
  flushing: false,
  retryTimer: 0,
  pollTimer: 0,
  live: null,          // the entry just made from the boxes, while its first send is under way
  today: "",
};

function loadPending() {
  try {
    const kept = JSON.parse(localStorage.getItem(STORE.pending) || "[]");
    return Array.isArray(kept) ? kept : [];
  } catch (e) {
    return [];
  }
}

// What is kept of an entry: what was made on the phone and what the program said of it, not the send's state.
function savePending() {
  localStorage.setItem(STORE.pending, JSON.stringify(state.pending,
    (field, value) => (field === "sending" || field === "liveTimer" ? undefined : value)));
  drawPending();
}

// ---- The program's clock ------------------------------------------------------------------------------------

// Both clocks are taken as wall-clock fields, so the offset holds the zones' difference too.
function wallMs(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})$/.exec(text || "");
  return m ? Date.UTC(+m[1], m[2] - 1, +m[3], +m[4], +m[5], +m[6]) : NaN;
}

function phoneWallMs() {
  const d = new Date();
  return Date.UTC(d.getFullYear(), d.getMonth(), d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds(),
    d.getMilliseconds());
}

function takeClock(answer) {
  const now = wallMs(answer && answer.now);
  if (!isNaN(now)) {
    state.offset = now - phoneWallMs();
    localStorage.setItem(STORE.offset, String(state.offset));
  }
  if (answer && typeof answer.today === "string") state.today = answer.today;
}

function programNow() {
  const d = new Date(phoneWallMs() + state.offset);
  const two = (n) => String(n).padStart(2, "0");
  return `${d.getUTCFullYear()}-${two(d.getUTCMonth() + 1)}-${two(d.getUTCDate())} ` +
    `${two(d.getUTCHours())}:${two(d.getUTCMinutes())}:${two(d.getUTCSeconds())}`;
}

// An id made once on the phone, kept with its entry: the program books an id once. (crypto.randomUUID needs
// a secure context, which a page on the shop's address is not; getRandomValues does not.)
function newId() {
  const bytes = new Uint8Array(16);
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

// ---- Talking to the program ---------------------------------------------------------------------------------

class Unreachable extends Error {}

async function api(method, path, body) {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), TIMEOUT_MS);
  const headers = {};
  if (state.key) headers["X-Songhuo-Key"] = state.key;
  if (body !== undefined) headers["Content-Type"] = "application/json";
  let response;
  let data = {};
  try {
    response = await fetch(path, {method, headers, body: body === undefined ? undefined : JSON.stringify(body),
      cache: "no-store", signal: controller.signal});
    const text = await response.text();
    try {
      data = text ? JSON.parse(text) : {};
    } catch (e) {
      data = {};
    }
  } catch (e) {
    setOnline(false);
    throw new Unreachable(String(e));
  } finally {
    clearTimeout(timer);
  }
  // The program tells its clock in every answer but its bare refusals; anything else at this address (a
  // hotel's login page, another machine that took the address) is not the program, and nothing was booked.
  if (!data.now && ![400, 401, 403, 413, 429].includes(response.status)) {
    setOnline(false);
    throw new Unreachable("not the program: " + response.status);
  }
  setOnline(true);
  takeClock(data);
  if (response.status === 401 && state.key && path !== "/api/pair") {
    showRevoked();
  }
  return {status: response.status, data};
}

function setOnline(online) {
  state.online = online;
  drawStatus();
  if (online && state.pending.length) scheduleFlush(0);
}

function drawStatus() {
  const status = $("status");
  status.textContent = state.online ? "已连接" : "没有连接";
  status.classList.toggle("offline", !state.online);
}

// ---- Screens --------------------------------------------------------------------------------------------

function show(id) {
  for (const screen of document.querySelectorAll(".screen")) screen.hidden = screen.id !== id;
  document.body.dataset.screen = id;
}

function pairToken() {
  const m = /(?:^#|&)pair=([0-9a-f]{32})(?:&|$)/.exec(location.hash);
  return m ? m[1] : "";
}

function start() {
  drawStatus();
  drawPending();
  if (/MicroMessenger/i.test(navigator.userAgent)) {
    $("wechat-address").textContent = location.href;
    show("screen-wechat");
    return;
  }
  if (pairToken()) {
    $("pair-name").value = localStorage.getItem(STORE.name) || "";
    show("screen-pair");
    return;
  }
  if (!state.key) {
    show("screen-start");
    return;
  }
  // The role this phone had, drawn at once; the program's answer confirms or changes it.
  const role = localStorage.getItem(STORE.role) || "";
  if (role === "老板") show("screen-owner");
  if (role === "送货员") show("screen-driver");
  whoAmI();
}

async function pair(event) {
  event.preventDefault();
  const name = $("pair-name").value;
  const error = $("err-pair");
  error.hidden = true;
  $("pair-button").disabled = true;
  try {
    const {status, data} = await api("POST", "/api/pair", {token: pairToken(), name});
    if (status === 200 && data.key) {
      state.key = data.key;
      state.role = "";
      localStorage.removeItem(STORE.role);
      localStorage.setItem(STORE.key, data.key);
      localStorage.setItem(STORE.name, name);
      history.replaceState(null, "", location.pathname);
      return whoAmI();
    }
    if (status === 422) {
      $("pair-name").focus();
      return showError(error, data.error || "");
    }
    showError(error, status === 429 ? "试错的次数太多，请过几分钟再扫码。"
      : "这个配对码已经用过或过期了（五分钟有效）。请在柜台的「手机…」窗口重新扫码。");
  } catch (e) {
    showError(error, "连不上柜台的电脑。请确认手机连着店里的 Wi-Fi，再试一次。");
  } finally {
    $("pair-button").disabled = false;
  }
}

async function whoAmI() {
  clearTimeout(state.pollTimer);
  let wait = POLL_MS;
  try {
    const {status, data} = await api("GET", "/api/me");
    if (status === 200) {
      $("phone-name").textContent = data.name || "";
      if (data.role !== state.role || document.body.dataset.screen === "screen-wait") {
        state.role = data.role;
        localStorage.setItem(STORE.role, data.role);
        if (data.role === "老板") openOwner(); else openDriver();
      } else if (state.role === "老板" && !$("tab-today").hidden) {
        refreshOwner();
      }
    } else if (status === 403) {
      state.role = "";
      show("screen-wait");
      wait = WAIT_POLL_MS;
    } else if (status === 401) {
      return;  // showRevoked has drawn it; a revoked phone asks nothing more
    }
  } catch (e) {
    wait = RETRY_MS;
  }
  state.pollTimer = setTimeout(whoAmI, wait);
}

function showRevoked() {
  state.key = "";
  state.role = "";
  localStorage.removeItem(STORE.key);
  localStorage.removeItem(STORE.role);
  clearTimeout(state.pollTimer);
  clearTimeout(state.retryTimer);
  const kept = $("revoked-kept");
  kept.hidden = state.pending.length === 0;
  kept.textContent = `手机上还有 ${state.pending.length} 笔没有发送的记录，没有发出去。`;
  show("screen-revoked");
}

function showError(element, text) {
  element.textContent = text;
  element.hidden = !text;
}

// ---- Completion of the customer's name ----------------------------------------------------------------------

// The counter's own completion, asked for as the name is typed; a late answer to an older text is dropped.
function completion(input, list, onChoose) {
  let asked = 0;
  let debounce = 0;
  const close = () => { list.hidden = true; list.replaceChildren(); };
  input.addEventListener("input", () => {
    clearTimeout(debounce);
    const q = input.value;
    if (!q) return close();
    debounce = setTimeout(async () => {
      const mine = ++asked;
      try {
        const {status, data} = await api("GET", "/api/customers?q=" + encodeURIComponent(q));
        if (mine !== asked || input.value !== q) return;
        if (status !== 200 || !Array.isArray(data.matches) || !data.matches.length) return close();
        list.replaceChildren(...data.matches.map((name) => {
          const item = document.createElement("li");
          const button = document.createElement("button");
          button.type = "button";
          button.textContent = name;
          button.addEventListener("click", () => { input.value = name; close(); onChoose(name); });
          item.append(button);
          return item;
        }));
        list.hidden = false;
      } catch (e) {
        close();  // away from the shop: the name is typed whole
      }
    }, 120);
  });
  input.addEventListener("keydown", (event) => {
    if (event.key === "Escape") close();
  });
  return close;
}

// What the program says of a customer: this month's deliveries, what it owes or holds ahead.
async function showFigures(name, box, errorElement) {
  showError(errorElement, "");
  if (!name) {
    box.hidden = true;
    return;
  }
  try {
    const {status, data} = await api("GET", "/api/customer?name=" + encodeURIComponent(name));
    if (status === 422) {
      box.hidden = true;
      return showError(errorElement, data.error || "");
    }
    if (status !== 200) return;
    const lines = [];
    const head = document.createElement("p");
    head.className = "figures-head";
    head.textContent = data.name + (data.known ? "" : " ");
    if (!data.known) {
      const badge = document.createElement("span");
      badge.className = "badge";
      badge.textContent = "新客户";
      head.append(badge);
    }
    lines.push(head);
    const add = (text, cls) => {
      if (!text) return;
      const p = document.createElement("p");
      p.textContent = text;
      if (cls) p.className = cls;
      lines.push(p);
    };
    add(`${data.month || ""}送货 ${data.monthTotal || "0"}`);
    add(data.balance, /^应收|欠/.test(data.balance || "") ? "owed" : "");
    add(data.containers);
    add(data.tickets);
    if (Array.isArray(data.deliveries) && data.deliveries.length) {
      const list = document.createElement("ol");
      list.className = "list small";
      for (const d of data.deliveries) {
        const item = document.createElement("li");
        item.textContent = `${d.date} ${d.time}  ${d.quantity}`;
        list.append(item);
      }
      lines.push(list);
    }
    box.replaceChildren(...lines);
    box.hidden = false;
  } catch (e) {
    box.hidden = true;
  }
}

// ---- The driver's page -----------------------------------------------------------------------------------

// The boxes of the page where the program's "box" of a refusal is.
const ENTRY_BOXES = {
  delivery: {customer: "customer", quantity: "quantity", stamp: "stamp", id: "stamp"},
  payment: {customer: "payment-customer", amount: "amount", method: "method", remark: "remark",
    stamp: "payment-stamp", id: "payment-stamp"},
};

let closeMatches = () => {};
let closePaymentMatches = () => {};

function openDriver() {
  show("screen-driver");
  refreshToday();
  if (state.pending.length) scheduleFlush(0);
}

function clearErrors() {
  for (const e of document.querySelectorAll("#screen-driver form .error")) showError(e, "");
}

function formEntry(kind) {
  const entry = {id: newId(), kind, stamp: programNow()};
  if (kind === "delivery") {
    entry.customer = $("customer").value;
    entry.quantity = $("quantity").value;
  } else {
    entry.customer = $("payment-customer").value;
    entry.amount = $("amount").value;
    entry.method = $("method").value;
    entry.remark = $("remark").value;
  }
  return entry;
}

// An entry is kept on the phone before it is sent, so that a page closed in the middle of the send loses
// nothing; the boxes keep it until the program has answered, or for LIVE_MS at most.
function submit(kind) {
  clearErrors();
  closeMatches();
  closePaymentMatches();
  if (state.live) return;
  const entry = formEntry(kind);
  state.pending.push(entry);
  savePending();
  state.live = entry;
  setBusy(true);
  entry.liveTimer = setTimeout(() => releaseLive(entry, false), LIVE_MS);
  scheduleFlush(0);
}

// The boxes are done with the live entry: booked, or kept for later (then the boxes are emptied too).
function releaseLive(entry, booked) {
  if (state.live !== entry) return;
  clearTimeout(entry.liveTimer);
  delete entry.liveTimer;
  state.live = null;
  setBusy(false);
  if (entry.kind === "delivery") {
    // The money is most often taken at the same door: the payment's customer is the one just delivered to.
    $("payment-customer").value = entry.customer;
    $("quantity").value = "";
    $("customer").value = "";
    $("figures").hidden = true;
    $("customer").focus();
  } else {
    $("amount").value = "";
    $("remark").value = "";
  }
  drawPending();
  if (!booked) {
    say(`已保存在手机上（未同步），${state.online ? "等柜台回答后" : "连上店里的 Wi-Fi 后"}自动发送。`);
  }
}

// While the boxes' entry is on its way, a second press of 送货 or 收款 would book it twice over.
function setBusy(busy) {
  $("deliver").disabled = busy;
  $("pay").disabled = busy;
}

function say(text) {
  $("message").textContent = text;
}

function scheduleFlush(delay) {
  clearTimeout(state.retryTimer);
  state.retryTimer = setTimeout(flush, delay);
}

function sendable(entry) {
  const body = {id: entry.id, stamp: entry.stamp, customer: entry.customer};
  if (entry.kind === "delivery") {
    body.quantity = entry.quantity;
  } else {
    body.amount = entry.amount;
    body.method = entry.method;
    body.remark = entry.remark;
  }
  return body;
}

// Sends the kept entries one after another in the order they were made. An entry leaves the phone only when
// the program has answered for it; one that got no answer goes again under the same id.
async function flush() {
  if (state.flushing || !state.key || state.role !== "送货员") return;
  state.flushing = true;
  let booked = 0;
  try {
    for (;;) {
      const entry = state.pending.find((e) => !e.error);
      if (!entry) break;
      entry.sending = true;
      drawPending();
      let answer;
      try {
        answer = await api("POST", entry.kind === "delivery" ? "/api/delivery" : "/api/payment", sendable(entry));
      } catch (e) {
        entry.sending = false;
        drawPending();
        if (state.live === entry) releaseLive(entry, false);
        scheduleFlush(RETRY_MS);
        break;
      } finally {
        entry.sending = false;
      }
      const {status, data} = answer;
      if (status === 401) break;
      if (status === 403) {
        whoAmI();
        break;
      }
      if (status === 200) {
        state.pending.splice(state.pending.indexOf(entry), 1);
        savePending();
        booked++;
        if (state.live === entry) {
          releaseLive(entry, true);
          say(data.message || "已记下。");
        }
        continue;
      }
      const error = status === 422 ? (data.error || "") : "程序读不懂这笔记录（" + status + "）";
      const box = (ENTRY_BOXES[entry.kind] || {})[data.box] || "";
      if (state.live === entry) {
        // Still in the boxes: mended there, and kept nowhere else.
        state.pending.splice(state.pending.indexOf(entry), 1);
        savePending();
        clearTimeout(entry.liveTimer);
        state.live = null;
        setBusy(false);
        showError($("err-" + (box || (entry.kind === "delivery" ? "stamp" : "payment-stamp"))), error);
        const input = $(box);
        if (input && input.tagName !== "P") input.focus();
        continue;
      }
      entry.error = error;
      entry.box = data.box || "";
      savePending();
    }
  } finally {
    state.flushing = false;
    drawPending();
  }
  if (booked) {
    refreshToday();
    if (state.pending.length === 0 && !state.live) say(`已同步 ${booked} 笔。`);
  }
}

const FIELDS = {
  delivery: [["customer", "客户"], ["quantity", "数量"], ["stamp", "时间"]],
  payment: [["customer", "客户"], ["amount", "金额"], ["method", "方式"], ["remark", "备注"], ["stamp", "时间"]],
};

// Each entry's drawing is kept while the entry is as it was, so that a driver mending a refused one does not
// lose what he types (or the box he types in) when the page tries to send the others.
const drawn = new Map();

function drawPending() {
  const list = $("pending-list");
  const waiting = state.pending.filter((e) => e !== state.live);
  $("pending").hidden = waiting.length === 0;
  $("pending-count").textContent = String(waiting.length);
  const nodes = waiting.map((entry) => {
    const look = JSON.stringify(entry, (field, value) => (field === "liveTimer" ? undefined : value));
    const kept = drawn.get(entry.id);
    if (kept && kept.look === look) return kept.node;
    const node = drawEntry(entry);
    drawn.set(entry.id, {look, node});
    return node;
  });
  for (const id of drawn.keys()) {
    if (!waiting.some((e) => e.id === id)) drawn.delete(id);
  }
  const shown = [...list.children];
  if (shown.length !== nodes.length || shown.some((node, i) => node !== nodes[i])) list.replaceChildren(...nodes);
}

function drawEntry(entry) {
  const item = document.createElement("li");
  item.className = "entry" + (entry.error ? " refused" : "");
  item.dataset.id = entry.id;
  const what = document.createElement("p");
  what.className = "entry-what";
  what.textContent = entry.kind === "delivery"
    ? `送货 ${entry.customer} ${entry.quantity}`
    : `收款 ${entry.customer} ${entry.amount} ${entry.method}${entry.remark ? " " + entry.remark : ""}`;
  const when = document.createElement("span");
  when.className = "quiet";
  when.textContent = " " + entry.stamp.slice(11, 16) + (entry.sending ? " 发送中…" : " 未同步");
  what.append(when);
  item.append(what);
  if (!entry.error) return item;

  // Refused by the program: the driver mends it here, the program's message beside the box at fault, or drops it.
  const inputs = {};
  for (const [field, label] of FIELDS[entry.kind]) {
    const row = document.createElement("label");
    row.className = "mend";
    row.textContent = label;
    const input = document.createElement("input");
    input.type = "text";
    input.value = entry[field];
    input.name = field;
    if (field === "quantity") input.inputMode = "numeric";
    if (field === "amount") input.inputMode = "decimal";
    inputs[field] = input;
    row.append(input);
    item.append(row);
    if (field === (entry.box === "id" ? "stamp" : entry.box)) item.append(errorLine(entry.error));
  }
  if (!FIELDS[entry.kind].some(([f]) => f === entry.box || (entry.box === "id" && f === "stamp"))) {
    item.append(errorLine(entry.error));
  }
  const again = document.createElement("button");
  again.type = "button";
  again.className = "again";
  again.textContent = "重新发送";
  again.addEventListener("click", () => {
    for (const field in inputs) entry[field] = inputs[field].value;
    // Refused, so nothing was booked under the old id; the mended entry is a new request.
    entry.id = newId();
    delete entry.error;
    delete entry.box;
    savePending();
    scheduleFlush(0);
  });
  const drop = document.createElement("button");
  drop.type = "button";
  drop.className = "drop";
  drop.textContent = "放弃这笔";
  drop.addEventListener("click", () => {
    if (!confirm("放弃这笔记录？它不会记到账上。")) return;
    state.pending.splice(state.pending.indexOf(entry), 1);
    savePending();
  });
  const buttons = document.createElement("div");
  buttons.className = "buttons";
  buttons.append(again, drop);
  item.append(buttons);
  return item;
}

function errorLine(text) {
  const p = document.createElement("p");
  p.className = "error";
  p.textContent = text;
  return p;
}

function deliveryItem(d, withDevice) {
  const item = document.createElement("li");
  const time = document.createElement("span");
  time.className = "quiet";
  time.textContent = d.time;
  const customer = document.createElement("span");
  customer.className = "who";
  customer.textContent = d.customer;
  const quantity = document.createElement("span");
  quantity.className = "qty";
  quantity.textContent = d.quantity;
  item.append(time, customer, quantity);
  if (withDevice && d.device) {
    const device = document.createElement("span");
    device.className = "quiet device";
    device.textContent = d.device;
    item.append(device);
  }
  return item;
}

async function refreshToday() {
  try {
    const {status, data} = await api("GET", "/api/today");
    if (status !== 200) return;
    const owner = state.role === "老板";
    $(owner ? "owner-today-date" : "today-date").textContent = data.date || "";
    $(owner ? "owner-today-list" : "today-list").replaceChildren(
      ...(data.deliveries || []).map((d) => deliveryItem(d, owner)));
    if (owner) $("owner-today-total").textContent = data.total !== undefined ? `合计 ${data.total}` : "";
  } catch (e) {
    // kept as it was shown
  }
}

// ---- The owner's page ------------------------------------------------------------------------------------

function openOwner() {
  show("screen-owner");
  refreshOwner();
}

function refreshOwner() {
  refreshToday();
  refreshTotals();
}

async function refreshTotals() {
  try {
    const {status, data} = await api("GET", "/api/totals");
    if (status !== 200) return;
    const card = (title, part) => {
      const div = document.createElement("div");
      div.className = "card";
      const h = document.createElement("p");
      h.className = "card-title";
      h.textContent = title;
      const when = document.createElement("p");
      when.className = "quiet";
      when.textContent = part.date || part.month || "";
      const q = document.createElement("p");
      q.innerHTML = "数量 <b></b>";
      q.querySelector("b").textContent = part.quantity;
      const a = document.createElement("p");
      a.innerHTML = "金额 <b></b>";
      a.querySelector("b").textContent = part.amount;
      div.append(h, when, q, a);
      return div;
    };
    $("totals").replaceChildren(card("今天", data.day || {}), card("本月", data.month || {}));
  } catch (e) {
    // kept as it was shown
  }
}

async function refreshReceivables() {
  try {
    const {status, data} = await api("GET", "/api/receivables");
    if (status !== 200) return;
    $("receivables-title").textContent = `应收款 ${data.date || ""}`;
    const columns = data.columns || [];
    const cards = (data.rows || []).map((row) => rowCard(columns, row, ""));
    if (data.total) cards.push(rowCard(columns, data.total, "total-card"));
    $("receivables").replaceChildren(...cards);
  } catch (e) {
    // kept as it was shown
  }
}

// One row of a table too wide for a phone, as a card: its first cell on top, the others under their heads.
function rowCard(columns, row, cls) {
  const div = document.createElement("div");
  div.className = "card " + cls;
  const title = document.createElement("p");
  title.className = "card-title";
  title.textContent = row[0];
  const grid = document.createElement("dl");
  for (let i = 1; i < row.length; i++) {
    if (row[i] === "" || row[i] === undefined) continue;
    const dt = document.createElement("dt");
    dt.textContent = columns[i] || "";
    const dd = document.createElement("dd");
    dd.textContent = row[i];
    grid.append(dt, dd);
  }
  div.append(title, grid);
  return div;
}

async function showStatement(event) {
  event.preventDefault();
  const customer = $("statement-customer").value;
  const month = $("statement-month").value;
  showError($("err-statement-customer"), "");
  showError($("err-statement-month"), "");
  try {
    const {status, data} = await api("GET", "/api/statement?customer=" + encodeURIComponent(customer) +
      "&month=" + encodeURIComponent(month));
    if (status === 422) {
      const at = data.box === "month" ? "err-statement-month" : "err-statement-customer";
      return showError($(at), data.error || "");
    }
    if (status !== 200) return;
    const parts = [];
    const title = document.createElement("h2");
    title.textContent = data.title || "";
    parts.push(title);
    for (const note of data.notes || []) {
      const p = document.createElement("p");
      p.className = "owed";
      p.textContent = note;
      parts.push(p);
    }
    const scroller = document.createElement("div");
    scroller.className = "scroller";
    const table = document.createElement("table");
    const headRow = document.createElement("tr");
    for (const c of data.columns || []) {
      const th = document.createElement("th");
      th.textContent = c;
      headRow.append(th);
    }
    const thead = document.createElement("thead");
    thead.append(headRow);
    const tbody = document.createElement("tbody");
    for (const row of data.rows || []) {
      const tr = document.createElement("tr");
      for (const cell of row) {
        const td = document.createElement("td");
        td.textContent = cell;
        tr.append(td);
      }
      tbody.append(tr);
    }
    table.append(thead, tbody);
    scroller.append(table);
    parts.push(scroller);
    $("statement").replaceChildren(...parts);
  } catch (e) {
    // kept as it was shown
  }
}

function openTab(id) {
  for (const button of document.querySelectorAll(".tabs button")) {
    button.setAttribute("aria-selected", String(button.dataset.tab === id));
  }
  for (const tab of document.querySelectorAll(".tab")) tab.hidden = tab.id !== id;
  if (id === "tab-today") refreshOwner();
  if (id === "tab-receivables") refreshReceivables();
  if (id === "tab-statement" && !$("statement-month").value) {
    $("statement-month").value = (state.today.match(/^\d+年\d+月/) || [""])[0];
  }
}

// ---- Wiring ---------------------------------------------------------------------------------------------------

function wire() {
  $("pair-form").addEventListener("submit", pair);
  closeMatches = completion($("customer"), $("matches"), (name) => {
    showFigures(name, $("figures"), $("err-customer"));
    $("quantity").focus();
  });
  closePaymentMatches = completion($("payment-customer"), $("payment-matches"), () => $("amount").focus());
  $("payment-customer").addEventListener("keydown", (event) => {
    if (event.key === "Enter" && !event.isComposing) {
      event.preventDefault();
      closePaymentMatches();
      $("amount").focus();
    }
  });
  $("customer").addEventListener("keydown", (event) => {
    if (event.key !== "Enter" || event.isComposing) return;
    event.preventDefault();
    closeMatches();
    showFigures($("customer").value, $("figures"), $("err-customer"));
    $("quantity").focus();
  });
  $("delivery-form").addEventListener("submit", (event) => {
    event.preventDefault();
    submit("delivery");
  });
  $("amount").addEventListener("keydown", (event) => {
    if (event.key === "Enter" && !event.isComposing) {
      event.preventDefault();
      $("remark").focus();
    }
  });
  $("payment-form").addEventListener("submit", (event) => {
    event.preventDefault();
    submit("payment");
  });
  const closeStatementMatches = completion($("statement-customer"), $("statement-matches"), (name) => {
    showFigures(name, $("statement-figures"), $("err-statement-customer"));
    $("statement-month").focus();
  });
  $("statement-form").addEventListener("submit", (event) => {
    closeStatementMatches();
    showFigures($("statement-customer").value, $("statement-figures"), $("err-statement-customer"));
    showStatement(event);
  });
  for (const button of document.querySelectorAll(".tabs button")) {
    button.addEventListener("click", () => openTab(button.dataset.tab));
  }
  // Back from sleep or from another app, or the network back: ask at once instead of at the next tick.
  const wake = () => {
    if (!state.key) return;
    whoAmI();
    if (state.pending.length) scheduleFlush(0);
    if (state.role === "老板") refreshOwner();
  };
  document.addEventListener("visibilitychange", () => { if (!document.hidden) wake(); });
  window.addEventListener("online", wake);
  window.addEventListener("pageshow", (event) => { if (event.persisted) wake(); });
  window.addEventListener("storage", (event) => {
    if (event.key === STORE.pending) {
      state.pending = loadPending();
      drawPending();
    }
  });
}

wire();
start();
