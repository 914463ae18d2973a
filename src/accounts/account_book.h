// The accounts of the data folder, read once for any number of questions:
// what a customer owes at a date, a month's statement with money, the
// receivables of every customer.
//
//   owed at a date = opening balances + amounts of the deliveries booked up
//                    to that date - payments up to that date
//
// A delivery's amount is its quantity times the price that holds on its
// booked date (price_book.h); a delivery without a price has no amount and
// is counted as unpriced, never as 0. Deliveries are the ledger's, as the
// statement reconciles them with the log (statement/statement.h): a month
// that one price covers from its first day to its last is its ledger month
// total times that price, which is what its reconciled days add up to, so
// the month's log is read only where the price changes inside a month or
// the date falls inside it. The part of a month total that no day shows is
// priced only where one price holds all month.
//
// Prepaid tickets (containers/movement_logs.h) count too: a sale of tickets
// is owed as a delivery's amount is, from its date; each ticket a delivery
// used leaves one of its units unpriced, which is the delivery's price on
// its booked date taken off again; a refund's money lowers what is owed as
// a payment does (its money paid out is a payment line with a minus sign).
//   owed at a date += ticket sales - refunds - tickets used x their price
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "containers/kept_movements.h"
#include "money/aging.h"
#include "money/calendar.h"
#include "money/money.h"
#include "money/payment_log.h"
#include "money/price_book.h"
#include "platform/staged_files.h"
#include "statement/statement.h"

namespace songhuo {

class KeptAccounts;
struct DeliveredMoney;

struct Owed {
    Fen owed = 0;                      // below zero: a balance in the customer's favour (预存)
    int unpriced = 0;                  // deliveries up to the date without a price
    std::optional<Date> lastPayment;   // the latest payment (not an opening entry) up to the date
    // Where asked for (AccountBook::agedAt), owed by age at the date
    // (money/aging.h): the bands add up to owed where it is above zero.
    AgeBands byAge{};
};

class AccountBook {
public:
    // Reads the prices and every payment file, under the operation's lock.
    // A book for one customer's questions (onlyFor) passes the other
    // customers' payment lines over unread: a statement or a note wants
    // one customer's of ten years of everyone's.
    AccountBook(StagedFiles& files, Path folder, std::optional<Text> onlyFor = std::nullopt);
    // The same questions answered from what is kept between operations
    // (kept_accounts.h), brought up to date with the files first, under the
    // operation's lock: of the payment files and the ledgers only what
    // changed is read.
    AccountBook(StagedFiles& files, Path folder, KeptAccounts& kept);
    AccountBook(const AccountBook&) = delete;
    AccountBook& operator=(const AccountBook&) = delete;
    ~AccountBook();

    const PriceBook& prices() const { return *prices_; }
    // The containers' and the tickets' figures, read with the rest.
    const KeptMovements& movements() const { return *movements_; }

    // What the customer owes at the end of the date.
    Owed owedAt(const Text& customer, Date date);
    // The same with what is owed by age. A month older than the oldest
    // band's start counts as one amount, dated its last day; a younger
    // one has its reconciled days dated each, at the money owedAt gives
    // the month, so the bands add up to owed to the fen. Whatever of a
    // month no day with a date shows is dated the month's last day: no
    // debt is made out older than the books can show.
    Owed agedAt(const Text& customer, Date date);
    // Whether anything of money concerns the customer: a price of its own or
    // a default one, or an entry in the payment files.
    bool hasAccounts(const Text& customer) const;

    // Prices the statement's deliveries and adds the month's payments and
    // balances (Statement's money fields). A month with no calendar date is
    // left as it is.
    void addMoney(Statement& s);

    // Every customer with a ledger or an entry in the payment files.
    std::vector<Text> customers();

    // The customer's entries, by date (file order within a day).
    const std::vector<PaymentEntry>& entriesOf(const Text& customer) const;

    // The customer's lines of the month's delivery log, the log read once
    // for every customer; valid until the next call.
    const std::vector<LoggedDelivery>& logged(const Text& yearMonth, const Text& customer);

private:
    struct Ledger;
    const Ledger& ledger(const Text& customer);
    // The ledger's month totals and a month of its days, on kept accounts
    // as kept.
    const std::vector<LedgerMonthTotal>& monthTotals(const Text& customer);
    LedgerMonth ledgerMonthOf(const Text& customer, const LedgerMonthTotal& month);
    // owedAt, and agedAt where amounts is given: the dated amounts are
    // gathered there.
    Owed owed(const Text& customer, Date date, std::vector<DatedAmount>* amounts);
    // The deliveries' part of it, from the ledger, the prices and the logs.
    void delivered(const Text& customer, Date date, bool aged, DeliveredMoney& money);
    // Prices the statement's days up to the date; adds the money and the
    // unpriced to the statement and returns the money.
    Fen price(Statement& s, Date upTo, bool wholeMonth);

    // The customer's entries dated in the month, by date.
    std::vector<PaymentEntry> entriesIn(const Text& customer, YearMonth ym) const;
    // The customer's lines of the payment file of the month, on kept
    // accounts.
    std::vector<PaymentEntry> fileEntries(YearMonth ym, const Text& customer) const;

    StagedFiles* files_;
    Path folder_;
    KeptAccounts* kept_ = nullptr;
    PriceBook ownPrices_;
    const PriceBook* prices_ = &ownPrices_;
    KeptMovements ownMovements_;
    const KeptMovements* movements_ = &ownMovements_;
    // The tickets' money between two dates (after from, up to to): sales
    // less refunds, and the tickets used priced.
    std::pair<Fen, Fen> ticketMoney(const Text& customer, std::optional<Date> from, Date to) const;
    // Every customer's, read at once; or, on kept accounts, each customer's
    // when first asked for, from the files that hold its lines.
    mutable std::unordered_map<Text, std::vector<PaymentEntry>> entries_;
    std::unordered_map<Text, std::unique_ptr<Ledger>> ledgers_;
    mutable std::unordered_set<Text> askedFor_;
    mutable std::unordered_map<Text, std::unordered_map<Text, std::vector<PaymentEntry>>> fileEntries_;
    std::unordered_map<Text, std::unordered_map<Text, std::vector<LoggedDelivery>>> logs_;
};

// What a customer owes, after an operation, as a line of a window says it:
// "应收：12.50"; a balance in its favour "预存余额：35.00"; and where the
// operation used such a balance up and left a debt, "预存已用完，欠：12.50".
// inCredit: the line tells of a balance, not of a debt.
struct OwedLine {
    Text text;
    bool inCredit = false;
};
OwedLine owedLine(Fen before, Fen after);

// The statement with its money added where the customer has accounts; a
// customer the accounts know nothing of keeps the statement of quantities
// it has always had.
Statement withMoney(Statement s, AccountBook& book);

// A customer's statement of a month with its money, as the statement
// window, its print-out and its CSV show it.
Statement buildAccountStatement(StagedFiles& files, const Path& folder, const Text& customer,
                                const Text& yearMonth);
// The same from the accounts kept between operations.
Statement buildAccountStatement(StagedFiles& files, const Path& folder, KeptAccounts& kept, const Text& customer,
                                const Text& yearMonth);

struct Receivable {
    Text customer;
    Fen owed = 0;  // below zero: in credit (预存余额)
    AgeBands byAge{};
    int unpriced = 0;
    std::optional<Date> lastPayment;
    std::optional<long> daysSincePayment;
};

// Where a customer has lines of the containers' or the tickets' logs: the
// containers it holds and their deposit, and the tickets it has left.
struct HeldBeside {
    std::optional<ContainerFigures> containers;
    std::optional<std::int64_t> ticketsLeft;
};

struct Receivables {
    Date date;
    // Those who owe, largest first; those who owe nothing; those in credit,
    // largest balance first; equal amounts by name.
    std::vector<Receivable> rows;
    Fen total = 0;    // what is owed, the balances in credit left out
    AgeBands byAge{};  // of total
    Fen credit = 0;   // the balances in the customers' favour, as a positive sum
    int unpriced = 0;
    // What each row's customer holds at the date, a row each (none where no
    // customer has any), and their sums, where any row has them.
    std::vector<HeldBeside> held;
    std::optional<ContainerFigures> containers;
    std::optional<std::int64_t> ticketsLeft;
};

// What every customer owes at the end of the date.
Receivables buildReceivables(StagedFiles& files, const Path& folder, Date date);
// The same from the accounts kept between operations.
Receivables buildReceivables(StagedFiles& files, const Path& folder, KeptAccounts& kept, Date date);

}  // namespace songhuo
