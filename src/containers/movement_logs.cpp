/*
 * Converts container and ticket movements to CSV lines and back. When a line is staged, the move's
 * date picks the month file, its figures become text, its GBK strings are decoded, and
 * stageCsvLogLine gets the fields. When bytes are read, parseCsv splits them and a record becomes
 * a move only if its fields convert. Both directions share the header records and rely on the same
 * order of columns and item names, so a change to one side has to be made on the other.
 */
#include "containers/movement_logs.h"

#include <algorithm>
#include <array>

#include "delivery/delivery_files.h"
#include "platform/csv_log.h"
#include "platform/data_folder_layout.h"
#include "platform/file_system.h"
#include "platform/numbers.h"

namespace songhuo {
namespace {

// The reader accepts only records with exactly as many fields as the header: another column here
// would make it pass over the eight-field lines already stored.
const CsvRecord kContainerHeader{"日期", "录入时间", "客户", "项目", "送出", "收回", "押金", "备注"};
const CsvRecord kTicketHeader{"日期", "录入时间", "客户", "项目", "张数", "赠送", "金额", "方式", "备注"};

// The position of a name is the value of its enum item, so the order has to be that of
// ContainerItem and TicketItem: 回桶 at index 1 reads as Return.
constexpr std::array<std::string_view, 4> kContainerItems{"送货", "回桶", "押金", "期初"};
constexpr std::array<std::string_view, 4> kTicketItems{"购买", "使用", "退票", "期初"};

// The name has to match byte for byte; a blank beside it gives nothing, and the reader then drops
// the line.
template <class Item, std::size_t N>
std::optional<Item> itemOf(const std::array<std::string_view, N>& names, std::string_view utf8) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == utf8) return static_cast<Item>(i);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> parseCount(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty() || text.size() > 10) return std::nullopt;
    const bool negative = text[0] == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    // A lone minus sign would otherwise pass the loop untouched and count as zero.
    if (digits.empty()) return std::nullopt;
    // The length check above keeps n far inside 64 bits. For "-12" n becomes 1, then 12, and the
    // sign is put on at the end.
    std::int64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

namespace {

std::string countText(std::int64_t n) { return std::to_string(n); }

Path monthFile(const Path& logFolder, const Text& yearMonth) { return dataFilePath(logFolder, yearMonth, ".csv"); }

Text monthOfDate(const Text& date) {
    const std::optional<Date> d = parseDate(date);
    return d ? yearMonthText(monthOf(*d)) : Text{};
}

}  // namespace

// Indexed by the enum value, so the order has to match kContainerItems, or a line would read back
// as another item. The array is static because a reference into it is returned.
const Text& containerItemText(ContainerItem item) {
    static const std::array<Text, 4> texts{"送货"_gbk, "回桶"_gbk, "押金"_gbk, "期初"_gbk};
    return texts[static_cast<std::size_t>(item)];
}
const Text& ticketItemText(TicketItem item) {
    static const std::array<Text, 4> texts{"购买"_gbk, "使用"_gbk, "退票"_gbk, "期初"_gbk};
    return texts[static_cast<std::size_t>(item)];
}
const Text& onAccountWay() { static const Text t = "记账"_gbk; return t; }

Path containerLogFolder(const Path& folder) { return dataFolderPath(folder, DataFolder::Containers); }
Path ticketLogFolder(const Path& folder) { return dataFolderPath(folder, DataFolder::Tickets); }
Path containerLogPath(const Path& folder, const Text& yearMonth) {
    return monthFile(containerLogFolder(folder), yearMonth);
}
Path ticketLogPath(const Path& folder, const Text& yearMonth) { return monthFile(ticketLogFolder(folder), yearMonth); }
// The month comes from the move's own date, not its entry time, and that date has to be one
// parseDate reads: monthOfDate gives an empty text otherwise.
Path logPathOf(const Path& folder, const ContainerMove& m) { return containerLogPath(folder, monthOfDate(m.date)); }
Path logPathOf(const Path& folder, const TicketMove& m) { return ticketLogPath(folder, monthOfDate(m.date)); }

std::optional<FileError> stageContainerMove(StagedFiles& files, const Path& folder, const ContainerMove& m,
                                            std::optional<std::uint64_t> sizeLooked) {
    // Fields go in the order of kContainerHeader, since containerMovesIn finds them by index: the
    // deposit is sixth counting from zero, the remark seventh.
    return stageCsvLogLine(files, logPathOf(folder, m), kContainerHeader,
                           {decodeGbk(m.date), decodeGbk(m.time), decodeGbk(m.customer),
                            decodeGbk(containerItemText(m.item)), countText(m.out), countText(m.back),
                            decodeGbk(yuanText(m.deposit)), decodeGbk(m.remark)},
                           sizeLooked);
}

std::optional<FileError> stageTicketMove(StagedFiles& files, const Path& folder, const TicketMove& m,
                                         std::optional<std::uint64_t> sizeLooked) {
    return stageCsvLogLine(files, logPathOf(folder, m), kTicketHeader,
                           {decodeGbk(m.date), decodeGbk(m.time), decodeGbk(m.customer),
                            decodeGbk(ticketItemText(m.item)), countText(m.count), countText(m.free),
                            decodeGbk(yuanText(m.amount)), decodeGbk(m.way), decodeGbk(m.remark)},
                           sizeLooked);
}

std::vector<ContainerMove> containerMovesIn(std::string_view bytes) {
    std::vector<ContainerMove> moves;
    for (const CsvRecord& r : parseCsv(bytes)) {
        // The header has the right number of fields too, so the count alone would not drop it.
        if (r.size() != kContainerHeader.size() || r == kContainerHeader) continue;
        std::optional<Text> date = encodeGbk(r[0]), time = encodeGbk(r[1]), customer = encodeGbk(r[2]),
                            remark = encodeGbk(r[7]);
        const std::optional<ContainerItem> item = itemOf<ContainerItem>(kContainerItems, r[3]);
        const std::optional<std::int64_t> out = parseCount(r[4]), back = parseCount(r[5]);
        const std::optional<Fen> deposit = parseYuan(r[6]);
        // The test of parseDate comes last because it dereferences date, which the first test has
        // shown to be there. The date is only checked; the move keeps its text as stored.
        if (!date || !time || !customer || !remark || !item || !out || !back || !deposit || !parseDate(*date)) {
            continue;
        }
        moves.push_back({std::move(*date), std::move(*time), std::move(*customer), *item, *out, *back, *deposit,
                         std::move(*remark)});
    }
    return moves;
}

std::vector<TicketMove> ticketMovesIn(std::string_view bytes) {
    std::vector<TicketMove> moves;
    for (const CsvRecord& r : parseCsv(bytes)) {
        if (r.size() != kTicketHeader.size() || r == kTicketHeader) continue;
        std::optional<Text> date = encodeGbk(r[0]), time = encodeGbk(r[1]), customer = encodeGbk(r[2]),
                            way = encodeGbk(r[7]), remark = encodeGbk(r[8]);
        const std::optional<TicketItem> item = itemOf<TicketItem>(kTicketItems, r[3]);
        const std::optional<std::int64_t> count = parseCount(r[4]), free = parseCount(r[5]);
        const std::optional<Fen> amount = parseYuan(r[6]);
        // Neither signs nor the fit of figures to the item are checked: a count of -5, as a
        // correction has, comes through as it stands.
        if (!date || !time || !customer || !way || !remark || !item || !count || !free || !amount ||
            !parseDate(*date)) {
            continue;
        }
        moves.push_back({std::move(*date), std::move(*time), std::move(*customer), *item, *count, *free, *amount,
                         std::move(*way), std::move(*remark)});
    }
    return moves;
}

}  // namespace songhuo
