// What the accounts' files held when last read, kept between operations: on
// ten years of a large business the payment files are a quarter of a million
// lines, and the figure shown after each delivery and each payment would
// otherwise read them all every time.
//
// Nothing kept is used before it is checked against the files, under the
// folder's lock, by the operation that uses it:
//   - the price file is small: it is read each time and parsed again only
//     where its bytes differ from those kept;
//   - the payment folder is listed again where its stamp moved since;
//   - a payment file or a month's delivery log only grows (a correction is
//     a line of its own). Where its stamp (size, modification time, change
//     time and which file holds the name; platform/file_system.h) is the
//     one it had, and was settled then (older than a file system's coarsest
//     time step), nothing of it is read. Otherwise it is read, and where it
//     is at least as long as the whole records kept and their bytes hash as
//     they did, only the records after them are parsed; anything else (a
//     file cut shorter, edited inside, replaced or restored from a backup)
//     is parsed afresh. A file that is gone is forgotten. A month's log is
//     looked at once an operation, when first asked for.
// The change time is what catches a hand edit of the same size whose
// modification time was set back: setting it back is a change itself, and
// no tool sets the change time back. Only where the file system keeps no
// change time can such an edit pass unseen.
//
// The files are taken as they stand on disk: the operation asks before it
// stages anything of the accounts' files.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "delivery/delivery_log.h"
#include "money/aging.h"
#include "money/calendar.h"
#include "money/money.h"
#include "money/price_book.h"
#include "platform/file_system.h"
#include "platform/staged_files.h"

namespace songhuo {

class Runtime;

// A file that only grows, as last read.
struct GrownFile {
    bool read = false;     // whether the rest tells what was read
    bool settled = false;  // whether the stamp alone tells that nothing changed (stampSettled)
    FileStamp stamp;
    std::uint64_t wholeLength = 0;  // the bytes of whole records (platform/csv.h)
    std::uint64_t wholeHash = 0;    // their hash
};

// What a look at such a file found.
struct GrownFileReading {
    enum Kind { Unchanged, Grown, Afresh, Gone } kind = Gone;
    std::string bytes;      // the file, where it was read
    std::size_t from = 0;   // the records to add: bytes[from, to), whole
    std::size_t to = 0;     // bytes[to, end): a last record not ended yet
};

// Looks at the file and brings f up to what it now holds; the reading
// tells what to parse. A stamp counts as settled past coarsestStep.
GrownFileReading lookAgain(GrownFile& f, const Path& path, std::chrono::nanoseconds coarsestStep);

// A 64-bit hash of the bytes, for telling bytes read before from others.
std::uint64_t bytesHash(std::string_view bytes);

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

private:
    struct Line {
        Date date;
        Fen amount = 0;
        YearMonth file;        // the month of the payment file that holds it
        bool opening = false;
        bool last = false;     // of the file's last record, not ended yet
    };
    struct PaymentFile {
        GrownFile file;
        std::vector<Text> lastOf;  // the customers with a line of its last record
    };
    using LogByCustomer = std::unordered_map<Text, std::vector<LoggedDelivery>>;
    struct LogFile {
        GrownFile file;
        LogByCustomer whole, last;
    };
    template <class Fn>
    void forEachLine(const Text& customer, Fn&& fn) const;

    std::chrono::nanoseconds coarsestStep_;
    Path folder_;
    // The payment folder's months as last listed, and its stamp then, where
    // settled: names made, renamed or removed in it move its times.
    std::vector<YearMonth> months_;
    std::optional<FileStamp> monthsListed_;
    std::string priceBytes_;
    bool pricesRead_ = false;
    PriceBook prices_;
    std::map<YearMonth, PaymentFile> paymentFiles_;
    // By customer, in no order: a figure for one customer, or for each in
    // turn, looks at its own lines only.
    std::unordered_map<Text, std::vector<Line>> payments_;
    std::map<Text, LogFile> logs_;
    // The logs looked at since update(): once an operation, which holds the
    // lock, however many customers it asks for.
    std::set<Text> logsLooked_;
    std::vector<LoggedDelivery> merged_;  // a customer's whole and last log lines together
};

// The accounts kept for the run directory of the runtime, made on first use.
KeptAccounts& keptAccounts(Runtime& rt);

}  // namespace songhuo
