// The phones' requests on the program's thread. Every rule a phone meets is
// the counter's: a delivery and a payment go through the very operations of
// MainWindow and 收款… (phone_desk.h), and the answers read the files as
// the counter's windows do. What is the phones' own: the pairing, the
// keys, the roles, the ids of the entries booked and the stamp's bounds.
#include "phones/phone_service.h"

#include <algorithm>
#include <cstdio>

#include "accounts/account_book.h"
#include "accounts/entry_forms.h"
#include "accounts/entry_windows.h"
#include "accounts/kept_accounts.h"
#include "accounts/operations.h"
#include "accounts/receivables_view.h"
#include "delivery/delivery_files.h"
#include "delivery/delivery_log.h"
#include "delivery/operations.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "lookup/name_index.h"
#include "money/calendar.h"
#include "money/money.h"
#include "phones/phone_desk.h"
#include "phones/secrets.h"
#include "platform/csv.h"
#include "platform/names.h"
#include "platform/numbers.h"
#include "statement/statement_view.h"

namespace songhuo {
namespace {

namespace m = main_window;
namespace p = payment_window;

constexpr std::string_view kEmpty = "{}";
// Both bounds are inclusive: a stamp exactly 60 seconds ahead, or exactly 604800 seconds old, is
// still booked.
constexpr std::int64_t kStampAheadSeconds = 60;
constexpr std::int64_t kStampOldestSeconds = 7 * 24 * 60 * 60;

// Unlike ok, it carries neither the time nor a message: the status alone tells the phone what
// happened.
PhoneAnswer bare(int status) { return {status, "application/json; charset=utf-8", std::string(kEmpty), {}}; }

// Seconds since 1970-01-01 00:00:00 of the program's clock.
std::int64_t secondsOf(const DateTime& t) {
    // The day number is widened first so that the product is made in 64 bits; a 32-bit int would
    // overflow from day 24856 on. For 1970-01-02 00:01:05 the result is 86400 + 65 = 86465.
    return std::int64_t{dayNumber(Date{t.year, t.month, t.day})} * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

// "2027-01-03 14:55:27", a time that exists; nothing otherwise.
std::optional<DateTime> parseStamp(std::string_view s) {
    // The length is checked first, which keeps every index here and in number() inside the text.
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':') {
        return std::nullopt;
    }
    // Gives -1 where a character is not a digit, and the range checks below refuse that. At most
    // four digits are read, so the value cannot overflow.
    auto number = [&](std::size_t at, std::size_t n) -> int {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (s[i] < '0' || s[i] > '9') return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    const DateTime t{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
    // The month is tested before daysInMonth is asked about it, and 29 February passes or fails by
    // its year.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(YearMonth{t.year, t.month}) ||
        t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59) {
        return std::nullopt;
    }
    return t;
}

// The ids a phone makes for its entries: 1 to 64 of A-Z a-z 0-9 _ -, not
// beginning with "-" (a spreadsheet opening the file of ids would run it).
bool validEntryId(std::string_view id) {
    if (id.empty() || id.size() > 64 || id.front() == '-') return false;
    // The ranges are spelled out so that the answer does not depend on the locale and bytes beyond
    // ASCII are refused.
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A query's value, %XX and + decoded; nothing where an escape is broken.
std::optional<std::string> decodeQueryValue(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%') {
            // Both digits must be there: "%4" is broken, while "%41" gives 4 * 16 + 1 = 65, the
            // letter A.
            if (i + 2 >= s.size()) return std::nullopt;
            const int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The target's path and its query's fields; nothing where the query is broken.
std::optional<std::pair<std::string, std::map<std::string, std::string>>> splitTarget(std::string_view target) {
    const std::size_t q = target.find('?');
    // Where there is no "?", q is npos and substr takes the whole target. The path is kept as
    // sent, with its escapes undecoded.
    std::pair<std::string, std::map<std::string, std::string>> out{std::string(target.substr(0, q)), {}};
    if (q == std::string_view::npos) return out;
    std::string_view rest = target.substr(q + 1);
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view part = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        if (part.empty()) continue;
        const std::size_t eq = part.find('=');
        // Only the first "=" divides, so "a=b=c" is the field a with the value "b=c". A part
        // without one is a name with an empty value.
        std::optional<std::string> name = decodeQueryValue(part.substr(0, eq));
        std::optional<std::string> value =
            decodeQueryValue(eq == std::string_view::npos ? std::string_view{} : part.substr(eq + 1));
        if (!name || !value) return std::nullopt;
        // emplace leaves an existing entry alone, so of "q=1&q=2" the first value stays.
        out.second.emplace(std::move(*name), std::move(*value));
    }
    return out;
}

// A missing field and an empty one look the same to the callers, which refuse or default both
// alike.
std::string field(const std::map<std::string, std::string>& fields, const std::string& name) {
    auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
}

std::string u8(const Text& gbk) { return decodeGbk(gbk); }

// A runtime over the desk that shares what the counter's keeps between
// operations (the customers' list, the ledgers', the accounts'), so that
// either sees what the other booked.
struct DeskRuntime {
    // Declared before rt, which is built on it and must be destroyed first.
    PhoneDesk desk;
    Runtime rt;
    DeskRuntime(Runtime& counter, const DateTime& stamp)
        : desk(counter.runDirectory(), stamp), rt(desk, counter.disk()) {
        rt.globals.vipIniPath = counter.globals.vipIniPath;
        rt.names = counter.names;
        rt.ledgers = counter.ledgers;
        // The counter may not have asked for its accounts yet. They are asked for here, so that
        // the next line shares the counter's own rather than an empty pointer.
        if (!counter.accounts) keptAccounts(counter);
        rt.accounts = counter.accounts;
        rt.registry = counter.registry;
    }
};

// A delivery log's lines, with the phone each came from (empty: the counter).
struct DayLine {
    LoggedDelivery d;
    std::string device;  // UTF-8
};
// Lines come back in the order of the file. The callers that show them walk backwards to put the
// latest first.
std::vector<DayLine> logLines(StagedFiles& files, const Path& folder, const Text& yearMonth) {
    std::vector<DayLine> lines;
    for (const CsvRecord& r : parseCsv(wholeFileText(files, deliveryLogPath(folder, yearMonth)))) {
        // Four fields are a line of the counter's, five a phone's with its name last. The heading
        // and lines of another length are passed over.
        if ((r.size() != 4 && r.size() != 5) || r[0] == "日期") continue;
        std::optional<Text> date = encodeGbk(r[0]), time = encodeGbk(r[1]), customer = encodeGbk(r[2]),
                            quantity = encodeGbk(r[3]);
        // A line with a field that GBK cannot hold is left out whole, rather than shown in part.
        if (!date || !time || !customer || !quantity) continue;
        lines.push_back({{*date, *time, *customer, *quantity}, r.size() == 5 ? r[4] : std::string()});
    }
    return lines;
}

// The clock part of a log's time: 14:55:27 of 2027-01-03 14:55:27.
std::string clockPart(const Text& time) { return time.size() > 11 ? time.substr(11) : time; }

Text monthOfNow(const DateTime& now) { return yearMonthText(YearMonth{now.year, now.month}); }

}  // namespace

// There is one token at a time, so a new one puts the earlier one out of use at once. Its issue
// time is what pair measures its age from.
std::string PhoneService::newPairingToken() {
    token_ = randomHex(16);
    tokenIssued_ = secondsOf(rt_.now());
    return token_;
}

// Adds the program's time and date to whatever the caller has gathered. Booked answers are filed
// before they come through here, so one repeated later carries the time of the repeat, not of the
// booking.
PhoneAnswer PhoneService::ok(JsonObject fields) {
    const DateTime now = rt_.now();
    fields.text("now", u8(logTimeText(now))).text("today", u8(dateText(dateOf(now))));
    return {200, "application/json; charset=utf-8", fields.str(), {}};
}

// box names the field of the request the message is about. The status is 422, but the body carries
// the time and date as a successful answer does.
PhoneAnswer PhoneService::refused(const std::string& message, std::string_view box) {
    JsonObject fields;
    fields.text("error", message).text("box", box);
    PhoneAnswer a = ok(std::move(fields));
    a.status = 422;
    return a;
}

std::vector<PairedPhone> PhoneService::phones() {
    StagedFiles files = rt_.stageFiles();
    return readPairedPhones(files, rt_.runDirectory());
}

// Returns nothing on success and the message to show otherwise. The phone's line is read afresh
// and only its role changed, so its other fields stay as the file has them.
std::optional<Text> PhoneService::setRole(const std::string& keyHash, PhoneRole role) {
    StagedFiles files = rt_.stageFiles();
    for (PairedPhone& phone : readPairedPhones(files, rt_.runDirectory())) {
        if (phone.keyHash != keyHash) continue;
        phone.role = role;
        stagePairedPhone(files, rt_.runDirectory(), phone);
        if (auto error = files.commit()) return saveFailureMessage(*error);
        return std::nullopt;
    }
    return "这部手机已不在列表里。"_gbk;
}

bool PhoneService::pausedForWrongTokens(const std::string& peer, std::int64_t now) {
    // Clears the ended pauses of all addresses, not just this one's, so the map holds only those
    // still running. A pause until 100 is over at 100.
    std::erase_if(pausedUntil_, [&](const auto& p) { return p.second <= now; });
    auto paused = pausedUntil_.find(peer);
    if (paused != pausedUntil_.end()) {
        if (now < paused->second) return true;
        pausedUntil_.erase(paused);
    }
    return false;
}

// Exchanges the token for a lasting key. The pause is looked at first, so even the right token is
// refused during it. A body that is not valid JSON is refused before the token is looked at, and
// does not count as a wrong try.
PhoneAnswer PhoneService::pair(const PhoneRequest& request) {
    const std::int64_t now = secondsOf(rt_.now());
    if (pausedForWrongTokens(request.peer, now)) return bare(429);
    const auto fields = parseJsonFields(request.body);
    if (!fields) return bare(400);
    const std::string token = field(*fields, "token");
    // An empty token_ means none is on offer, either not yet issued or already used. The last two
    // tests accept ages from 0 up to, but not including, kPairingTokenSeconds, so a clock set back
    // to before the issue also refuses it.
    const bool right = !token_.empty() && isLowerHex(token, 32) && sameSecret(token, token_) &&
                       now - tokenIssued_ < kPairingTokenSeconds && now >= tokenIssued_;
    if (!right) {
        // Every address's wrong tries of the last minute; an address past
        // the allowance waits. The map stays small: old tries go, and so
        // does an address without any.
        for (auto it = wrongTokens_.begin(); it != wrongTokens_.end();) {
            while (!it->second.empty() && now - it->second.front() >= 60) it->second.pop_front();
            it = it->second.empty() ? wrongTokens_.erase(it) : std::next(it);
        }
        // Once 4096 addresses are being counted, a new one is refused without being recorded,
        // which bounds the map's memory.
        if (wrongTokens_.size() < 4096 || wrongTokens_.contains(request.peer)) {
            std::deque<std::int64_t>& tries = wrongTokens_[request.peer];
            tries.push_back(now);
            // The try that exceeds the allowance starts the pause but is itself still answered
            // 401; the next one gets 429. The tries are forgotten at the same moment, so after the
            // pause the count begins from nothing.
            if (static_cast<int>(tries.size()) > kWrongTokensAllowed) {
                pausedUntil_[request.peer] = now + kPairingPauseSeconds;
                wrongTokens_.erase(request.peer);
            }
        }
        return bare(401);
    }
    const std::optional<Text> name = encodeGbk(field(*fields, "name"));
    // phoneNameProblem is given the optional itself, so it must also object to a name GBK cannot
    // hold: the code below dereferences name on its word. A refused name does not use up the
    // token, and the phone can send another.
    if (auto problem = phoneNameProblem(name)) return refused(u8(*problem), "name");

    PairedPhone phone;
    // Only the hash is filed. The key itself leaves in this one answer and cannot be told again,
    // so a phone that loses it has to pair anew.
    const std::string key = randomHex(32);
    phone.keyHash = sha256Hex(key);
    phone.name = *name;
    // A new phone has its key but can do nothing with it: answer gives 403 until setRole has given
    // it another role.
    phone.role = PhoneRole::Waiting;
    phone.paired = logTimeText(rt_.now());
    // The first 16 characters, as in "2027-01-03 14:55", the same form spoke compares with.
    phone.lastSpoke = phone.paired.substr(0, 16);
    StagedFiles files = rt_.stageFiles();
    stagePairedPhone(files, rt_.runDirectory(), phone);
    // A failed save returns before the token is cleared, so the same token can be tried again
    // while it lasts.
    if (auto error = files.commit()) return refused(u8(saveFailureMessage(*error)), "name");
    token_.clear();  // one use
    if (onPhonesChanged) onPhonesChanged();
    JsonObject answer;
    answer.text("key", key);
    PhoneAnswer a = ok(std::move(answer));
    a.device = u8(phone.name);
    return a;
}

// When it last spoke, to the minute: written only where the minute is new,
// so that a phone's questions do not write the file each time.
void PhoneService::spoke(StagedFiles& files, const PairedPhone& phone) {
    const Text minute = logTimeText(rt_.now()).substr(0, 16);
    // Most calls within one minute end here with nothing staged. Where a line is staged, the
    // commit is left to the caller, so that it can go together with a booking.
    if (phone.lastSpoke == minute) return;
    PairedPhone now = phone;
    now.lastSpoke = minute;
    stagePairedPhone(files, rt_.runDirectory(), now);
}

PhoneAnswer PhoneService::answer(const PhoneRequest& request) {
    const auto target = splitTarget(request.target);
    // A target whose query is broken has an empty path here, so it is treated as a page and not as
    // a question to the API.
    const std::string path = target ? target->first : std::string();
    // Pages are given without a key, since a phone has none until it has paired from one. They
    // carry no data of the business, only the files pageFile knows.
    if (!path.starts_with("/api/")) {
        if (request.method != "GET") return {404, "text/plain; charset=utf-8", "", {}};
        if (std::optional<PageFile> file = pageFile(path)) {
            return {200, std::string(file->contentType), std::string(file->bytes), {}};
        }
        return {404, "text/plain; charset=utf-8", "", {}};
    }
    // Stands before the check of the key, which a phone that is pairing does not have yet. Any
    // other method on this path goes on to need one.
    if (path == "/api/pair" && request.method == "POST") return pair(request);

    // Every other question needs a paired phone's key. Its hash is looked
    // for among every phone's, each compared in full.
    if (!isLowerHex(request.key, 64)) return bare(401);
    const std::string hash = sha256Hex(request.key);
    std::optional<PairedPhone> phone;
    {
        // Let go at the end of this block, before withPhone stages files of its own.
        StagedFiles files = rt_.stageFiles();
        for (const PairedPhone& p : readPairedPhones(files, rt_.runDirectory())) {
            if (sameSecret(p.keyHash, hash)) phone = p;
        }
        // A revoked phone gets the same answer as an unknown key.
        if (!phone || phone->role == PhoneRole::Revoked) return bare(401);
        if (phone->role != PhoneRole::Waiting) {
            spoke(files, *phone);
            files.commit();  // a time not saved is told next minute
        }
    }
    // A waiting phone is told 403, not 401: its key is known, but it has no role yet.
    PhoneAnswer a = phone->role == PhoneRole::Waiting ? bare(403) : withPhone(request, *phone);
    // Set on refusals too, so the caller can tell which phone any answer after the key check went
    // to.
    a.device = u8(phone->name);
    return a;
}

// Sends the question on by method, path and role. Waiting and revoked phones have been turned away
// by answer, so whoever is not the owner is treated as a driver.
PhoneAnswer PhoneService::withPhone(const PhoneRequest& request, const PairedPhone& phone) {
    const auto target = splitTarget(request.target);
    if (!target) return bare(400);
    const auto& [path, query] = *target;
    const bool owner = phone.role == PhoneRole::Owner;
    const bool get = request.method == "GET", post = request.method == "POST";
    if (get && path == "/api/me") {
        JsonObject me;
        me.text("name", u8(phone.name)).text("role", u8(phoneRoleText(phone.role)));
        return ok(std::move(me));
    }
    if (get && path == "/api/customers") return customers(query);
    if (get && path == "/api/customer") return customer(query);
    if (get && path == "/api/today") return today(phone);
    if (post && (path == "/api/delivery" || path == "/api/payment")) {
        // The owner reads; only a driver books.
        if (owner) return bare(403);
        // Read only after the role has been checked, so an owner gets 403 whatever the body holds.
        const auto fields = parseJsonFields(request.body);
        if (!fields) return bare(400);
        return path == "/api/delivery" ? delivery(phone, *fields) : payment(phone, *fields);
    }
    // The reports over all customers and their money are the owner's; a driver gets 403 for them.
    if (get && (path == "/api/totals" || path == "/api/receivables" || path == "/api/statement")) {
        if (!owner) return bare(403);
        if (path == "/api/totals") return totals();
        return path == "/api/receivables" ? receivables(query) : statement(query);
    }
    return bare(404);
}

PhoneAnswer PhoneService::customers(const std::map<std::string, std::string>& query) {
    std::vector<std::string> matches;
    const std::optional<Text> typed = encodeGbk(field(query, "q"));
    // Text that GBK cannot hold, an empty query or a missing list of names gives an empty list,
    // not an error, as the question comes while a name is still being typed.
    if (typed && !typed->empty() && rt_.names) {
        for (const Choice& c : rt_.names->match(*typed, 10)) matches.push_back(u8(c.text));
    }
    JsonObject answer;
    answer.json("matches", jsonTexts(matches));
    return ok(std::move(answer));
}

PhoneAnswer PhoneService::customer(const std::map<std::string, std::string>& query) {
    const std::optional<Text> name = encodeGbk(field(query, "name"));
    if (!name) return refused(u8(inputProblem("客户名称"_gbk, unencodablePhrase())), "customer");
    if (name->empty()) return refused("请输入客户名称", "customer");
    // The checks run in this order because each relies on the one before, and the ledger's path
    // below is dereferenced on the strength of the last.
    if (auto problem = customerNameProblem(*name)) return refused(u8(inputProblem("客户名称"_gbk, *problem)), "customer");
    const DateTime now = rt_.now();
    const Text yearMonth = monthOfNow(now);
    StagedFiles files = rt_.stageFiles();
    const Path folder = rt_.runDirectory();
    // The name has passed the rule: it has a ledger path.
    const Path ledger = *customerLedgerPath(folder, *name);
    // A customer is known if the ledger file can be opened. An unknown one is still answered, with
    // its flag false.
    const bool known = files.openFile(ledger) != 0;
    std::vector<std::string> deliveries;
    const std::vector<LoggedDelivery> lines = readDeliveryLog(files, folder, yearMonth, *name);
    // The log grows at its end, so walking it backwards puts the latest delivery first.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        JsonObject d;
        d.text("date", u8(it->date)).text("time", u8(clockPart(it->time))).text("quantity", u8(it->quantity));
        deliveries.push_back(d.str());
    }
    // Stays empty for a customer without accounts, which tells that case apart from one who owes
    // nothing.
    Text balance;
    {
        AccountBook book(files, folder, keptAccounts(rt_));
        if (book.hasAccounts(*name)) {
            const Fen owed = book.owedAt(*name, dateOf(now)).owed;
            balance = owedLine(owed, owed).text;
        }
    }
    const HeldAfterDelivery held = movementsAfterDelivery(rt_, files, *name, dateText(dateOf(now)));
    Text monthTotal = files.readIniItem(ledger, monthTotalSection(), yearMonth);
    // No entry for the month means nothing has been delivered in it, which is told as 0 rather
    // than as an empty text.
    if (monthTotal.empty()) monthTotal = "0";
    JsonObject answer;
    answer.text("name", u8(*name))
        .flag("known", known)
        .text("month", u8(yearMonth))
        .text("monthTotal", u8(monthTotal))
        .json("deliveries", jsonList(deliveries))
        .text("balance", u8(balance));
    if (!held.containers.empty()) answer.text("containers", u8(held.containers));
    if (!held.tickets.empty()) answer.text("tickets", u8(held.tickets));
    return ok(std::move(answer));
}

PhoneAnswer PhoneService::today(const PairedPhone& phone) {
    const DateTime now = rt_.now();
    const Date day = dateOf(now);
    const Text date = dateText(day);
    StagedFiles files = rt_.stageFiles();
    const bool owner = phone.role == PhoneRole::Owner;
    const std::string mine = u8(phone.name);
    std::vector<std::string> rows;
    const std::vector<DayLine> lines = logLines(files, rt_.runDirectory(), monthOfNow(now));
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        // The owner sees all of today's lines, a driver only those booked under the name of the
        // phone. The counter's lines have an empty device and so do not show for a driver.
        if (it->d.date != date || (!owner && it->device != mine)) continue;
        JsonObject d;
        d.text("time", u8(clockPart(it->d.time)))
            .text("customer", u8(it->d.customer))
            .text("quantity", u8(it->d.quantity))
            .text("device", it->device);
        rows.push_back(d.str());
    }
    JsonObject answer;
    answer.text("date", u8(date)).json("deliveries", jsonList(rows));
    if (owner) {
        // The total is the one kept in the day's file, such as that of 3日, not a sum of the lines
        // above.
        const Text total = files.readIniItem(dayFilePath(rt_.runDirectory(), monthOfNow(now), std::to_string(day.day) + "日"_gbk),
                                             dayTotalSection(), totalKey());
        answer.text("total", u8(total.empty() ? Text("0") : total));
    }
    return ok(std::move(answer));
}

// Sums this month's log in one pass, and a line of today counts in both pairs of sums. Each line
// is priced as of its own date, so a later change of price does not alter the earlier days.
PhoneAnswer PhoneService::totals() {
    const DateTime now = rt_.now();
    const Date day = dateOf(now);
    const Text date = dateText(day);
    StagedFiles files = rt_.stageFiles();
    const Path folder = rt_.runDirectory();
    std::int64_t dayQuantity = 0, monthQuantity = 0;
    Fen dayMoney = 0, monthMoney = 0;
    {
        AccountBook book(files, folder, keptAccounts(rt_));
        for (const DayLine& line : logLines(files, folder, monthOfNow(now))) {
            const std::int64_t q = toInteger(line.d.quantity);
            const std::optional<Date> booked = parseDate(line.d.date);
            const std::optional<Fen> price = booked ? book.prices().priceOn(line.d.customer, *booked) : std::nullopt;
            // A line without a price adds to the quantity but nothing to the money. With one, 12
            // at 350 fen add 4200 fen.
            const Fen money = price ? q * *price : 0;
            monthQuantity += q;
            monthMoney += money;
            if (line.d.date == date) {
                dayQuantity += q;
                dayMoney += money;
            }
        }
    }
    JsonObject todayFields, monthFields, answer;
    todayFields.text("date", u8(date))
        .text("quantity", std::to_string(dayQuantity))
        .text("amount", u8(yuanText(dayMoney)));
    monthFields.text("month", u8(monthOfNow(now)))
        .text("quantity", std::to_string(monthQuantity))
        .text("amount", u8(yuanText(monthMoney)));
    answer.json("day", todayFields.str()).json("month", monthFields.str());
    return ok(std::move(answer));
}

PhoneAnswer PhoneService::receivables(const std::map<std::string, std::string>& query) {
    Date date = dateOf(rt_.now());
    if (const std::string asked = field(query, "date"); !asked.empty()) {
        // Gives either the date or the message to refuse with; without the field, today's date
        // stands.
        const std::variant<Date, Text> parsed = receivablesDate(asked);
        if (const Text* problem = std::get_if<Text>(&parsed)) return refused(u8(*problem), "date");
        date = std::get<Date>(parsed);
    }
    const Receivables r = loadReceivables(rt_, date);
    std::vector<std::vector<Text>> rows = receivablesRows(r);
    std::vector<std::string> cells;
    std::vector<std::string> texts;
    for (const Text& c : receivablesColumns(r)) texts.push_back(u8(c));
    const std::string columns = jsonTexts(texts);
    // receivablesRows ends with the row of totals. It is copied before pop_back destroys it, then
    // sent apart so that the phone need not guess which row it is.
    const std::vector<Text> totalRow = rows.back();
    rows.pop_back();
    for (const std::vector<Text>& row : rows) {
        texts.clear();
        for (const Text& c : row) texts.push_back(u8(c));
        cells.push_back(jsonTexts(texts));
    }
    texts.clear();
    for (const Text& c : totalRow) texts.push_back(u8(c));
    JsonObject answer;
    answer.text("date", u8(dateText(date))).json("columns", columns).json("rows", jsonList(cells)).json("total", jsonTexts(texts));
    return ok(std::move(answer));
}

PhoneAnswer PhoneService::statement(const std::map<std::string, std::string>& query) {
    const std::optional<Text> name = encodeGbk(field(query, "customer"));
    if (!name) return refused(u8(inputProblem("客户名称"_gbk, unencodablePhrase())), "customer");
    if (name->empty()) return refused("请输入客户名称", "customer");
    if (auto problem = customerNameProblem(*name)) return refused(u8(inputProblem("客户名称"_gbk, *problem)), "customer");
    Text yearMonth = monthOfNow(rt_.now());
    if (const std::string asked = field(query, "month"); !asked.empty()) {
        const std::optional<Text> gbk = encodeGbk(asked);
        // The month must be encodable and readable as a month before it is used. Left out, it is
        // the current one.
        if (!gbk || !parseYearMonth(*gbk)) return refused("年月请写成 2024年5月 这样", "month");
        yearMonth = *gbk;
    }
    const StatementView view = statementView(loadStatement(rt_, *name, yearMonth));
    std::vector<std::string> rows;
    for (const std::vector<std::string>& row : view.rows) rows.push_back(jsonTexts(row));
    std::vector<std::string> notes;
    if (!view.note.empty()) {
        // Splits the note at its line breaks: "a\nb" gives two notes. A break at the very end adds
        // none, while an empty line in the middle is kept.
        std::string_view rest = view.note;
        while (!rest.empty()) {
            const std::size_t nl = rest.find('\n');
            notes.emplace_back(rest.substr(0, nl));
            rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        }
    }
    JsonObject answer;
    answer.text("title", view.windowTitle)
        .json("columns", jsonTexts(view.columns))
        .json("rows", jsonList(rows))
        .json("notes", jsonTexts(notes));
    return ok(std::move(answer));
}

// The gate before each booking. It returns either an answer to send back at once, which may be a
// refusal or the answer of an earlier booking, or the time to book the entry under.
std::variant<PhoneAnswer, DateTime> PhoneService::entryStamp(const std::map<std::string, std::string>& fields,
                                                             const std::string& id, const DateTime& now) {
    if (!validEntryId(id)) return refused("编号不对：请用 1 到 64 个字母、数字、“_”或“-”，不以“-”开头。", "id");
    {
        StagedFiles files = rt_.stageFiles();
        // Looked up before the stamp is judged, so that a phone that missed the answer and sends
        // the entry again gets the kept answer instead of a second booking, or a refusal because
        // the stamp has grown old since.
        if (std::optional<std::string> booked = bookedAnswer(files, rt_.runDirectory(), id, now)) {
            // An empty answer means that the entry was booked but its full answer was not filed.
            // The phone still learns that it is booked, without the message and the balance.
            return ok(booked->empty() ? JsonObject().flag("booked", true).text("message", "").text("balance", "")
                                      : JsonObject::extending(*booked));
        }
    }
    const std::optional<DateTime> stamp = parseStamp(field(fields, "stamp"));
    if (!stamp) return refused("记录时间不对，请写成 2027-01-03 14:55:27 这样。", "stamp");
    // Positive for the past. With the clock at 14:55:27, a stamp of 14:56:20 gives -53 and passes,
    // while 14:57:00 gives -93 and is refused.
    const std::int64_t age = secondsOf(now) - secondsOf(*stamp);
    if (age < -kStampAheadSeconds) return refused("记录时间晚于电脑的时间，不能记账；请把手机的时间调准后再试。", "stamp");
    if (age > kStampOldestSeconds) return refused("记录时间已超过七天，不能在手机上记账；请在柜台录入。", "stamp");
    return *stamp;
}

// Gives the desk the phone's name and a function that adds the entry's id to the files it is
// passed. That function does not commit: the id belongs in the same commit as the entry, so that
// neither is saved without the other. It holds phone by reference, so phone must outlive the
// desk's runtime.
void PhoneService::bookFor(Runtime& desk, const PairedPhone& phone, const Path& folder, const std::string& id,
                           const DateTime& now) {
    desk.forPhone = Runtime::ForPhone{phone.name, [this, &phone, folder, id, now](StagedFiles& files) {
                                          // Filed with an empty answer, as the full one is not
                                          // known yet; keepAnswer replaces it after the booking.
                                          stageBookedAnswer(files, folder, id, "", now);
                                          spoke(files, phone);
                                      }};
}

void PhoneService::keepAnswer(const Path& folder, const std::string& id, const JsonObject& kept, const DateTime& now) {
    StagedFiles files = rt_.stageFiles();
    // The result of the commit is not looked at, because the entry is already booked. If this save
    // fails, the empty answer stays and entryStamp knows what to do with it.
    if (!stageBookedAnswer(files, folder, id, kept.str(), now)) files.commit();
}

// Fills in the counter's boxes on a desk of the phone's own, runs the counter's delivery on them,
// and turns what the desk then shows into an answer. The order matters: the id is checked first,
// bookFor comes before the recording, and the full answer is filed after it.
PhoneAnswer PhoneService::delivery(const PairedPhone& phone, const std::map<std::string, std::string>& fields) {
    const std::string id = field(fields, "id");
    const Path folder = rt_.runDirectory();
    const DateTime now = rt_.now();
    const std::variant<PhoneAnswer, DateTime> checked = entryStamp(fields, id, now);
    if (const PhoneAnswer* answer = std::get_if<PhoneAnswer>(&checked)) return *answer;
    const std::optional<DateTime> stamp = std::get<DateTime>(checked);

    // The desk is given the entry's stamp, not the present time, so a delivery sent late is booked
    // under the day it was made.
    DeskRuntime desk(rt_, *stamp);
    const Text yearMonth = yearMonthText(YearMonth{stamp->year, stamp->month});
    const Text day = std::to_string(stamp->day) + "日"_gbk;
    desk.rt.setText(m::编辑框15, yearMonth);
    desk.rt.setText(m::编辑框16, day);
    // The month and day above are the program's own GBK text; these two are what the phone sent,
    // in UTF-8, and so go in through the desk.
    desk.desk.setText(m::编辑框1, field(fields, "customer"));
    desk.desk.setText(m::编辑框13, field(fields, "quantity"));
    bookFor(desk.rt, phone, folder, id, now);
    // What the counter books with a delivery whose box 收回 is left empty:
    // as many empties back as it sends, the tickets it uses.
    OwedLine owed;
    HeldAfterDelivery held;
    // Carries the number of tickets from alongside to the callback that works out what is owed.
    std::int64_t ticketsUsed = 0;
    auto alongside = [&](StagedFiles& files, const LoggedDelivery& line, std::optional<InputRejection>& refusal) {
        return bookDeliveryMoves(desk.rt, files, line, toInteger(line.quantity), refusal, ticketsUsed);
    };
    // The list of names the desk shares with the counter gains the customer
    // whose ledger the delivery makes.
    const std::size_t customersBefore = rt_.names ? rt_.names->customerCount() : 0;
    const bool recorded = recordDelivery(
        desk.rt,
        [&](StagedFiles& files) {
            // Reads the delivery as the desk booked it, not as the phone wrote it, so the balance
            // and the containers are looked up under the booked customer and date.
            const Globals::Delivery& booked = *desk.rt.globals.lastDelivery;
            owed = owedAfterDelivery(desk.rt, files, booked.customer, booked.date, booked.quantity, ticketsUsed);
            held = movementsAfterDelivery(desk.rt, files, booked.customer, booked.date);
        },
        alongside);
    if (!recorded) {
        const std::string message = desk.desk.message() ? desk.desk.message()->text : std::string();
        std::string_view box = "customer";
        // An empty quantity is named first, wherever the desk put its focus. Otherwise the box
        // with the focus decides, and customer is the answer for any box not listed.
        if (field(fields, "quantity").empty()) box = "quantity";
        else if (desk.desk.focus() == m::编辑框13 || desk.desk.focus() == m::编辑框18) box = "quantity";
        else if (desk.desk.focus() == m::编辑框15 || desk.desk.focus() == m::编辑框16) box = "stamp";
        return refused(message, box);
    }
    JsonObject kept;
    kept.flag("booked", true).text("message", u8(owed.text)).text("balance", u8(owed.text));
    if (!held.containers.empty()) kept.text("containers", u8(held.containers));
    if (!held.tickets.empty()) kept.text("tickets", u8(held.tickets));
    // Filed before ok adds the time to it, and before onBooked runs.
    keepAnswer(folder, id, kept, now);
    if (onBooked) {
        // The count taken before the booking shows whether the shared list grew: 120 before and
        // 121 after means the delivery made a new customer.
        const bool newCustomer = rt_.names && rt_.names->customerCount() > customersBefore;
        onBooked({true, yearMonth, day, desk.rt.globals.lastDelivery->customer, newCustomer});
    }
    return ok(std::move(kept));
}

// The same course as delivery, on the payment window's boxes: check the id and stamp, fill the
// boxes, record, read the outcome from the desk, file the answer, tell onBooked.
PhoneAnswer PhoneService::payment(const PairedPhone& phone, const std::map<std::string, std::string>& fields) {
    const std::string id = field(fields, "id");
    const Path folder = rt_.runDirectory();
    const DateTime now = rt_.now();
    const std::variant<PhoneAnswer, DateTime> checked = entryStamp(fields, id, now);
    if (const PhoneAnswer* answer = std::get_if<PhoneAnswer>(&checked)) return *answer;
    const std::optional<DateTime> stamp = std::get<DateTime>(checked);

    DeskRuntime desk(rt_, *stamp);
    desk.desk.setText(p::编辑框1, field(fields, "customer"));
    // The payment's date comes from the stamp, so one sent a day late still counts for the day it
    // was taken.
    desk.rt.setText(p::编辑框2, dateText(dateOf(*stamp)));
    desk.desk.setText(p::编辑框3, field(fields, "amount"));
    desk.desk.setText(p::编辑框4, field(fields, "method"));
    desk.desk.setText(p::编辑框5, field(fields, "remark"));
    bookFor(desk.rt, phone, folder, id, now);
    recordPayment(desk.rt);
    const std::string said = desk.desk.text(p::编辑框6);
    // recordPayment returns nothing that is used here, so the outcome is read from the desk. A
    // message shown, or nothing written in 编辑框6, means that the payment was not booked.
    if (desk.desk.message() || said.empty()) {
        const std::string message = desk.desk.message() ? desk.desk.message()->text : std::string();
        std::string_view box = "customer";
        const std::optional<ControlId> at = desk.desk.focus();
        // The box with the focus is the one the message is about; its name is changed to that of
        // the phone's field.
        if (at == p::编辑框2) box = "stamp";
        else if (at == p::编辑框3) box = "amount";
        else if (at == p::编辑框4) box = "method";
        else if (at == p::编辑框5) box = "remark";
        return refused(message, box);
    }
    Text balance;
    const std::optional<Text> customer = encodeGbk(field(fields, "customer"));
    if (customer) {
        StagedFiles files = rt_.stageFiles();
        AccountBook book(files, folder, keptAccounts(rt_));
        // A stamp may be up to a minute ahead and so fall on tomorrow: at 23:59:30 one of 00:00:10
        // is accepted. The later of the two dates is taken so that the balance includes the
        // payment just booked.
        const Fen owed = book.owedAt(*customer, std::max(dateOf(now), dateOf(*stamp))).owed;
        balance = owedLine(owed, owed).text;
    }
    JsonObject kept;
    kept.flag("booked", true).text("message", said).text("balance", u8(balance));
    keepAnswer(folder, id, kept, now);
    if (onBooked && customer) {
        // The false marks a payment, where a delivery passes true.
        onBooked({false, yearMonthText(YearMonth{stamp->year, stamp->month}), std::to_string(stamp->day) + "日"_gbk,
                  *customer});
    }
    return ok(std::move(kept));
}

}  // namespace songhuo
