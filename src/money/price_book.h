// The prices: 账款/单价.ini in the data folder, an INI file in GBK like the
// rest, to be read and edited by hand in Notepad:
//   [商家]              名称=<the business's name>  电话=<its telephone>
//   [默认单价]          <date>=<price>   the price of every customer without one
//   [<date>]            <customer>=<price>, one section per date
// for example
//   [默认单价]
//   2024年5月1日=3.50
//   [2024年5月16日]
//   东街饭店=4.00
// A price holds from its date (2024年5月16日) until the customer's next one.
// The customer is a key, as in a day file's [明细]: any customer that can
// have a ledger can have a price, and no customer's name can be taken for
// one of the sections above. Prices are yuan with two decimals (money.h).
#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "money/calendar.h"
#include "money/money.h"
#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

// 账款 in the data folder: every file of the accounts lies in it.
Path accountsFolder(const Path& folder);
Path priceBookPath(const Path& folder);  // 账款/单价.ini

const Text& businessSection();      // 商家
const Text& businessNameKey();      // 名称
const Text& businessPhoneKey();     // 电话
const Text& defaultPriceSection();  // 默认单价

using PriceList = std::map<Date, Fen>;  // from each date on

struct PriceBook {
    Text businessName;
    Text businessPhone;
    PriceList defaults;
    std::unordered_map<Text, PriceList> customers;
    // Lines the program could not read as a price (typed by hand): the
    // section and key of each, so that a report can say they were left out.
    std::vector<Text> unreadable;

    // The price that holds for the customer on the date: the customer's
    // latest from that date or before, else the default's; nothing where
    // neither has one.
    std::optional<Fen> priceOn(const Text& customer, Date date) const;
    // Whether one price holds for the customer on every day from first to
    // last, both included, and which; nothing where it changes between them
    // or a day has none.
    std::optional<Fen> onePriceBetween(const Text& customer, Date first, Date last) const;
};

PriceBook readPriceBook(StagedFiles& files, const Path& folder);
// The prices of the price file's bytes.
PriceBook priceBookOf(std::string_view text);

// Stages the customer's price from the date; the default price where the
// customer is empty. Replaces a price of the same day. It reaches the disk
// with the operation's commit.
void stagePrice(StagedFiles& files, const Path& folder, const Text& customer, Date from, Fen price);
void stageBusiness(StagedFiles& files, const Path& folder, const Text& name, const Text& phone);

}  // namespace songhuo
