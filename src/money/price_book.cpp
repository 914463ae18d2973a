/*
 * Builds the price book from its INI text, answers what a customer pays on a date, and stages
 * changed items in the caller's StagedFiles. A list maps starting dates to prices, so a price has
 * no end of its own: it holds until the list's next entry. Lookups ask the customer's list first
 * and the defaults only where that list has nothing yet. They work on the book as it was read, so
 * a price staged later does not show in a book already built.
 */
#include "money/price_book.h"

#include "delivery/delivery_files.h"
#include "platform/data_folder_layout.h"
#include "platform/ini.h"

namespace songhuo {
namespace {

// The pointer leads into the book itself and is good only while the book lives and keeps that
// customer.
const PriceList* listOf(const PriceBook& book, const Text& customer) {
    auto it = book.customers.find(customer);
    return it == book.customers.end() ? nullptr : &it->second;
}

// The entry of the list that holds on the date: its latest from that date
// or before.
const std::pair<const Date, Fen>* holding(const PriceList& list, Date date) {
    // upper_bound finds the first entry after the date, so the one before it is the one in force.
    // With entries from 1 May and 16 May, 15 May finds the second and steps back to the first; 30
    // April finds the first, and there is nothing before it.
    auto it = list.upper_bound(date);
    if (it == list.begin()) return nullptr;
    return &*std::prev(it);
}

}  // namespace

Path accountsFolder(const Path& folder) { return dataFolderPath(folder, DataFolder::Accounts); }
Path priceBookPath(const Path& folder) { return dataFilePath(accountsFolder(folder), "单价"_gbk, ".ini"); }

const Text& businessSection() { static const Text t = "商家"_gbk; return t; }
const Text& businessNameKey() { static const Text t = "名称"_gbk; return t; }
const Text& businessPhoneKey() { static const Text t = "电话"_gbk; return t; }
const Text& defaultPriceSection() { static const Text t = "默认单价"_gbk; return t; }

std::optional<Fen> PriceBook::priceOn(const Text& customer, Date date) const {
    if (const PriceList* own = listOf(*this, customer)) {
        // A customer whose first own price starts after the date falls through to the default.
        if (auto entry = holding(*own, date)) return entry->second;
    }
    if (auto entry = holding(defaults, date)) return entry->second;
    return std::nullopt;
}

std::optional<Fen> PriceBook::onePriceBetween(const Text& customer, Date first, Date last) const {
    const std::optional<Fen> price = priceOn(customer, first);
    // Testing the first day is enough for the whole span: since prices do not end, a day with a
    // price is followed only by days with one.
    if (!price) return std::nullopt;
    // A change inside the span: a price dated after the first day and by the
    // last, of the customer, or of the default while the customer has none.
    auto changesIn = [&](const PriceList& list) {
        auto it = list.upper_bound(first);
        return it != list.end() && it->first <= last;
    };
    const PriceList* own = listOf(*this, customer);
    // This also covers a customer who moves from the default to a price of their own inside the
    // span: own 4.00 from 16 May, asked for 10 to 20 May, gives nothing.
    if (own && changesIn(*own)) return std::nullopt;
    if (changesIn(defaults)) {
        // The default matters only on days the customer has no price of its own.
        const bool ownFromFirst = own && holding(*own, first);
        // An own price that holds on the first day lasts to the last one, as no own entry lies
        // between them, so the default's change never reaches this customer.
        if (!ownFromFirst) return std::nullopt;
    }
    return price;
}

PriceBook readPriceBook(StagedFiles& files, const Path& folder) {
    return priceBookOf(wholeFileText(files, priceBookPath(folder)));
}

PriceBook priceBookOf(std::string_view text) {
    PriceBook book;
    forEachIniValue(text, [&](std::string_view section, std::string_view key, std::string_view value) {
        const Text s(section), k(key), v(value);
        if (s == businessSection()) {
            // The first value that is not empty wins; later ones are passed over.
            if (k == businessNameKey() && book.businessName.empty()) book.businessName = v;
            if (k == businessPhoneKey() && book.businessPhone.empty()) book.businessPhone = v;
            return;
        }
        if (s == defaultPriceSection()) {
            const std::optional<Date> from = parseDate(k);
            const std::optional<Fen> price = parseYuan(v);
            if (!from || !price || *price < 0 || *price >= kMostPrice) {
                book.unreadable.push_back("["_gbk + s + "] "_gbk + k);
                return;
            }
            // emplace leaves an existing entry alone, so of two lines for one date the first
            // counts. 2024年05月1日 and 2024年5月1日 are the same date here.
            book.defaults.emplace(*from, *price);
            return;
        }
        const std::optional<Date> from = parseDate(s);
        if (!from) return;  // a section of its own that a hand put in: not a price
        const std::optional<Fen> price = parseYuan(v);
        if (!price || *price < 0 || *price >= kMostPrice) {
            book.unreadable.push_back("["_gbk + s + "] "_gbk + k);
            return;
        }
        // The customer's list is created only now, after the checks, so a customer with nothing
        // but unreadable lines gets none.
        book.customers[k].emplace(*from, *price);
    });
    return book;
}

void stagePrice(StagedFiles& files, const Path& folder, const Text& customer, Date from, Fen price) {
    if (customer.empty()) {
        // The two kinds of price lie crosswise in the file: here the date is the key, while for a
        // customer the date is the section and the customer the key. priceBookOf reads them by the
        // same rule.
        files.writeIniItem(priceBookPath(folder), defaultPriceSection(), dateText(from), yuanText(price));
    } else {
        files.writeIniItem(priceBookPath(folder), dateText(from), customer, yuanText(price));
    }
}

void stageBusiness(StagedFiles& files, const Path& folder, const Text& name, const Text& phone) {
    files.writeIniItem(priceBookPath(folder), businessSection(), businessNameKey(), name);
    files.writeIniItem(priceBookPath(folder), businessSection(), businessPhoneKey(), phone);
}

}  // namespace songhuo
