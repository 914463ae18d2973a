// DeliveryLog: every delivery, one line each, in a file per month, so that a
// statement can list each delivery (the ledger and the day file keep only
// the last quantity of a day). The file of a month is
//   送货流水/<year-month>.csv           for example 送货流水/2024年5月.csv
// in the data folder: CSV in UTF-8 with a byte-order mark (platform/csv.h),
// so that a spreadsheet opens it as it is, beginning with the header line
//   日期,录入时间,客户,数量
// and then one line per delivery, in the order they were recorded:
//   日期      the date the delivery was booked under: the date boxes' year-month
//             and day texts, as they name the day file (2024年5月7日);
//   录入时间  the clock's date and time when it was recorded (2024-05-07 09:30:00);
//   客户      the customer text;
//   数量      the quantity exactly as typed (05 stays 05);
// and, for a delivery a paired phone sent, a fifth field at the end: the
// phone's name (小王的手机). The header stays as it was, so that older files
// and older readers keep every line they know.
// The booked date and the clock may differ: deliveries are often entered
// the day after. Statements group by the booked date, as the ledger does.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "forms/host.h"
#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

// GBK texts, as the program keeps them; UTF-8 only in the file.
struct LoggedDelivery {
    Text date;      // 2024年5月7日
    Text time;      // 2024-05-07 09:30:00
    Text customer;
    Text quantity;  // as typed
    friend bool operator==(const LoggedDelivery&, const LoggedDelivery&) = default;
};

// 送货流水 in the data folder: the month files of the log.
Path deliveryLogFolder(const Path& folder);
Path deliveryLogPath(const Path& folder, const Text& yearMonth);

// "2024-05-07 09:30:00"
Text logTimeText(const DateTime& t);

// Stages the delivery's line into the log of the month: a new file gets the
// byte-order mark and the header first, an existing one the line at its
// end. It reaches the disk with the operation's commit, or not at all. A log
// that exists but cannot be read gives its error and stages nothing, so the
// delivery is not recorded without its line. device: the phone the
// delivery came from, empty at the counter.
std::optional<FileError> stageDeliveryLogLine(StagedFiles& files, const Path& folder, const Text& yearMonth,
                                              const LoggedDelivery& delivery, const Text& device = {});

// Every delivery of the month's log, in file order; none where there is no
// log. Lines that are not four fields (or five, a phone's), and the header,
// are passed over; so
// is a line with a character that code page 936 lacks (typed into the file
// by hand), as no customer of the program can be named with one.
std::vector<LoggedDelivery> readDeliveryLog(StagedFiles& files, const Path& folder, const Text& yearMonth);
// The lines of a log's bytes, or of whole records of it from any line end
// on (platform/csv.h), by the rules of readDeliveryLog.
std::vector<LoggedDelivery> loggedDeliveriesIn(std::string_view bytes);
// The same, for one customer's lines only: a month's log holds every
// customer's, and most of them are passed over without being converted.
std::vector<LoggedDelivery> readDeliveryLog(StagedFiles& files, const Path& folder, const Text& yearMonth,
                                            const Text& customer);

}  // namespace songhuo
