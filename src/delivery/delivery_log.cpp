/*
 * Turns a delivery into one CSV line of its month's file and turns such lines back into
 * deliveries, converting between GBK in memory and UTF-8 in the file. Writing only stages the line
 * through StagedFiles. Both month readers go through readLog, and they and loggedDeliveriesIn end
 * in deliveriesIn, so one set of rules decides which lines count.
 */
#include "delivery/delivery_log.h"

#include <cstdio>

#include "delivery/delivery_files.h"
#include "platform/csv.h"
#include "platform/csv_log.h"
#include "platform/data_folder_layout.h"

namespace songhuo {
namespace {

// Written at the top of a new file and compared whole when reading: a changed word here would make
// the header of existing files read as a delivery.
const CsvRecord kHeader{"日期", "录入时间", "客户", "数量"};

}  // namespace

Path deliveryLogFolder(const Path& folder) { return dataFolderPath(folder, DataFolder::DeliveryLog); }

Path deliveryLogPath(const Path& folder, const Text& yearMonth) {
    return dataFilePath(deliveryLogFolder(folder), yearMonth, ".csv");
}

Text logTimeText(const DateTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

std::optional<FileError> stageDeliveryLogLine(StagedFiles& files, const Path& folder, const Text& yearMonth,
                                              const LoggedDelivery& d, const Text& device) {
    CsvRecord line{decodeGbk(d.date), decodeGbk(d.time), decodeGbk(d.customer), decodeGbk(d.quantity)};
    // Appended only when there is a name, so a counter line keeps four fields instead of ending in
    // an empty fifth.
    if (!device.empty()) line.push_back(decodeGbk(device));
    return stageCsvLogLine(files, deliveryLogPath(folder, yearMonth), kHeader, line);
}

namespace {

// customerUtf8: the one customer whose lines are wanted; nothing: all.
std::vector<LoggedDelivery> deliveriesIn(std::string_view bytes, const std::optional<std::string>& customerUtf8) {
    std::vector<LoggedDelivery> deliveries;
    for (const CsvRecord& r : parseCsv(bytes)) {
        // The size test comes first because the fields are then indexed up to r[3]. Customers are
        // compared in UTF-8, before any conversion.
        if ((r.size() != 4 && r.size() != 5) || r == kHeader || (customerUtf8 && r[2] != *customerUtf8)) continue;
        std::optional<Text> date = encodeGbk(r[0]), time = encodeGbk(r[1]), customer = encodeGbk(r[2]),
                            quantity = encodeGbk(r[3]);
        // A fifth field is never converted, so a phone name outside GBK does not drop its
        // delivery.
        if (!date || !time || !customer || !quantity) continue;
        deliveries.push_back({std::move(*date), std::move(*time), std::move(*customer), std::move(*quantity)});
    }
    return deliveries;
}

std::vector<LoggedDelivery> readLog(StagedFiles& files, const Path& folder, const Text& yearMonth,
                                    const std::optional<std::string>& customerUtf8) {
    return deliveriesIn(wholeFileText(files, deliveryLogPath(folder, yearMonth)), customerUtf8);
}

}  // namespace

std::vector<LoggedDelivery> loggedDeliveriesIn(std::string_view bytes) { return deliveriesIn(bytes, std::nullopt); }

std::vector<LoggedDelivery> readDeliveryLog(StagedFiles& files, const Path& folder, const Text& yearMonth) {
    return readLog(files, folder, yearMonth, std::nullopt);
}

// A customer's text is GBK that the program itself encoded, so its UTF-8
// form is the one a matching line holds.
std::vector<LoggedDelivery> readDeliveryLog(StagedFiles& files, const Path& folder, const Text& yearMonth,
                                            const Text& customer) {
    return readLog(files, folder, yearMonth, decodeGbk(customer));
}

}  // namespace songhuo
