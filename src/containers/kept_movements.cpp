#include "containers/kept_movements.h"

#include <algorithm>

#include "delivery/delivery_files.h"
#include "platform/file_system.h"

namespace songhuo {
namespace {

bool inFolder(const Path& file, const Path& folder) { return file.parent_path() == folder; }

}  // namespace

template <class Line, class Parse>
void KeptMovements::update(Log<Line>& log, const Path& logFolder, Parse&& parse, const std::vector<Written>* only) {
    if (log.folder != logFolder) log = {};
    log.folder = logFolder;
    // Only the files a commit of this hold wrote, where they are known: no
    // other file of the folder can have changed since the hold's first look.
    if (only) {
        bool known = true;
        for (const Written& w : *only) {
            known = known && std::any_of(log.files.begin(), log.files.end(), [&](const auto& f) {
                return f.second.path.native() == w.path.native();
            });
        }
        if (!known) only = nullptr;  // a month file made: the folder listed again
    }
    // What the folder's watch told since the last look. Within a hold, what
    // it told of the files the hold's commits wrote is their own doing
    // (those files are looked at now); the rest waits for the next hold.
    // At a new hold, where the folder was wholly looked at since the watch
    // began, only the files it told of are looked at again, read whatever
    // their stamps say, and the folder listed again only where a name in
    // it was made, removed or renamed.
    std::optional<WatchedMonths::Told> told;
    if (only) {
        log.watched.takeOwn(logFolder, [&](YearMonth ym) {
            const auto it = log.files.find(ym);
            return it != log.files.end() && std::any_of(only->begin(), only->end(), [&](const Written& w) {
                       return w.path.native() == it->second.path.native();
                   });
        });
    } else {
        told = log.watched.takeTold(logFolder);
    }
    std::vector<Written> toldFiles;
    if (told) {
        for (const YearMonth ym : told->months) {
            if (const auto it = log.files.find(ym); it != log.files.end()) toldFiles.push_back({it->second.path, nullptr});
        }
        only = &toldFiles;
    }
    const bool relist = told && told->names, readTold = told.has_value();
    // Stamped before it is listed: a name made meanwhile moves the stamp
    // past the one kept.
    if (relist) log.listed.reset();
    const FileStamp stamp = only && !relist ? FileStamp{} : fileStamp(logFolder);
    if ((!only || relist) && (!log.listed || !stamp.exists || stamp != *log.listed)) {
        log.months = stamp.exists ? monthFilesIn(logFolder) : std::vector<YearMonth>{};
        log.listed.reset();
        if (stamp.exists && stampSettled(stamp, coarsestStep_)) log.listed = stamp;
    }
    auto dropAll = [&](YearMonth ym) {
        for (auto& [customer, lines] : log.byCustomer) {
            std::erase_if(lines, [ym](const Kept<Line>& k) { return k.file == ym; });
        }
    };
    for (auto it = log.files.begin(); it != log.files.end();) {
        if (std::binary_search(log.months.begin(), log.months.end(), it->first)) {
            ++it;
            continue;
        }
        dropAll(it->first);
        it = log.files.erase(it);
    }
    // Where every month file is looked at, the stamps of those kept, at
    // once (a file not kept yet is read).
    std::vector<YearMonth> keptMonths;
    std::vector<const Path*> keptPaths;
    std::vector<FileStamp> keptStamps;
    if (!only) {
        keptMonths.reserve(log.files.size());
        keptPaths.reserve(log.files.size());
        for (const auto& [ym, f] : log.files) {
            keptMonths.push_back(ym);
            keptPaths.push_back(&f.path);
        }
        fileStampsIn(logFolder, keptPaths, keptStamps);
    }
    std::size_t kept = 0;  // the next of keptMonths: both in the months' order
    std::string scratch;
    for (const YearMonth& ym : log.months) {
        const bool known = log.files.contains(ym);
        const FileStamp* stampNow = nullptr;
        if (!only && known) {
            while (keptMonths[kept] != ym) ++kept;
            stampNow = &keptStamps[kept];
        }
        auto& f = log.files[ym];
        if (f.path.empty()) f.path = dataFilePath(logFolder, yearMonthText(ym), ".csv");
        const StagedFiles::Appended* appended = nullptr;
        if (only && known) {
            // Written by the hold's commits, or told of by the folder's watch: where each of them appended in
            // place, the bytes are taken on as written, one commit after
            // another; otherwise the file is looked at again.
            bool written = false, appendedOnly = true;
            for (const Written& w : *only) {
                if (w.path.native() != f.path.native()) continue;  // strings: a path compares name by name
                if (written || !w.appended) appendedOnly = false;
                written = true;
                appended = w.appended;
            }
            if (!written) continue;
            if (!appendedOnly) appended = nullptr;
        }
        GrownFileReading r = readTold ? lookAgain(f.file, f.path, coarsestStep_, FileStamp{})
                          : appended  ? lookAfterAppend(f.file, f.path, appended->sizeBefore, appended->bytes,
                                                        coarsestStep_)
                          : stampNow ? lookAgain(f.file, f.path, coarsestStep_, *stampNow)
                                     : lookAgain(f.file, f.path, coarsestStep_);
        if (r.kind == GrownFileReading::Unchanged) continue;
        if (known) {
            for (const Text& customer : f.lastOf) {
                std::erase_if(log.byCustomer[customer],
                              [ym](const Kept<Line>& k) { return k.file == ym && k.last; });
            }
            f.lastOf.clear();
            if (r.kind != GrownFileReading::Grown) dropAll(ym);
        }
        auto add = [&](std::string_view bytes, bool last) {
            parse(bytes, [&](const Text& customer, const Line& line) {
                log.byCustomer[customer].push_back({line, ym, last});
                if (last) f.lastOf.push_back(customer);
            });
        };
        add(grownRecords(r.bytes, r.from, r.to, scratch), false);
        add(grownRecords(r.bytes, r.to, r.bytes.size(), scratch), true);
    }
    log.watched.lookedThrough();
}

void KeptMovements::update(StagedFiles& files, const Path& folder) {
    const bool another = folder != folder_;
    if (another) *this = KeptMovements(coarsestStep_);
    folder_ = folder;
    // The lock first, which finishes a commit cut short before anything is
    // read.
    files.holdLock();
    const std::uint64_t hold = files.lockHold();
    const std::vector<Path>& written = files.writtenInHold();
    const std::vector<std::optional<StagedFiles::Appended>>& appended = files.appendedInHold();
    const Path containerFolder = containerLogFolder(folder), ticketFolder = ticketLogFolder(folder);
    const Path settingsPath = containerSettingsPath(folder);
    // Within one hold of the lock only this operation's own commits changed
    // anything: what was checked at the hold's first look still stands but
    // for the files they wrote.
    const bool sameHold = !another && hold != 0 && hold == hold_;
    std::vector<Written> writtenContainers, writtenTickets;
    bool settingsWritten = !sameHold;
    if (sameHold) {
        for (std::size_t i = writtenSeen_; i < written.size(); ++i) {
            const Path& p = written[i];
            const Written w{p, i < appended.size() && appended[i] ? &*appended[i] : nullptr};
            if (p == settingsPath) settingsWritten = true;
            if (inFolder(p, containerFolder)) writtenContainers.push_back(w);
            if (inFolder(p, ticketFolder)) writtenTickets.push_back(w);
        }
    }
    hold_ = hold;
    writtenSeen_ = written.size();

    if (settingsWritten && !(settingsRead_ && settingsStamp_ && fileStamp(settingsPath) == *settingsStamp_)) {
        // Read as an operation reads it: missing or unreadable, as empty.
        std::string bytes;
        FileStamp stamp;
        const bool read = readWholeFile(settingsPath, bytes, stamp) == 0;
        if (!read) bytes.clear();
        settingsStamp_.reset();
        if (read && stamp.exists && stamp.size == bytes.size() &&
            (stampSettled(stamp, coarsestStep_) || stampHasFineTimes(stamp))) {
            settingsStamp_ = stamp;
        }
        if (!settingsRead_ || bytes != settingsBytes_) {
            settings_ = containerSettingsOf(bytes);
            settingsBytes_ = std::move(bytes);
            settingsRead_ = true;
        }
    }
    if (sameHold && writtenContainers.empty() && writtenTickets.empty()) return;
    update(containers_, containerFolder,
           [](std::string_view records, auto&& take) {
               for (ContainerMove& m : containerMovesIn(records)) {
                   take(m.customer, ContainerLine{*parseDate(m.date), m.item, m.out, m.back, m.deposit});
               }
           },
           sameHold ? &writtenContainers : nullptr);
    update(tickets_, ticketFolder,
           [](std::string_view records, auto&& take) {
               for (TicketMove& m : ticketMovesIn(records)) {
                   take(m.customer, TicketLine{*parseDate(m.date), m.item, m.count, m.free, m.amount});
               }
           },
           sameHold ? &writtenTickets : nullptr);
}

std::optional<std::uint64_t> KeptMovements::appendableSize(const StagedFiles& files, const Path& logFile) const {
    const std::uint64_t hold = files.lockHold();
    if (hold == 0 || hold != hold_ || files.writtenInHold().size() != writtenSeen_) return std::nullopt;
    auto sizeIn = [&](const auto& files) -> std::optional<std::optional<std::uint64_t>> {
        // The month a line goes to is most often the last.
        for (auto it = files.rbegin(); it != files.rend(); ++it) {
            if (it->second.path.native() != logFile.native()) continue;
            const GrownFile& g = it->second.file;
            if (!g.read || !g.stamp.exists || g.stamp.size == 0 || g.wholeLength != g.stamp.size) {
                return std::optional<std::uint64_t>();
            }
            return std::optional<std::uint64_t>(g.stamp.size);
        }
        return std::nullopt;
    };
    const Path folder = logFile.parent_path();
    if (folder == containers_.folder) return sizeIn(containers_.files).value_or(std::nullopt);
    if (folder == tickets_.folder) return sizeIn(tickets_.files).value_or(std::nullopt);
    return std::nullopt;
}

template <class Fn>
void KeptMovements::forContainers(const Text& customer, Fn&& fn) const {
    auto it = containers_.byCustomer.find(customer);
    if (it == containers_.byCustomer.end()) return;
    for (const auto& k : it->second) fn(k.line);
}

template <class Fn>
void KeptMovements::forTickets(const Text& customer, Fn&& fn) const {
    auto it = tickets_.byCustomer.find(customer);
    if (it == tickets_.byCustomer.end()) return;
    for (const auto& k : it->second) fn(k.line);
}

ContainerFigures KeptMovements::containersAt(const Text& customer, Date date) const {
    ContainerFigures f;
    forContainers(customer, [&](const ContainerLine& l) {
        if (l.date > date) return;
        f.held += l.out - l.back;
        f.deposit += l.deposit;
    });
    if (settings_.depositEach > 0) {
        const std::int64_t covered = f.deposit > 0 ? f.deposit / settings_.depositEach : 0;
        f.beyondDeposit = std::max<std::int64_t>(0, f.held - covered);
    }
    return f;
}

ContainerMonth KeptMovements::containersIn(const Text& customer, YearMonth month) const {
    ContainerMonth m;
    const Date first = firstDay(month), last = lastDay(month);
    forContainers(customer, [&](const ContainerLine& l) {
        if (l.date > last) return;
        m.depositAtEnd += l.deposit;
        if (l.date < first || l.item == ContainerItem::Opening) {
            m.atStart += l.out - l.back;
        } else {
            m.out += l.out;
            m.back += l.back;
        }
    });
    m.atEnd = m.atStart + m.out - m.back;
    return m;
}

namespace {

// A line's tickets: what it adds to those left (sold, given free and held
// at the start), what it takes (used, given back).
std::int64_t ticketsAdded(TicketItem item, std::int64_t count, std::int64_t free) {
    switch (item) {
        case TicketItem::Sale: return count + free;
        case TicketItem::Opening: return count;
        case TicketItem::Use:
        case TicketItem::Refund: return -count;
    }
    return 0;
}

}  // namespace

TicketFigures KeptMovements::ticketsAt(const Text& customer, Date date) const {
    TicketFigures f;
    forTickets(customer, [&](const TicketLine& l) {
        if (l.date > date) return;
        if (l.item == TicketItem::Use) f.used += l.count;
        else if (l.item == TicketItem::Refund) f.refunded += l.count;
        else f.bought += ticketsAdded(l.item, l.count, l.free);
    });
    f.left = f.bought - f.used - f.refunded;
    return f;
}

TicketMonth KeptMovements::ticketsIn(const Text& customer, YearMonth month) const {
    TicketMonth m;
    const Date first = firstDay(month), last = lastDay(month);
    forTickets(customer, [&](const TicketLine& l) {
        if (l.date > last) return;
        if (l.date < first || l.item == TicketItem::Opening) {
            m.atStart += ticketsAdded(l.item, l.count, l.free);
        } else if (l.item == TicketItem::Use) {
            m.used += l.count;
        } else if (l.item == TicketItem::Refund) {
            m.refunded += l.count;
        } else {
            m.bought += ticketsAdded(l.item, l.count, l.free);
        }
    });
    m.left = m.atStart + m.bought - m.used - m.refunded;
    return m;
}

TicketMoney KeptMovements::ticketMoneyUpTo(const Text& customer, Date date) const {
    TicketMoney money;
    forTickets(customer, [&](const TicketLine& l) {
        if (l.date > date) return;
        if (l.item == TicketItem::Sale && l.amount != 0) money.sales.push_back({l.date, l.amount});
        if (l.item == TicketItem::Refund && l.amount != 0) money.refunds.push_back({l.date, l.amount});
        if (l.item == TicketItem::Use && l.count != 0) money.uses.emplace_back(l.date, l.count);
    });
    return money;
}

bool KeptMovements::hasContainerLines(const Text& customer) const {
    auto it = containers_.byCustomer.find(customer);
    return it != containers_.byCustomer.end() && !it->second.empty();
}

bool KeptMovements::hasTicketLines(const Text& customer) const {
    auto it = tickets_.byCustomer.find(customer);
    return it != tickets_.byCustomer.end() && !it->second.empty();
}

std::vector<Text> KeptMovements::containerCustomers() const {
    std::vector<Text> all;
    for (const auto& [customer, lines] : containers_.byCustomer) {
        if (!lines.empty()) all.push_back(customer);
    }
    return all;
}

std::vector<Text> KeptMovements::ticketCustomers() const {
    std::vector<Text> all;
    for (const auto& [customer, lines] : tickets_.byCustomer) {
        if (!lines.empty()) all.push_back(customer);
    }
    return all;
}

}  // namespace songhuo
