// Payments received and opening balances: one line each, in a file per
// month of the payment's date, like the delivery log:
//   账款/收款流水/<year-month>.csv      for example 账款/收款流水/2024年5月.csv
// CSV in UTF-8 with a byte-order mark (platform/csv.h), beginning with the
// header line
//   日期,录入时间,客户,金额,方式,备注
// and then one line per entry, in the order recorded:
//   日期      the date of the payment (2024年5月20日), which names its month file;
//   录入时间  the clock when it was recorded (2024-05-20 17:02:11);
//   客户      the customer text;
//   金额      yuan with two decimals (50.00); a correction has a minus sign;
//   方式      现金, 微信, 支付宝, 转账 or 其他 for a payment; 期初欠款 for an
//             opening balance: what the customer owed before the program kept
//             accounts, which counts like a delivery's amount;
//   备注      the remark, may be empty.
// Lines are never changed: a correction is a line of its own.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "money/calendar.h"
#include "money/money.h"
#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

// The ways a payment can be made, in the order offered (UTF-8).
std::span<const std::string_view> paymentWays();
// The 方式 of an opening balance: 期初欠款.
const Text& openingBalanceWay();

struct PaymentEntry {
    Text date;      // 2024年5月20日
    Text time;      // 2024-05-20 17:02:11
    Text customer;
    Fen amount = 0;
    Text way;       // one of paymentWays(), or openingBalanceWay()
    Text remark;
    bool isOpening() const { return way == openingBalanceWay(); }
    friend bool operator==(const PaymentEntry&, const PaymentEntry&) = default;
};

Path paymentLogFolder(const Path& folder);                       // 账款/收款流水
Path paymentLogPath(const Path& folder, const Text& yearMonth);  // 账款/收款流水/2024年5月.csv

// Stages the entry's line at the end of the month file of its date (a new
// file gets the byte-order mark and the header first). It reaches the disk
// with the operation's commit, or not at all; a month file that exists but
// cannot be read gives its error and stages nothing.
std::optional<FileError> stagePaymentEntry(StagedFiles& files, const Path& folder, const PaymentEntry& entry);

// The entries of a month file, in file order. Lines that are not six
// fields, the header, and lines whose date or amount the program cannot
// read (typed by hand) are passed over.
std::vector<PaymentEntry> readPaymentLog(StagedFiles& files, const Path& folder, const Text& yearMonth);
// The same, for one customer's lines only: the others are passed over
// before anything of them is converted.
std::vector<PaymentEntry> readPaymentLog(StagedFiles& files, const Path& folder, const Text& yearMonth,
                                         const Text& customer);

// The entries of a payment file's bytes, or of whole records of it from
// any line end on (platform/csv.h), by the rules of readPaymentLog.
std::vector<PaymentEntry> paymentEntriesIn(std::string_view bytes);

// The months that have a payment file, oldest first, as the folder stands
// under the operation's lock.
std::vector<YearMonth> paymentMonths(StagedFiles& files, const Path& folder);

}  // namespace songhuo
