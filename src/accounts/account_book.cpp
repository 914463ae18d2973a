/*
 * Works out in fen what a customer owes on a day, and builds priced monthly statements and the
 * receivables list from it. Money owed is ledger months times prices, plus opening amounts and
 * ticket sales, less payments, ticket refunds and tickets used. An AccountBook either reads the
 * folder itself or draws on a KeptAccounts, and nearly every lookup branches on kept_, so both
 * ways must give the same figures. Owed money and its age come from one path, owed() over
 * delivered(), while addMoney() splits the same sums for a single month. What is read on demand is
 * cached in the book, even by const methods.
 */
#include "accounts/account_book.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "accounts/kept_accounts.h"
#include "delivery/delivery_files.h"
#include "delivery/delivery_log.h"
#include "platform/ini.h"
#include "platform/numbers.h"

namespace songhuo {

// Used only by a book without kept_: the ledger's whole text, so that single months can be cut
// from it later, and the month totals taken from it.
struct AccountBook::Ledger {
    Text text;
    std::vector<LedgerMonthTotal> monthTotals;
};

namespace {

// entriesOf() returns a reference, so a customer without entries needs an empty list that outlives
// the call.
const std::vector<PaymentEntry> kNoEntries;

}  // namespace

// Reads all payment entries up front. With onlyFor just that customer's lines are loaded, and
// since kept_ stays unset, entriesOf() gives an empty list for anyone else: such a book can answer
// for that one customer alone.
AccountBook::AccountBook(StagedFiles& files, Path folder, std::optional<Text> onlyFor)
    : files_(&files), folder_(std::move(folder)), ownPrices_(readPriceBook(files, folder_)) {
    ownMovements_.update(files, folder_);
    // Each entry's date read once: ten years of a large business are a
    // quarter of a million entries, sorted by it.
    std::unordered_map<Text, std::vector<std::pair<Date, PaymentEntry>>> dated;
    for (const YearMonth& ym : paymentMonths(files, folder_)) {
        const Text yearMonth = yearMonthText(ym);
        for (PaymentEntry& e : onlyFor ? readPaymentLog(files, folder_, yearMonth, *onlyFor)
                                       : readPaymentLog(files, folder_, yearMonth)) {
            // The result is used without a test, so an entry's date has to parse. The same holds
            // wherever this code reads the date of a PaymentEntry.
            const Date date = *parseDate(e.date);
            // The map key is looked up before emplace_back moves the entry, so e.customer is still
            // whole when it is read.
            dated[e.customer].emplace_back(date, std::move(e));
        }
    }
    for (auto& [customer, list] : dated) {
        // Stable, so entries of one day keep the order of their files. owed() depends on the dates
        // ascending: it stops at the first entry past its day and takes the last payment it meets
        // as the latest.
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<PaymentEntry>& entries = entries_[customer];
        entries.reserve(list.size());
        for (auto& [date, e] : list) entries.push_back(std::move(e));
    }
}

// Loads no entries itself; entriesOf() and entriesIn() fetch them when asked. The book keeps the
// addresses of kept, its prices and its movements, so kept has to outlive it.
AccountBook::AccountBook(StagedFiles& files, Path folder, KeptAccounts& kept)
    : files_(&files), folder_(std::move(folder)), kept_(&kept) {
    kept.update(files, folder_);
    prices_ = &kept.prices();
    movements_ = &kept.movements();
}

// Defaulted here and not in the header because the unique_ptr<Ledger> slots can only be destroyed
// where Ledger is a complete type.
AccountBook::~AccountBook() = default;

namespace {

// The entries of these months' files that pass, by date (file order within
// a day, the months oldest first), as the book that reads every file sorts
// them.
std::vector<PaymentEntry> readEntries(const std::vector<YearMonth>& months,
                                      const std::function<std::vector<PaymentEntry>(YearMonth)>& read,
                                      const std::function<bool(Date)>& passes) {
    // The date is kept beside each entry so that sorting need not parse it again. Equal dates stay
    // in reading order, which is why the months have to come oldest first.
    std::vector<std::pair<Date, PaymentEntry>> dated;
    for (const YearMonth& ym : months) {
        for (PaymentEntry& e : read(ym)) {
            const Date date = *parseDate(e.date);
            if (passes(date)) dated.emplace_back(date, std::move(e));
        }
    }
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PaymentEntry> entries;
    entries.reserve(dated.size());
    for (auto& [date, e] : dated) entries.push_back(std::move(e));
    return entries;
}

}  // namespace

std::vector<PaymentEntry> AccountBook::fileEntries(YearMonth ym, const Text& customer) const {
    // Counts different customers, not calls: asking for one customer again and again keeps reading
    // that customer's lines alone. From the second name on, whole files are read and kept. If A
    // asks for March and then B does, B's call loads all of March, and a later call for A is
    // served from that.
    askedFor_.insert(customer);
    if (askedFor_.size() < 2) return readPaymentLog(*files_, folder_, yearMonthText(ym), customer);
    // A book asked for many customers (the month's statements of all of
    // them) reads each payment file once, every customer's lines, instead
    // of once per customer.
    const Text month = yearMonthText(ym);
    auto [file, fresh] = fileEntries_.try_emplace(month);
    if (fresh) {
        for (PaymentEntry& e : readPaymentLog(*files_, folder_, month)) file->second[e.customer].push_back(std::move(e));
    }
    auto lines = file->second.find(customer);
    // Returns a copy, so callers may move entries out of it without emptying the cached file.
    return lines == file->second.end() ? std::vector<PaymentEntry>{} : lines->second;
}

// With kept_, the first call reads all of the customer's months and stores the sorted list, after
// which entriesIn() filters that list instead of reading files.
const std::vector<PaymentEntry>& AccountBook::entriesOf(const Text& customer) const {
    auto it = entries_.find(customer);
    if (it != entries_.end()) return it->second;
    if (!kept_) return kNoEntries;
    return entries_[customer] = readEntries(
               kept_->monthsWith(customer), [&](YearMonth ym) { return fileEntries(ym, customer); },
               [](Date) { return true; });
}

// Gives the entries dated in ym, in date order. The test is on the entry's own date, not on the
// month of the file it stands in. The list is a fresh one, which addMoney() relies on when it
// moves the entries out.
std::vector<PaymentEntry> AccountBook::entriesIn(const Text& customer, YearMonth ym) const {
    auto inMonth = [ym](Date date) { return monthOf(date) == ym; };
    if (kept_ && !entries_.contains(customer)) {
        // Reads just the files kept_ names for this month and does not store the result in
        // entries_, which must hold complete lists only: entriesOf() would otherwise return one
        // month as if it were all.
        return readEntries(
            kept_->monthsWith(customer, ym), [&](YearMonth month) { return fileEntries(month, customer); }, inMonth);
    }
    std::vector<PaymentEntry> entries;
    for (const PaymentEntry& e : entriesOf(customer)) {
        if (inMonth(*parseDate(e.date))) entries.push_back(e);
    }
    return entries;
}

// Decides whether withMoney() puts money on a statement. A single default price is enough to make
// this true for every customer; container lines alone do not count.
bool AccountBook::hasAccounts(const Text& customer) const {
    return !prices_->defaults.empty() || prices_->customers.contains(customer) ||
           (kept_ ? kept_->hasEntries(customer) : entries_.contains(customer)) ||
           movements_->hasTicketLines(customer);
}

const AccountBook::Ledger& AccountBook::ledger(const Text& customer) {
    // The slot is a pointer, so the Ledger stays in place when ledgers_ grows, and the reference
    // from monthTotals() holds while delivered() looks up more of the same ledger.
    std::unique_ptr<Ledger>& slot = ledgers_[customer];
    if (slot) return *slot;
    slot = std::make_unique<Ledger>();
    Ledger& l = *slot;
    l.text = ledgerText(*files_, folder_, customer);
    // The month totals alone: most months are priced from them, and only a
    // month whose price changes inside it, or one aged day by day, needs
    // its days, read from the text when asked for.
    l.monthTotals = ledgerMonthTotals(l.text);
    return l;
}

const std::vector<LedgerMonthTotal>& AccountBook::monthTotals(const Text& customer) {
    return kept_ ? kept_->monthTotals(folder_, customer) : ledger(customer).monthTotals;
}

LedgerMonth AccountBook::ledgerMonthOf(const Text& customer, const LedgerMonthTotal& m) {
    // The month's days as their section alone, from a ledger that may hold
    // ten years of them.
    return {m.total, kept_ ? kept_->ledgerDays(folder_, customer, m.yearMonth)
                           : readIniSection(ledger(customer).text, monthSection(m.yearMonth))};
}

const std::vector<LoggedDelivery>& AccountBook::logged(const Text& yearMonth, const Text& customer) {
    if (kept_) return kept_->logged(folder_, yearMonth, customer);
    auto month = logs_.find(yearMonth);
    if (month == logs_.end()) {
        // The month's log once, every customer's lines: the receivables ask
        // for many customers of the same month.
        std::unordered_map<Text, std::vector<LoggedDelivery>> byCustomer;
        for (LoggedDelivery& d : readDeliveryLog(*files_, folder_, yearMonth)) {
            byCustomer[d.customer].push_back(std::move(d));
        }
        month = logs_.emplace(yearMonth, std::move(byCustomer)).first;
    }
    // A reference is returned here too, so a customer without lines in this month gets a list that
    // lives as long as the program.
    static const std::vector<LoggedDelivery> kNone;
    auto it = month->second.find(customer);
    return it == month->second.end() ? kNone : it->second;
}

// Fills in the money of each day up to upTo and returns the sum, also stored in deliveredMoney.
// Days after upTo are left untouched. It adds to s.unpriced without clearing it, so addMoney()
// sets that to zero first.
Fen AccountBook::price(Statement& s, Date upTo, bool wholeMonth) {
    Fen money = 0;
    for (StatementDay& day : s.days) {
        const std::optional<Date> date = parseDate(day.date);
        // A day whose date does not parse is not skipped: it goes on without a price, so each of
        // its deliveries counts as unpriced and its money is 0.
        if (date && *date > upTo) continue;
        // Assigned, not chosen by ?: from std::nullopt, which GCC 12 at -O2
        // takes for a read of a price never set (-Wmaybe-uninitialized).
        std::optional<Fen> price;
        if (date) price = prices_->priceOn(s.customer, *date);
        day.money = 0;
        day.allPriced = true;
        for (StatementDelivery& d : day.deliveries) {
            if (!price) {
                day.allPriced = false;
                ++s.unpriced;
                continue;
            }
            d.unitPrice = *price;
            d.money = d.amount * *price;
            day.money += *d.money;
        }
        money += day.money;
    }
    // The unlisted amount has no day to take a price from, so it is priced only if one price held
    // all month: 5 units at 300 fen give 1500. If the price changed, it counts as one unpriced
    // item. For a month cut short by upTo it is neither priced nor counted.
    if (s.unlisted != 0 && wholeMonth) {
        const std::optional<YearMonth> ym = parseYearMonth(s.yearMonth);
        const std::optional<Fen> price =
            ym ? prices_->onePriceBetween(s.customer, firstDay(*ym), lastDay(*ym)) : std::nullopt;
        if (price) {
            s.unlistedMoney = s.unlisted * *price;
            money += *s.unlistedMoney;
        } else {
            ++s.unpriced;
        }
    }
    s.deliveredMoney = money;
    return money;
}

Owed AccountBook::owedAt(const Text& customer, Date date) { return owed(customer, date, nullptr); }

// The list of amounts only has to live during the call: passing it is what tells owed() to fill
// byAge.
Owed AccountBook::agedAt(const Text& customer, Date date) {
    std::vector<DatedAmount> amounts;
    return owed(customer, date, &amounts);
}

void AccountBook::delivered(const Text& customer, Date date, bool aged, DeliveredMoney& result) {
    std::vector<DatedAmount>* amounts = aged ? &result.amounts : nullptr;
    for (const LedgerMonthTotal& m : monthTotals(customer)) {
        if (!m.month) {
            // A month typed by hand has no date to price it by.
            if (m.total != 0) ++result.unpriced;
            continue;
        }
        const YearMonth ym = *m.month;
        if (firstDay(ym) > date) continue;
        // On 15 June, May is a whole month and can be priced from its total. June is not, so it
        // always goes through its days, cut off at the 15th.
        const bool wholeMonth = lastDay(ym) <= date;
        // Aged day by day: a month younger than the oldest band.
        const bool byDay = amounts && dayNumber(date) - dayNumber(lastDay(ym)) < 91;
        // A lambda, so that the month's days and delivery log are read only if a branch below
        // needs them. A whole month at one price, not aged or old enough, is done without them.
        auto reconciled = [&] {
            return reconcileStatement(customer, m.yearMonth, ledgerMonthOf(customer, m), logged(m.yearMonth, customer));
        };
        if (wholeMonth) {
            if (auto price = prices_->onePriceBetween(customer, firstDay(ym), lastDay(ym))) {
                const Fen money = m.total * *price;
                result.owed += money;
                if (!amounts) continue;
                // Every day of a month past the youngest bands is in the
                // oldest one; a younger month's days are dated each, and
                // what no day shows (or no day with a date) on its last.
                Fen dated = 0;
                if (byDay) {
                    for (const StatementDay& day : reconciled().days) {
                        const std::optional<Date> on = parseDate(day.date);
                        if (!on || *on > date || day.sum == 0) continue;
                        amounts->push_back({*on, day.sum * *price});
                        dated += day.sum * *price;
                    }
                }
                // Puts the rest on the last day, so the amounts add up to the month's money. With
                // a total of 100 at 200 fen, money is 20000; if the days show 90, 18000 is dated
                // and 2000 goes here. The rest is negative when the days show more than the total.
                if (money != dated) amounts->push_back({lastDay(ym), money - dated});
                continue;
            }
        }
        // Reached when the price is not one and the same all month, or when the month runs past
        // date. Each day then takes its own price.
        Statement s = reconciled();
        result.owed += price(s, date, wholeMonth);
        result.unpriced += s.unpriced;
        if (!amounts) continue;
        for (const StatementDay& day : s.days) {
            const std::optional<Date> on = parseDate(day.date);
            if (on && *on <= date && day.money != 0) amounts->push_back({*on, day.money});
        }
        if (s.unlistedMoney) amounts->push_back({lastDay(ym), *s.unlistedMoney});
    }
}

// A null amounts means no ageing. Otherwise the list collects what raises the debt, paid collects
// what settles it, and ageOwed() sets one against the other at the end.
Owed AccountBook::owed(const Text& customer, Date date, std::vector<DatedAmount>* amounts) {
    Owed result;
    DeliveredMoney worked;
    // The deliveries are worked out in a callback, so that kept_ can be handed the work along with
    // the question; without kept_ it runs at once.
    auto work = [&](DeliveredMoney& d) { delivered(customer, date, amounts != nullptr, d); };
    if (!kept_) work(worked);
    const DeliveredMoney& d = kept_ ? kept_->deliveredMoney(folder_, customer, date, amounts != nullptr, work) : worked;
    result.owed = d.owed;
    result.unpriced = d.unpriced;
    if (amounts) *amounts = d.amounts;
    Fen paid = 0;
    std::optional<Date> lastCorrection;
    if (kept_) {
        KeptAccounts::Payments p = kept_->paymentsUpTo(customer, date);
        result.owed += p.net;
        result.lastPayment = p.lastPayment;
        paid = p.paid;
        lastCorrection = p.lastCorrection;
        if (amounts) amounts->insert(amounts->end(), p.openings.begin(), p.openings.end());
    } else {
        for (const PaymentEntry& e : entriesOf(customer)) {
            const Date when = *parseDate(e.date);
            // Ends the loop instead of skipping, which is right only because entriesOf() is sorted
            // by date.
            if (when > date) break;
            if (e.isOpening()) {
                result.owed += e.amount;
                if (amounts) amounts->push_back({when, e.amount});
            } else {
                result.owed -= e.amount;
                result.lastPayment = when;
                paid += e.amount;
                // A negative payment is a correction: it raises owed, lowers paid and still counts
                // as the last payment. Its date is passed on to ageOwed().
                if (e.amount < 0) lastCorrection = when;
            }
        }
    }
    // The tickets: a sale owed from its day; the refunds and the tickets
    // used settle as payments do, the oldest amounts first.
    const TicketMoney tickets = movements_->ticketMoneyUpTo(customer, date);
    for (const DatedAmount& sale : tickets.sales) {
        result.owed += sale.amount;
        if (amounts) amounts->push_back(sale);
    }
    // Goods paid for with tickets are in the delivered money as well, so the tickets used take
    // them out again. Tickets sold for 3000 fen, 10 units delivered at 300 and 10 tickets used
    // give 3000 + 3000 - 3000: the customer owes the sale alone. A use on a day without a price
    // takes nothing off.
    Fen settled = 0;
    for (const DatedAmount& refund : tickets.refunds) settled += refund.amount;
    for (const auto& [on, count] : tickets.uses) {
        if (const std::optional<Fen> price = prices_->priceOn(customer, on)) settled += count * *price;
    }
    result.owed -= settled;
    paid += settled;
    // Moves the caller's list away, so nothing may read it after this.
    if (amounts) result.byAge = ageOwed(std::move(*amounts), paid, lastCorrection, date);
    return result;
}

std::pair<Fen, Fen> AccountBook::ticketMoney(const Text& customer, std::optional<Date> from, Date to) const {
    Fen sold = 0, used = 0;
    const TicketMoney money = movements_->ticketMoneyUpTo(customer, to);
    // The span leaves out from and includes to. addMoney() passes the last days of two months:
    // from 30 April to 31 May is exactly May. Without from, everything up to to counts.
    auto inSpan = [&](Date d) { return !from || d > *from; };
    for (const DatedAmount& sale : money.sales) {
        if (inSpan(sale.date)) sold += sale.amount;
    }
    for (const DatedAmount& refund : money.refunds) {
        if (inSpan(refund.date)) sold -= refund.amount;
    }
    for (const auto& [on, count] : money.uses) {
        const std::optional<Fen> price = prices_->priceOn(customer, on);
        if (inSpan(on) && price) used += count * *price;
    }
    return {sold, used};
}

// Meant to run once on a statement: openings and payments are added to what s already holds, so a
// second run would count them twice. If the month does not parse, s is left as it came, with
// hasMoney not set here.
void AccountBook::addMoney(Statement& s) {
    const std::optional<YearMonth> ym = parseYearMonth(s.yearMonth);
    if (!ym) return;
    s.hasMoney = true;
    // Only the owed sum is taken over; unpriced items of earlier months are not counted in this
    // statement's unpriced.
    s.broughtForward = owedAt(s.customer, lastDay(previousMonth(*ym))).owed;
    s.unpriced = 0;
    price(s, lastDay(*ym), true);
    for (PaymentEntry& e : entriesIn(s.customer, *ym)) {
        (e.isOpening() ? s.openingInMonth : s.paidInMonth) += e.amount;
        s.payments.push_back(std::move(e));
    }
    const auto [sold, used] = ticketMoney(s.customer, lastDay(previousMonth(*ym)), lastDay(*ym));
    s.ticketMoneyInMonth = sold;
    s.ticketsUsedMoney = used;
    s.monthMoney = s.deliveredMoney + s.openingInMonth + s.ticketMoneyInMonth - s.ticketsUsedMoney;
    // Payments are kept out of monthMoney and taken off here. Brought forward 10000, delivered
    // 5000, tickets sold 3000, tickets used 2000 and paid 4000 give monthMoney 6000 and 12000 owed
    // at the end.
    s.owedAtEnd = s.broughtForward + s.monthMoney - s.paidInMonth;
}

std::vector<Text> AccountBook::customers() {
    // The set drops names found in several sources and gives them in sorted order. Having a price
    // is not enough to be listed, but container or ticket lines are, even without a ledger or
    // payments.
    std::set<Text> all;
    if (kept_) {
        const std::vector<Text>& ledgers = kept_->ledgerCustomers(folder_);
        all.insert(ledgers.begin(), ledgers.end());
        for (Text& c : kept_->customersWithEntries()) all.insert(std::move(c));
    } else {
        for (Text& c : customersWithLedgers(folder_)) all.insert(std::move(c));
        for (const auto& [customer, entries] : entries_) all.insert(customer);
    }
    for (Text& c : movements_->containerCustomers()) all.insert(std::move(c));
    for (Text& c : movements_->ticketCustomers()) all.insert(std::move(c));
    return {all.begin(), all.end()};
}

// The flag in the result is true for a balance in the customer's favour. The earlier balance
// matters only when it was in credit and the new one is owed: -500 to 300 gives the second line,
// while -500 to exactly 0 gives the plain last one.
OwedLine owedLine(Fen before, Fen after) {
    if (after < 0) return {"预存余额："_gbk + yuanGroupedText(-after), true};
    if (before < 0 && after > 0) return {"预存已用完，欠："_gbk + yuanGroupedText(after), false};
    return {"应收："_gbk + yuanGroupedText(after), false};
}

Statement withMoney(Statement s, AccountBook& book) {
    // Containers and tickets below do not depend on this: a customer without accounts still gets
    // them.
    if (book.hasAccounts(s.customer)) book.addMoney(s);
    const KeptMovements& moves = book.movements();
    if (const std::optional<YearMonth> ym = parseYearMonth(s.yearMonth)) {
        if (moves.hasContainerLines(s.customer)) {
            s.containers = moves.containersIn(s.customer, *ym);
            s.containerName = moves.settings().name;
        }
        if (moves.hasTicketLines(s.customer)) s.tickets = moves.ticketsIn(s.customer, *ym);
    }
    return s;
}

namespace {

Receivables receivablesOf(AccountBook& book, Date date) {
    Receivables r;
    r.date = date;
    for (const Text& customer : book.customers()) {
        const Owed owed = book.agedAt(customer, date);
        Receivable row{customer, owed.owed, owed.byAge, owed.unpriced, owed.lastPayment, std::nullopt};
        if (owed.lastPayment) row.daysSincePayment = dayNumber(date) - dayNumber(*owed.lastPayment);

        // The bands are summed for customers who owe only, as total is, so credits do not lower
        // either. Credit is collected as a positive number: a balance of -200 adds 200.
        if (owed.owed > 0) {
            r.total += owed.owed;
            for (int band = 0; band < kAgeBands; ++band) r.byAge[band] += owed.byAge[band];
        } else {
            r.credit -= owed.owed;
        }
        r.unpriced += owed.unpriced;
        r.rows.push_back(std::move(row));
    }
    // Signed, largest first: those who owe, then those who owe nothing,
    // then those in credit, whose largest balance comes first.
    auto rank = [](const Receivable& row) {
        // The second part sorts ascending in every group: debts of 900 and 200 become -900 and
        // -200, so 900 is first, and credits of -900 and -200 are in the right order as they are.
        // Equal ranks fall back to the name, which is unique, so the order is fixed.
        return std::tuple(row.owed > 0 ? 0 : row.owed == 0 ? 1 : 2, row.owed > 0 ? -row.owed : row.owed);
    };
    std::sort(r.rows.begin(), r.rows.end(), [&](const Receivable& a, const Receivable& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.customer < b.customer;
    });
    // What each customer holds beside its money, in the rows' order.
    const KeptMovements& moves = book.movements();
    for (const Receivable& row : r.rows) {
        HeldBeside held;
        if (moves.hasContainerLines(row.customer)) {
            held.containers = moves.containersAt(row.customer, date);
            // Created at the first customer with container lines, so the sums are present even if
            // they come to zero, and absent when nobody has such lines.
            ContainerFigures& sum = r.containers ? *r.containers : r.containers.emplace();
            sum.held += held.containers->held;
            sum.deposit += held.containers->deposit;
            sum.beyondDeposit += held.containers->beyondDeposit;
        }
        if (moves.hasTicketLines(row.customer)) {
            held.ticketsLeft = moves.ticketsAt(row.customer, date).left;
            r.ticketsLeft = r.ticketsLeft.value_or(0) + *held.ticketsLeft;
        }
        // Pushed for every row, also when nothing is held, because held[i] belongs to rows[i].
        // This has to come after the sort, and sorting the rows later would break the match.
        r.held.push_back(held);
    }
    // So held is either empty or as long as rows; readers have to check before using an index.
    if (!r.containers && !r.ticketsLeft) r.held.clear();
    return r;
}

}  // namespace

Statement buildAccountStatement(StagedFiles& files, const Path& folder, const Text& customer,
                                const Text& yearMonth) {
    Statement s = buildStatement(files, folder, customer, yearMonth);
    // Passing the customer keeps the other customers' payment entries out of memory, which is
    // enough here because withMoney() asks for this one only.
    AccountBook book(files, folder, customer);
    return withMoney(std::move(s), book);
}

Statement buildAccountStatement(StagedFiles& files, const Path& folder, KeptAccounts& kept, const Text& customer,
                                const Text& yearMonth) {
    Statement s = buildStatement(files, folder, customer, yearMonth);
    AccountBook book(files, folder, kept);
    return withMoney(std::move(s), book);
}

Receivables buildReceivables(StagedFiles& files, const Path& folder, Date date) {
    // No customer is passed, since the receivables need the entries of all of them.
    AccountBook book(files, folder);
    return receivablesOf(book, date);
}

Receivables buildReceivables(StagedFiles& files, const Path& folder, KeptAccounts& kept, Date date) {
    AccountBook book(files, folder, kept);
    return receivablesOf(book, date);
}

}  // namespace songhuo
