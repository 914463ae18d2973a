// The containers' and the tickets' figures of every customer, from their
// logs (movement_logs.h) and 账款/桶.ini, kept between operations as the
// accounts keep the payment files (accounts/kept_accounts.h): nothing kept
// is used before update() has checked it against the files under the
// folder's lock. A log folder is listed again where its stamp moved; a
// month file whose stamp is the one it had, where that stamp tells its
// bytes, is not read (platform/grown_file.h); one that grew has only its
// new records parsed; one that the operation's own commit appended to, in
// the same hold of the lock, takes on the bytes the commit wrote, its stamp
// alone looked at; anything else is parsed afresh, and a file that is gone
// is forgotten. A month file's stamps are taken all at once, from its
// folder. Where the system tells every change made in a log folder
// (platform/folder_watch.h), a new hold of the lock looks again only at the
// files it told of since the last look, and lists the folder again only
// where a name in it was made, removed or renamed. The settings file is read again where its stamp moved (by the
// same rule), and parsed again where its bytes differ.
//
// What a customer holds at a date:
//   containers at the customer = Σ 送出 - Σ 收回 of its lines up to then
//   deposit held               = Σ 押金
//   beyond the deposit (欠桶)  = containers - the whole containers the
//                                deposit held pays for, at the deposit each
//                                (none where no deposit is asked), never
//                                below zero
//   tickets left               = Σ 购买 (sold and free) + Σ 期初
//                                - Σ 使用 - Σ 退票
// Every line of the customer counts, whatever the customer's setting now:
// containers turned off for a customer that still holds some stay held.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "containers/container_settings.h"
#include "containers/movement_logs.h"
#include "money/aging.h"
#include "money/calendar.h"
#include "money/money.h"
#include "money/month_files.h"
#include "platform/grown_file.h"
#include "platform/staged_files.h"

namespace songhuo {

struct ContainerFigures {
    std::int64_t held = 0;           // at the customer
    Fen deposit = 0;                 // held for them
    std::int64_t beyondDeposit = 0;  // 欠桶
    friend bool operator==(const ContainerFigures&, const ContainerFigures&) = default;
};

// A month of a customer's containers: at its start, sent and taken back in
// it (an opening count counts as at the start of its month), at its end.
struct ContainerMonth {
    std::int64_t atStart = 0, out = 0, back = 0, atEnd = 0;
    Fen depositAtEnd = 0;
    friend bool operator==(const ContainerMonth&, const ContainerMonth&) = default;
};

struct TicketFigures {
    std::int64_t bought = 0;    // sold, given free and held at the start
    std::int64_t used = 0;
    std::int64_t refunded = 0;  // given back for money
    std::int64_t left = 0;
    friend bool operator==(const TicketFigures&, const TicketFigures&) = default;
};

// A month of a customer's tickets: left at its start, bought, used and
// given back in it, left at its end.
struct TicketMonth {
    std::int64_t atStart = 0, bought = 0, used = 0, refunded = 0, left = 0;
    friend bool operator==(const TicketMonth&, const TicketMonth&) = default;
};

// What the tickets mean for what a customer owes, up to a date: a sale is
// owed as a delivery is (dated its day), a refund's money lowers it, and
// each ticket used leaves a unit of a delivery unpriced (the accounts price
// the uses by the delivery's day: accounts/account_book.h).
struct TicketMoney {
    std::vector<DatedAmount> sales;  // the sales' prices
    std::vector<DatedAmount> refunds;  // their money
    std::vector<std::pair<Date, std::int64_t>> uses;  // the tickets used on each day
};

class KeptMovements {
public:
    explicit KeptMovements(std::chrono::nanoseconds coarsestStep = std::chrono::seconds(2))
        : coarsestStep_(coarsestStep) {}

    // Checks what is kept against the files, under the operation's lock
    // (taken here where not yet), and reads what changed. Another folder
    // starts afresh.
    void update(StagedFiles& files, const Path& folder);

    const ContainerSettings& settings() const { return settings_; }

    ContainerFigures containersAt(const Text& customer, Date date) const;
    ContainerMonth containersIn(const Text& customer, YearMonth month) const;
    TicketFigures ticketsAt(const Text& customer, Date date) const;
    TicketMonth ticketsIn(const Text& customer, YearMonth month) const;
    TicketMoney ticketMoneyUpTo(const Text& customer, Date date) const;

    // Whether the customer has any line of the log.
    bool hasContainerLines(const Text& customer) const;
    bool hasTicketLines(const Text& customer) const;
    // Every customer with a line, in no order.
    std::vector<Text> containerCustomers() const;
    std::vector<Text> ticketCustomers() const;

    // The size of a month file of either log as update() found it in the
    // hold of the lock the session is in, with no commit since, where a line
    // may go at its end without the file being read (StagedFiles::appendAt):
    // as read then (its stamp said the size read), ending with a line end.
    // Nothing otherwise (a file not there, one ending inside a line).
    std::optional<std::uint64_t> appendableSize(const StagedFiles& files, const Path& logFile) const;

private:
    struct ContainerLine {
        Date date;
        ContainerItem item;
        std::int64_t out, back;
        Fen deposit;
    };
    struct TicketLine {
        Date date;
        TicketItem item;
        std::int64_t count, free;
        Fen amount;
    };
    template <class Line>
    struct Kept {
        Line line;
        YearMonth file;
        bool last;  // of the file's last record, not ended yet
    };
    template <class Line>
    struct Log {
        Path folder;
        std::vector<YearMonth> months;
        std::optional<FileStamp> listed;  // the folder's stamp when listed, where settled
        WatchedMonths watched;
        struct File {
            Path path;
            GrownFile file;
            std::vector<Text> lastOf;
        };
        std::map<YearMonth, File> files;
        std::unordered_map<Text, std::vector<Kept<Line>>> byCustomer;
    };
    // A file an operation's commit wrote within the hold of the last look,
    // with what it appended in place, where it did.
    struct Written {
        Path path;
        const StagedFiles::Appended* appended;
    };
    // only: the files to look at again, those written; nothing: every file
    // of the folder.
    template <class Line, class Parse>
    void update(Log<Line>& log, const Path& logFolder, Parse&& parse, const std::vector<Written>* only);

    template <class Fn>
    void forContainers(const Text& customer, Fn&& fn) const;
    template <class Fn>
    void forTickets(const Text& customer, Fn&& fn) const;

    std::chrono::nanoseconds coarsestStep_;
    Path folder_;
    std::string settingsBytes_;
    bool settingsRead_ = false;
    // The settings file's stamp when read, where it tells those bytes (by
    // the rule of platform/grown_file.h): not read again while it stands.
    std::optional<FileStamp> settingsStamp_;
    ContainerSettings settings_;
    Log<ContainerLine> containers_;
    Log<TicketLine> tickets_;
    // The hold of the folder's lock of the last update, and how many of the
    // files written in it had been seen: within one hold only the
    // operation's own commits change files.
    std::uint64_t hold_ = 0;
    std::size_t writtenSeen_ = 0;
};

}  // namespace songhuo
