#include "accounts/kept_accounts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "delivery/delivery_files.h"
#include "forms/runtime.h"
#include "money/payment_log.h"
#include "platform/csv.h"

namespace songhuo {

const KeptMovements& KeptAccounts::movementsChecked(StagedFiles& files, const Path& folder) {
    if (folder != folder_) {
        *this = KeptAccounts(coarsestStep_);
        folder_ = folder;
    }
    movements_.update(files, folder);
    return movements_;
}

void KeptAccounts::update(StagedFiles& files, const Path& folder) {
    if (folder != folder_) *this = KeptAccounts(coarsestStep_);
    folder_ = folder;
    // The lock first, which finishes a commit cut short before anything is
    // read. An operation that looks, commits and looks again under one hold
    // of it (a payment's check, then its line) is one operation: what the
    // first look checked can since have changed only by the operation's own
    // commit, and only the files it wrote are looked at again.
    files.holdLock();
    const std::uint64_t hold = files.lockHold();
    const std::vector<Path>& written = files.writtenInHold();
    const bool sameHold = hold != 0 && hold == hold_;
    if (sameHold) {
        for (std::size_t i = writtenSeen_; i < written.size(); ++i) writtenSinceLook_.insert(written[i].native());
        ledgersListedIn_ = 0;  // a ledger made by the commit
    } else {
        writtenSinceLook_.clear();
        ++operation_;
    }
    hold_ = hold;
    writtenSeen_ = written.size();
    movements_.update(files, folder);
    // The price file through the operation's session.
    const Text priceBytes = wholeFileText(files, priceBookPath(folder));
    if (!pricesRead_ || priceBytes != priceBytes_) {
        prices_ = priceBookOf(priceBytes);
        priceBytes_ = priceBytes;
        pricesRead_ = true;
        pricesReadAt_ = ++changes_;
    }

    // What the payment folder's watch told since the last look, as the
    // containers' logs take theirs (containers/kept_movements.h): within a
    // hold, what it told of the files the hold's commits wrote is their own
    // doing (those are looked at again now), the rest waits for the next
    // operation; at a new one, where the folder was wholly looked at since
    // the watch began, only the files it told of are looked at, read
    // whatever their stamps say, and the folder listed again only where a
    // name in it was made, removed or renamed.
    const Path paymentFolder = paymentLogFolder(folder);
    std::optional<WatchedMonths::Told> told;
    if (sameHold) {
        paymentsWatched_.takeOwn(paymentFolder, [&](YearMonth ym) {
            const auto it = paymentFiles_.find(ym);
            return it != paymentFiles_.end() && writtenSinceLook_.contains(it->second.path.native());
        });
    } else {
        told = paymentsWatched_.takeTold(paymentFolder);
    }
    const bool watched = told.has_value(), relistTold = watched && told->names;
    if (watched) {
        for (auto& [ym, p] : paymentFiles_) {
            if (!told->months.contains(ym)) p.lookedIn = operation_;
        }
    }
    // Stamped before it is listed: a name made meanwhile moves the stamp
    // past the one kept.
    const bool listAgain = !watched || relistTold;
    if (relistTold) monthsListed_.reset();
    const FileStamp folderStamp = listAgain ? fileStamp(paymentFolder) : FileStamp{};
    if (listAgain && (!monthsListed_ || !folderStamp.exists || folderStamp != *monthsListed_)) {
        months_ = paymentMonths(files, folder);
        monthsListed_.reset();
        if (folderStamp.exists && stampSettled(folderStamp, coarsestStep_)) monthsListed_ = folderStamp;
    }
    const std::vector<YearMonth>& months = months_;
    // A file's lines go where it changed otherwise than by growing: all of
    // them; and its last record not ended yet, read again each time.
    auto dropAll = [&](YearMonth ym) {
        for (auto& [customer, lines] : payments_) {
            std::erase_if(lines, [ym](const Line& line) { return line.file == ym; });
        }
    };
    auto dropLast = [&](YearMonth ym, PaymentFile& p) {
        for (const Text& customer : p.lastOf) {
            std::erase_if(payments_[customer], [ym](const Line& line) { return line.file == ym && line.last; });
        }
        p.lastOf.clear();
    };
    for (auto it = paymentFiles_.begin(); it != paymentFiles_.end();) {
        if (std::binary_search(months.begin(), months.end(), it->first)) {
            ++it;
            continue;
        }
        dropAll(it->first);
        it = paymentFiles_.erase(it);
    }
    // The stamps of the files kept that this operation looks at, at once.
    std::vector<YearMonth> stampedMonths;
    std::vector<const Path*> stampedPaths;
    std::vector<FileStamp> stamps;
    for (const auto& [ym, p] : paymentFiles_) {
        if (watched || (p.lookedIn == operation_ && !writtenSinceLook_.contains(p.path.native()))) continue;
        stampedMonths.push_back(ym);
        stampedPaths.push_back(&p.path);
    }
    if (!stampedPaths.empty()) fileStampsIn(paymentFolder, stampedPaths, stamps);
    std::size_t stamped = 0;  // the next of stampedMonths: both in the months' order
    std::string scratch;
    auto add = [&](YearMonth ym, std::string_view bytes, PaymentFile* lastOf) {
        for (const PaymentEntry& e : paymentEntriesIn(bytes)) {
            payments_[e.customer].push_back({*parseDate(e.date), e.amount, ym, e.isOpening(), lastOf != nullptr});
            if (lastOf) lastOf->lastOf.push_back(e.customer);
        }
    };
    for (const YearMonth& ym : months) {
        const bool known = paymentFiles_.contains(ym);
        PaymentFile& p = paymentFiles_[ym];
        if (p.path.empty()) p.path = paymentLogPath(folder, yearMonthText(ym));
        if (known && p.lookedIn == operation_ && !writtenSinceLook_.contains(p.path.native())) continue;
        p.lookedIn = operation_;
        writtenSinceLook_.erase(p.path.native());
        while (stamped < stampedMonths.size() && stampedMonths[stamped] < ym) ++stamped;
        GrownFileReading r = watched && known ? lookAgain(p.file, p.path, coarsestStep_, FileStamp{})
                             : known && stamped < stampedMonths.size() && stampedMonths[stamped] == ym
                                 ? lookAgain(p.file, p.path, coarsestStep_, stamps[stamped])
                                 : lookAgain(p.file, p.path, coarsestStep_);
        if (r.kind == GrownFileReading::Unchanged) continue;
        if (known) {
            dropLast(ym, p);
            if (r.kind != GrownFileReading::Grown) dropAll(ym);
        }
        add(ym, grownRecords(r.bytes, r.from, r.to, scratch), nullptr);
        add(ym, grownRecords(r.bytes, r.to, r.bytes.size(), scratch), &p);
    }
    paymentsWatched_.lookedThrough();
}

template <class Fn>
void KeptAccounts::forEachLine(const Text& customer, Fn&& fn) const {
    auto it = payments_.find(customer);
    if (it == payments_.end()) return;
    for (const Line& line : it->second) fn(line.file, line);
}

KeptAccounts::Payments KeptAccounts::paymentsUpTo(const Text& customer, Date date) const {
    Payments p;
    forEachLine(customer, [&](YearMonth, const Line& line) {
        if (line.date > date) return;
        if (line.opening) {
            p.net += line.amount;
            p.openings.push_back({line.date, line.amount});
        } else {
            p.net -= line.amount;
            p.paid += line.amount;
            if (!p.lastPayment || *p.lastPayment < line.date) p.lastPayment = line.date;
            if (line.amount < 0 && (!p.lastCorrection || *p.lastCorrection < line.date)) p.lastCorrection = line.date;
        }
    });
    return p;
}

Fen KeptAccounts::openingSum(const Text& customer) const {
    Fen sum = 0;
    forEachLine(customer, [&](YearMonth, const Line& line) {
        if (line.opening) sum += line.amount;
    });
    return sum;
}

bool KeptAccounts::hasEntries(const Text& customer) const {
    bool any = false;
    forEachLine(customer, [&](YearMonth, const Line&) { any = true; });
    return any;
}

std::vector<YearMonth> KeptAccounts::monthsWith(const Text& customer, std::optional<YearMonth> datedIn) const {
    std::vector<YearMonth> months;
    forEachLine(customer, [&](YearMonth ym, const Line& line) {
        if (!datedIn || monthOf(line.date) == *datedIn) months.push_back(ym);
    });
    std::sort(months.begin(), months.end());
    months.erase(std::unique(months.begin(), months.end()), months.end());
    return months;
}

std::vector<Text> KeptAccounts::customersWithEntries() const {
    std::vector<Text> all;
    for (const auto& [customer, lines] : payments_) {
        if (!lines.empty()) all.push_back(customer);
    }
    return all;
}

std::uint64_t KeptAccounts::LogFile::changedAt(const Text& customer) const {
    auto it = changedFor.find(customer);
    return it == changedFor.end() ? changedForAll : std::max(changedForAll, it->second);
}

KeptAccounts::LogFile& KeptAccounts::log(const Path& folder, const Text& yearMonth) {
    LogFile& l = logs_[yearMonth];
    if (l.path.empty()) l.path = deliveryLogPath(folder, yearMonth);
    if (l.lookedIn == operation_ && !writtenSinceLook_.contains(l.path.native())) return l;
    l.lookedIn = operation_;
    writtenSinceLook_.erase(l.path.native());
    const GrownFileReading r = lookAgain(l.file, l.path, coarsestStep_);
    if (r.kind == GrownFileReading::Unchanged) return l;
    const std::uint64_t now = ++changes_;
    if (r.kind != GrownFileReading::Grown) {
        // A log still missing has changed no one's lines.
        if (r.kind != GrownFileReading::Gone || !l.whole.empty() || !l.last.empty()) {
            l.changedForAll = now;
            l.changedFor.clear();
        }
        l.whole.clear();
    }
    for (const auto& [customer, lines] : l.last) l.changedFor[customer] = now;
    l.last.clear();
    std::string scratch;
    for (LoggedDelivery& d : loggedDeliveriesIn(grownRecords(r.bytes, r.from, r.to, scratch))) {
        l.changedFor[d.customer] = now;
        l.whole[d.customer].push_back(std::move(d));
    }
    for (LoggedDelivery& d : loggedDeliveriesIn(grownRecords(r.bytes, r.to, r.bytes.size(), scratch))) {
        l.changedFor[d.customer] = now;
        l.last[d.customer].push_back(std::move(d));
    }
    return l;
}

const std::vector<LoggedDelivery>& KeptAccounts::logged(const Path& folder, const Text& yearMonth,
                                                       const Text& customer) {
    const LogFile& l = log(folder, yearMonth);
    if (logsRead_) logsRead_->emplace_back(yearMonth, l.changedAt(customer));
    static const std::vector<LoggedDelivery> kNone;
    auto whole = l.whole.find(customer);
    auto last = l.last.find(customer);
    if (last == l.last.end()) return whole == l.whole.end() ? kNone : whole->second;
    merged_.clear();
    if (whole != l.whole.end()) merged_ = whole->second;
    merged_.insert(merged_.end(), last->second.begin(), last->second.end());
    return merged_;
}

const std::vector<Text>& KeptAccounts::ledgerCustomers(const Path& folder) {
    if (ledgersListedIn_ == operation_) return ledgerCustomers_;
    ledgersListedIn_ = operation_;
    // Stamped before it is listed, as the payment folder is.
    const FileStamp stamp = fileStamp(folder);
    if (!ledgersListed_ || !stamp.exists || stamp != *ledgersListed_) {
        ledgerCustomers_ = customersWithLedgers(folder);
        ledgersListed_.reset();
        if (stamp.exists && stampSettled(stamp, coarsestStep_)) ledgersListed_ = stamp;
    }
    return ledgerCustomers_;
}

KeptAccounts::Ledger& KeptAccounts::ledger(const Path& folder, const Text& customer) {
    Ledger& l = ledgers_[customer];
    if (!l.placed) {
        l.placed = true;
        l.path = customerLedgerPath(folder, customer);
        if (!l.path) {
            l.read = l.settled = true;
            l.readAt = ++changes_;
        }
    }
    if (!l.path) return l;
    if (l.lookedIn == operation_ && !writtenSinceLook_.contains(l.path->native())) return l;
    l.lookedIn = operation_;
    writtenSinceLook_.erase(l.path->native());
    if (!l.read || !l.settled || fileStamp(*l.path) != l.stamp) readLedger(l, customer);
    return l;
}

void KeptAccounts::readLedger(Ledger& l, const Text& customer) {
    FileStamp stamp;
    std::string bytes;
    // Missing, or unreadable (a folder in its place): an operation reads
    // such a file as empty. A missing one stays missing while its stamp
    // says so; an unreadable one is tried again each time.
    const int error = readWholeFile(*l.path, bytes, stamp);
    const bool missing = error == ENOENT || error == ENOTDIR;
    if (error != 0) bytes.clear();
    if (missing) stamp = {};
    // A file written to between its stamp and its read is read again next
    // time: its stamp no longer tells the bytes kept.
    l.read = missing || (error == 0 && stamp.exists && stamp.size == bytes.size());
    l.settled = stampSettled(stamp, coarsestStep_);
    l.stamp = stamp;
    l.readAt = ++changes_;
    l.monthTotals = ledgerMonthTotals(bytes);
    l.days.clear();
    textOf_ = customer;
    text_ = std::move(bytes);
}

const std::vector<LedgerMonthTotal>& KeptAccounts::monthTotals(const Path& folder, const Text& customer) {
    return ledger(folder, customer).monthTotals;
}

const std::vector<std::pair<Text, Text>>& KeptAccounts::ledgerDays(const Path& folder, const Text& customer,
                                                                   const Text& yearMonth) {
    Ledger& l = ledger(folder, customer);
    auto kept = l.days.find(yearMonth);
    if (kept != l.days.end()) return kept->second;
    if (!l.path) return l.days[yearMonth];
    if (textOf_ != customer) {
        // Read again for a month not kept.
        FileStamp stamp;
        std::string bytes;
        if (readWholeFile(*l.path, bytes, stamp) != 0 || !l.read || stamp != l.stamp) {
            // Changed since this operation looked at it (by hand: the lock
            // keeps other copies out). Its month totals stay as they were
            // while the operation goes through them, the days are taken as
            // they now stand; the next operation reads it again whole, and
            // nothing worked out from it meanwhile is kept.
            l.read = false;
            l.readAt = ++changes_;
        }
        textOf_ = customer;
        text_ = std::move(bytes);
    }
    return l.days[yearMonth] = readIniSection(text_, monthSection(yearMonth));
}

const DeliveredMoney& KeptAccounts::deliveredMoney(const Path& folder, const Text& customer, Date date, bool aged,
                                                   const std::function<void(DeliveredMoney&)>& work) {
    Ledger& l = ledger(folder, customer);
    Ledger::Worked& w = l.worked;
    // An aged figure's owed and unpriced are the plain one's: the ages only
    // date its amounts.
    auto asThen = [&] {
        if (!w.kept || w.date != date || (aged && !w.aged)) return false;
        if (w.ledgerReadAt != l.readAt || w.pricesReadAt != pricesReadAt_) return false;
        return std::all_of(w.logs.begin(), w.logs.end(), [&](const auto& read) {
            return log(folder, read.first).changedAt(customer) == read.second;
        });
    };
    if (asThen()) return w.money;
    Ledger::Worked fresh{.kept = false, .date = date, .aged = aged, .ledgerReadAt = l.readAt,
                         .pricesReadAt = pricesReadAt_, .logs = {}, .money = {}};
    logsRead_ = &fresh.logs;
    struct Recorded {
        KeptAccounts& kept;
        ~Recorded() { kept.logsRead_ = nullptr; }
    } recorded{*this};
    work(fresh.money);
    // Kept only where the ledger stayed as first looked at: one changed
    // under the lock (by hand) is seen where a month's days are read again.
    fresh.kept = l.readAt == fresh.ledgerReadAt;
    w = std::move(fresh);
    return w.money;
}

KeptAccounts& keptAccounts(Runtime& rt) {
    if (!rt.accounts) rt.accounts = std::make_shared<KeptAccounts>();
    return *rt.accounts;
}

}  // namespace songhuo
