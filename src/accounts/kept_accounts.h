// What the accounts' files held when last read, kept between operations: on
// ten years of a large business the payment files are a quarter of a million
// lines and the ledgers two thousand files, and the figure shown after each
// delivery and each payment, and the receivables, would otherwise read them
// all every time.
//
// Nothing kept is used before it is checked against the files, under the
// folder's lock, by the operation that uses it:
//   - the price file is small: it is read each time and parsed again only
//     where its bytes differ from those kept;
//   - where the system tells every change made in the payment folder
//     (platform/folder_watch.h), an operation looks again only at the
//     payment files it told of since the last look, each read whatever its
//     stamp says, and lists the folder again only where a name in it was
//     made, removed or renamed; elsewhere, as follows:
//   - the payment folder is listed again where its stamp moved since;
//   - a payment file or a month's delivery log only grows (a correction is
//     a line of its own). Where its stamp (size, modification time, change
//     time and which file holds the name; platform/file_system.h) is the
//     one it had, and told its bytes then (settled, older than a file
//     system's coarsest time step, or of fine times: platform/grown_file.h),
//     nothing of it is read; the payment files' stamps are taken all at
//     once, from their folder. Otherwise it is read, and where it
//     is at least as long as the whole records kept and their bytes hash as
//     they did, only the records after them are parsed; anything else (a
//     file cut shorter, edited inside, replaced or restored from a backup)
//     is parsed afresh. A file that is gone is forgotten. A month's log is
//     looked at once an operation, when first asked for;
//   - the data folder is listed again for its ledgers where its stamp moved;
//   - a ledger is replaced whole by each delivery (written beside it and
//     renamed over it, so another file holds its name) and may be edited
//     anywhere by hand: where its stamp is not the one kept, or was not
//     settled, it is read again whole. Its month totals are kept, and the
//     day sections that were asked for (the youngest months', aged day by
//     day, and those whose price changes inside them: a few of ten years').
//     A ledger is looked at once an operation, when first asked for;
//   - what a customer's deliveries come to at a date is kept with what it
//     was worked out from: used again only for the same date, while the
//     ledger and the prices are as then read and the customer's lines of
//     each month's log it read have not changed since.
// The change time is what catches a hand edit of the same size whose
// modification time was set back: setting it back is a change itself, and
// no tool sets the change time back. Only where the file system keeps no
// change time can such an edit pass unseen.
//
// The files are taken as they stand on disk: an operation asks before it
// stages anything of these files, or once it has committed them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "containers/kept_movements.h"
#include "delivery/delivery_log.h"
#include "money/aging.h"
#include "money/calendar.h"
#include "money/money.h"
#include "money/month_files.h"
#include "money/price_book.h"
#include "platform/file_system.h"
#include "platform/grown_file.h"
#include "platform/staged_files.h"
#include "statement/statement.h"

namespace songhuo {

class Runtime;

// What a customer's deliveries come to at the end of a date
// (account_book.h): the money of those priced, how many have no price, and
// where aged, the amounts with their dates.
struct DeliveredMoney {
    Fen owed = 0;
    int unpriced = 0;
    std::vector<DatedAmount> amounts;
};

class KeptAccounts {
public:
    // coarsestStep: the coarsest time step of the file system the folder
    // lies on (stampSettled); a test on a file system with finer times takes
    // stamps for settled at once, to see that they are checked.
    explicit KeptAccounts(std::chrono::nanoseconds coarsestStep = std::chrono::seconds(2))
        : coarsestStep_(coarsestStep) {}

    // Checks what is kept against the files as they stand, under the
    // operation's lock (taken here where not yet), and reads what changed.
    // A different folder starts afresh.
    void update(StagedFiles& files, const Path& folder);

    const PriceBook& prices() const { return prices_; }
    // The containers' and the tickets' figures, checked with the rest.
    const KeptMovements& movements() const { return movements_; }
    // The same checked against their files alone, under the operation's
    // lock: for an operation that needs them before it commits (a delivery's
    // containers and tickets) and the rest of the accounts after.
    const KeptMovements& movementsChecked(StagedFiles& files, const Path& folder);

    struct Payments {
        Fen net = 0;                      // opening balances less payments
        std::optional<Date> lastPayment;  // the latest payment, not an opening entry
        // The same apart, for what is owed by age (money/aging.h): the
        // payments less corrections, the latest correction, and the
        // opening entries with their dates.
        Fen paid = 0;
        std::optional<Date> lastCorrection;
        std::vector<DatedAmount> openings;
    };
    // The customer's entries up to the end of the date.
    Payments paymentsUpTo(const Text& customer, Date date) const;
    // The sum of the customer's opening balances, at any date.
    Fen openingSum(const Text& customer) const;
    bool hasEntries(const Text& customer) const;
    // The months whose payment files hold lines of the customer (dated in
    // the month given, where one is), oldest first.
    std::vector<YearMonth> monthsWith(const Text& customer, std::optional<YearMonth> datedIn = std::nullopt) const;
    // Every customer with an entry, in no order.
    std::vector<Text> customersWithEntries() const;

    // The customer's lines of the month's delivery log, in file order, the
    // log checked against the file first. Asked within the operation of
    // update(), under its lock.
    const std::vector<LoggedDelivery>& logged(const Path& folder, const Text& yearMonth, const Text& customer);

    // The customers with a ledger in the folder (delivery_files.h), the
    // folder listed again where its stamp moved. Asked within the
    // operation of update(), as are the ledgers below.
    const std::vector<Text>& ledgerCustomers(const Path& folder);
    // The month totals of the customer's ledger, in file order, the ledger
    // checked against its file first (once an operation); none where it is
    // missing or cannot be read, as an operation reads it.
    const std::vector<LedgerMonthTotal>& monthTotals(const Path& folder, const Text& customer);
    // The day entries of a month of the customer's ledger, in file order:
    // its section as last read, the ledger checked as above.
    const std::vector<std::pair<Text, Text>>& ledgerDays(const Path& folder, const Text& customer,
                                                         const Text& yearMonth);

    // What the customer's deliveries came to at a date, as a book worked it
    // out from the ledger, the prices and the months' logs kept here: ten
    // years of a customer's month totals priced and its youngest months
    // reconciled with their logs cost more than looking at the files. The
    // figure worked out last is given again where it was for the same date
    // (and aged, where aged is asked for) and the ledger, the prices and the
    // customer's lines of each month's log it read are as they were then;
    // otherwise work's, which is kept in its place. work asks this object
    // for the ledger and the logs alone.
    const DeliveredMoney& deliveredMoney(const Path& folder, const Text& customer, Date date, bool aged,
                                         const std::function<void(DeliveredMoney&)>& work);

private:
    struct Line {
        Date date;
        Fen amount = 0;
        YearMonth file;        // the month of the payment file that holds it
        bool opening = false;
        bool last = false;     // of the file's last record, not ended yet
    };
    struct PaymentFile {
        Path path;  // made once: a path's making costs what its stamp does
        std::uint64_t lookedIn = 0;  // the operation that last checked it
        GrownFile file;
        std::vector<Text> lastOf;  // the customers with a line of its last record
    };
    using LogByCustomer = std::unordered_map<Text, std::vector<LoggedDelivery>>;
    struct LogFile {
        Path path;
        std::uint64_t lookedIn = 0;  // the operation that last checked it
        GrownFile file;
        LogByCustomer whole, last;
        // When the customers' lines last changed (KeptAccounts::changes_):
        // each customer's where lines of its were added or its last record
        // read again, everyone's where the log was read afresh.
        std::unordered_map<Text, std::uint64_t> changedFor;
        std::uint64_t changedForAll = 0;
        std::uint64_t changedAt(const Text& customer) const;
    };
    LogFile& log(const Path& folder, const Text& yearMonth);
    // A customer's ledger as last read, and what was worked out from it.
    struct Ledger {
        // Nothing for a name without a ledger path (customerLedgerPath),
        // whose ledger is empty for good.
        std::optional<Path> path;
        bool placed = false;   // path is set
        bool read = false;     // the stamp tells the bytes the rest was taken from
        bool settled = false;
        FileStamp stamp;
        std::uint64_t lookedIn = 0;  // the operation that last checked it
        std::uint64_t readAt = 0;    // when last read (changes_)
        std::vector<LedgerMonthTotal> monthTotals;
        std::map<Text, std::vector<std::pair<Text, Text>>> days;  // by year-month
        // The money worked out last, and from what: the date, the ledger
        // and prices as read when, and each month's log read for it with
        // when the customer's lines of it last changed.
        struct Worked {
            bool kept = false;
            Date date;
            bool aged = false;
            std::uint64_t ledgerReadAt = 0, pricesReadAt = 0;
            std::vector<std::pair<Text, std::uint64_t>> logs;
            DeliveredMoney money;
        } worked;
    };
    Ledger& ledger(const Path& folder, const Text& customer);
    void readLedger(Ledger& l, const Text& customer);

    template <class Fn>
    void forEachLine(const Text& customer, Fn&& fn) const;

    std::chrono::nanoseconds coarsestStep_;
    Path folder_;
    KeptMovements movements_{coarsestStep_};
    // A count of what was read and found changed, for telling one reading
    // from another: the prices, a ledger, a customer's lines of a log.
    std::uint64_t changes_ = 0;
    std::uint64_t pricesReadAt_ = 0;
    // While a figure is worked out: the logs it reads, as they stand.
    std::vector<std::pair<Text, std::uint64_t>>* logsRead_ = nullptr;
    // The payment folder's months as last listed, and its stamp then, where
    // settled: names made, renamed or removed in it move its times.
    std::vector<YearMonth> months_;
    std::optional<FileStamp> monthsListed_;
    // What the payment folder's watch told, not looked at yet.
    WatchedMonths paymentsWatched_;
    std::string priceBytes_;
    bool pricesRead_ = false;
    PriceBook prices_;
    std::map<YearMonth, PaymentFile> paymentFiles_;
    // By customer, in no order: a figure for one customer, or for each in
    // turn, looks at its own lines only.
    std::unordered_map<Text, std::vector<Line>> payments_;
    std::map<Text, LogFile> logs_;
    std::vector<LoggedDelivery> merged_;  // a customer's whole and last log lines together
    // The operations' count (update() begins one): a payment file, a log or
    // a ledger checked in this one is not checked again, however many
    // customers it asks for. Never 0, which nothing was checked in.
    std::uint64_t operation_ = 1;
    // The hold of the folder's lock that operation is in, how many of the
    // files written in it (StagedFiles::writtenInHold) were taken in, and
    // those of them not looked at again since (by their paths' strings: a
    // path's own comparison goes name by name, and a delivery asks it of
    // every month's file).
    std::uint64_t hold_ = 0;
    std::size_t writtenSeen_ = 0;
    std::set<Path::string_type> writtenSinceLook_;
    std::vector<Text> ledgerCustomers_;
    std::optional<FileStamp> ledgersListed_;  // the data folder's stamp then, where settled
    std::uint64_t ledgersListedIn_ = 0;
    std::unordered_map<Text, Ledger> ledgers_;
    // The text of the ledger read last, for the day sections of its months
    // that its figures ask for next; any other is read again where a month
    // not kept is asked for.
    Text textOf_;
    std::string text_;
};

// The accounts kept for the run directory of the runtime, made on first use.
KeptAccounts& keptAccounts(Runtime& rt);

}  // namespace songhuo
