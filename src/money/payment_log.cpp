/*
 * Writes payments to one CSV file per month and reads them back. Entries are GBK in memory and
 * UTF-8 on disk, so text fields are converted one way when staged and the other way when read. The
 * readers all end in entriesIn, which alone decides what counts as an entry; they differ in where
 * the bytes come from and in whether one customer is picked out.
 */
#include "money/payment_log.h"

#include <algorithm>
#include <array>

#include "delivery/delivery_files.h"
#include "money/month_files.h"
#include "money/price_book.h"
#include "platform/csv.h"
#include "platform/csv_log.h"
#include "platform/data_folder_layout.h"
#include "platform/file_system.h"

namespace songhuo {
namespace {

// Handed over when a line is staged and compared when lines are read. The reader's field count of
// six and its indexes follow this column order, so a change here needs one there.
const CsvRecord kHeader{"日期", "录入时间", "客户", "金额", "方式", "备注"};

constexpr std::array<std::string_view, 5> kWays{"现金", "微信", "支付宝", "转账", "其他"};

}  // namespace

std::span<const std::string_view> paymentWays() { return kWays; }
// GBK, unlike the UTF-8 names of paymentWays(), because isOpening() compares it with an entry's
// own text.
const Text& openingBalanceWay() { static const Text t = "期初欠款"_gbk; return t; }

Path paymentLogFolder(const Path& folder) { return dataFolderPath(folder, DataFolder::Payments); }
Path paymentLogPath(const Path& folder, const Text& yearMonth) {
    return dataFilePath(paymentLogFolder(folder), yearMonth, ".csv");
}

std::optional<FileError> stagePaymentEntry(StagedFiles& files, const Path& folder, const PaymentEntry& e) {
    const std::optional<Date> date = parseDate(e.date);
    // The payment's date picks the file, not the recording time: a payment of 2024年4月30日 recorded
    // on 2024-05-02 goes to 2024年4月.csv.
    const Text yearMonth = date ? yearMonthText(monthOf(*date)) : Text{};
    return stageCsvLogLine(files, paymentLogPath(folder, yearMonth), kHeader,
                           {decodeGbk(e.date), decodeGbk(e.time), decodeGbk(e.customer), decodeGbk(yuanText(e.amount)),
                            decodeGbk(e.way), decodeGbk(e.remark)});
}

namespace {

// customerUtf8: the one customer whose lines are wanted; nothing: all.
std::vector<PaymentEntry> entriesIn(std::string_view bytes, const std::optional<std::string>& customerUtf8) {
    std::vector<PaymentEntry> entries;
    for (const CsvRecord& r : parseCsv(bytes)) {
        // The size test has to come first, since r[2] may only be read in a record long enough to
        // have it.
        if (r.size() != 6 || r == kHeader || (customerUtf8 && r[2] != *customerUtf8)) continue;
        std::optional<Text> date = encodeGbk(r[0]), time = encodeGbk(r[1]), customer = encodeGbk(r[2]),
                            way = encodeGbk(r[4]), remark = encodeGbk(r[5]);
        const std::optional<Fen> amount = parseYuan(r[3]);
        // One field that cannot be converted drops the whole line, so no entry comes back with
        // part of its text missing. parseDate only tests the date here; the entry keeps it as
        // written.
        if (!date || !time || !customer || !way || !remark || !amount || !parseDate(*date)) continue;
        entries.push_back({std::move(*date), std::move(*time), std::move(*customer), *amount, std::move(*way),
                           std::move(*remark)});
    }
    return entries;
}

std::vector<PaymentEntry> readLog(StagedFiles& files, const Path& folder, const Text& yearMonth,
                                  const std::optional<std::string>& customerUtf8) {
    return entriesIn(wholeFileText(files, paymentLogPath(folder, yearMonth)), customerUtf8);
}

}  // namespace

std::vector<PaymentEntry> paymentEntriesIn(std::string_view bytes) { return entriesIn(bytes, std::nullopt); }

std::vector<PaymentEntry> readPaymentLog(StagedFiles& files, const Path& folder, const Text& yearMonth) {
    return readLog(files, folder, yearMonth, std::nullopt);
}

// A customer's text is GBK that the program itself encoded, so its UTF-8
// form is the one a matching line holds.
std::vector<PaymentEntry> readPaymentLog(StagedFiles& files, const Path& folder, const Text& yearMonth,
                                         const Text& customer) {
    return readLog(files, folder, yearMonth, decodeGbk(customer));
}

std::vector<YearMonth> paymentMonths(StagedFiles& files, const Path& folder) {
    // The folder's lock first: a commit cut short that made a month file is
    // finished before the folder is listed.
    (void)files.readProblem(priceBookPath(folder));
    return monthFilesIn(paymentLogFolder(folder));
}

}  // namespace songhuo
