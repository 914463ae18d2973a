#include "accounts/kept_accounts.h"

#include <cstring>
#include <set>

#include "delivery/delivery_files.h"
#include "forms/runtime.h"
#include "money/payment_log.h"
#include "platform/csv.h"

namespace songhuo {

std::uint64_t bytesHash(std::string_view bytes) {
    // Eight bytes a step: a file of ten years' payments hashes in well under
    // the time it takes to read.
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ bytes.size();
    auto mix = [&h](std::uint64_t word) {
        h = (h ^ word) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 32;
    };
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        mix(word);
    }
    std::uint64_t rest = 0;
    std::memcpy(&rest, bytes.data() + i, bytes.size() - i);
    mix(rest ^ 0xFF);
    return h;
}

GrownFileReading lookAgain(GrownFile& f, const Path& path) {
    GrownFileReading r;
    if (f.read && fileStamp(path) == f.stamp) {
        r.kind = GrownFileReading::Unchanged;
        return r;
    }
    FileStamp stamp;
    if (readWholeFile(path, r.bytes, stamp) != 0 || !stamp.exists) {
        // Gone, or unreadable: an operation reads such a file as empty.
        f = {};
        r.bytes.clear();
        r.kind = GrownFileReading::Gone;
        return r;
    }
    const std::string_view bytes = r.bytes;
    const bool grown =
        f.read && bytes.size() >= f.wholeLength && bytesHash(bytes.substr(0, f.wholeLength)) == f.wholeHash;
    r.kind = grown ? GrownFileReading::Grown : GrownFileReading::Afresh;
    r.from = grown ? f.wholeLength : 0;
    r.to = r.from + wholeRecordsLength(bytes.substr(r.from));
    // A file written to between its stamp and its read is looked at afresh
    // next time: its stamp no longer tells the bytes kept.
    f.read = stamp.size == bytes.size();
    f.stamp = stamp;
    f.wholeLength = r.to;
    f.wholeHash = bytesHash(bytes.substr(0, r.to));
    return r;
}

namespace {

// Records from the middle of a file: a byte-order mark there is part of a
// field, not the file's mark, which parseCsv would skip.
std::string_view records(const std::string& bytes, std::size_t from, std::size_t to, std::string& scratch) {
    const std::string_view part = std::string_view(bytes).substr(from, to - from);
    if (from == 0 || !part.starts_with(kUtf8Bom)) return part;
    scratch = "\n";
    scratch += part;
    return scratch;
}

}  // namespace

void KeptAccounts::update(StagedFiles& files, const Path& folder) {
    if (folder != folder_) *this = KeptAccounts{};
    folder_ = folder;
    // The price file through the operation's session, which takes the lock
    // (and finishes a commit cut short) before anything is read.
    const Text priceBytes = wholeFileText(files, priceBookPath(folder));
    if (!pricesRead_ || priceBytes != priceBytes_) {
        prices_ = priceBookOf(priceBytes);
        priceBytes_ = priceBytes;
        pricesRead_ = true;
    }

    const std::vector<YearMonth> months = paymentMonths(files, folder);
    for (auto it = payments_.begin(); it != payments_.end();) {
        it = std::binary_search(months.begin(), months.end(), it->first) ? std::next(it) : payments_.erase(it);
    }
    std::string scratch;
    auto add = [&](LinesByCustomer& to, std::string_view bytes) {
        for (const PaymentEntry& e : paymentEntriesIn(bytes)) {
            to[e.customer].push_back({*parseDate(e.date), e.amount, e.isOpening()});
        }
    };
    for (const YearMonth& ym : months) {
        PaymentFile& p = payments_[ym];
        GrownFileReading r = lookAgain(p.file, paymentLogPath(folder, yearMonthText(ym)));
        if (r.kind == GrownFileReading::Unchanged) continue;
        if (r.kind != GrownFileReading::Grown) p.whole.clear();
        p.last.clear();
        add(p.whole, records(r.bytes, r.from, r.to, scratch));
        add(p.last, records(r.bytes, r.to, r.bytes.size(), scratch));
    }
}

template <class Fn>
void KeptAccounts::forEachLine(const Text& customer, Fn&& fn) const {
    for (const auto& [ym, p] : payments_) {
        for (const LinesByCustomer* lines : {&p.whole, &p.last}) {
            auto it = lines->find(customer);
            if (it == lines->end()) continue;
            for (const Line& line : it->second) fn(line);
        }
    }
}

KeptAccounts::Payments KeptAccounts::paymentsUpTo(const Text& customer, Date date) const {
    Payments p;
    forEachLine(customer, [&](const Line& line) {
        if (line.date > date) return;
        if (line.opening) {
            p.net += line.amount;
        } else {
            p.net -= line.amount;
            if (!p.lastPayment || *p.lastPayment < line.date) p.lastPayment = line.date;
        }
    });
    return p;
}

Fen KeptAccounts::openingSum(const Text& customer) const {
    Fen sum = 0;
    forEachLine(customer, [&](const Line& line) {
        if (line.opening) sum += line.amount;
    });
    return sum;
}

bool KeptAccounts::hasEntries(const Text& customer) const {
    bool any = false;
    forEachLine(customer, [&](const Line&) { any = true; });
    return any;
}

std::vector<YearMonth> KeptAccounts::monthsWith(const Text& customer, std::optional<YearMonth> datedIn) const {
    std::vector<YearMonth> months;
    for (const auto& [ym, p] : payments_) {
        bool holds = false;
        for (const LinesByCustomer* lines : {&p.whole, &p.last}) {
            auto it = lines->find(customer);
            if (it == lines->end()) continue;
            for (const Line& line : it->second) holds = holds || !datedIn || monthOf(line.date) == *datedIn;
        }
        if (holds) months.push_back(ym);
    }
    return months;
}

std::vector<Text> KeptAccounts::customersWithEntries() const {
    std::set<Text> all;
    for (const auto& [ym, p] : payments_) {
        for (const LinesByCustomer* lines : {&p.whole, &p.last}) {
            for (const auto& [customer, list] : *lines) all.insert(customer);
        }
    }
    return {all.begin(), all.end()};
}

const std::vector<LoggedDelivery>& KeptAccounts::logged(const Path& folder, const Text& yearMonth,
                                                       const Text& customer) {
    LogFile& l = logs_[yearMonth];
    GrownFileReading r = lookAgain(l.file, deliveryLogPath(folder, yearMonth));
    if (r.kind != GrownFileReading::Unchanged) {
        if (r.kind != GrownFileReading::Grown) l.whole.clear();
        l.last.clear();
        std::string scratch;
        for (LoggedDelivery& d : loggedDeliveriesIn(records(r.bytes, r.from, r.to, scratch))) {
            l.whole[d.customer].push_back(std::move(d));
        }
        for (LoggedDelivery& d : loggedDeliveriesIn(records(r.bytes, r.to, r.bytes.size(), scratch))) {
            l.last[d.customer].push_back(std::move(d));
        }
    }
    static const std::vector<LoggedDelivery> kNone;
    auto whole = l.whole.find(customer);
    auto last = l.last.find(customer);
    if (last == l.last.end()) return whole == l.whole.end() ? kNone : whole->second;
    merged_.clear();
    if (whole != l.whole.end()) merged_ = whole->second;
    merged_.insert(merged_.end(), last->second.begin(), last->second.end());
    return merged_;
}

KeptAccounts& keptAccounts(Runtime& rt) {
    if (!rt.accounts) rt.accounts = std::make_shared<KeptAccounts>();
    return *rt.accounts;
}

}  // namespace songhuo
