/*
 * Turns the bytes of a CSV file into rows that say what they will write or why they are refused,
 * and books the accepted ones in a single commit. sheetEncodings() narrows down the encoding,
 * sheetText() makes UTF-8 of the bytes, previewImport() judges the rows against the kept accounts,
 * and commitImport() stages what the preview accepted. The window runs previewImport() a second
 * time on the same StagedFiles just before the commit, so the same sheet and accounts must give
 * the same refusals. Cells and messages are UTF-8 here; names, dates and times handed to the
 * ledgers are GBK.
 */
#include "import/spreadsheet_import.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "accounts/kept_accounts.h"
#include "containers/container_settings.h"
#include "containers/movement_logs.h"
#include "delivery/delivery_files.h"
#include "money/payment_log.h"
#include "money/price_book.h"
#include "platform/csv.h"

namespace songhuo {
namespace {

bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length; 0 marks a byte that cannot begin a character. Leads C0
        // and C1 could only spell ASCII in two bytes, and those above F4 lie beyond U+10FFFF, so
        // both are refused too.
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size() || (n == 2 && b < 0xC2) || (n == 4 && b > 0xF4)) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        // Neither overlong three-byte forms nor surrogates.
        const auto c = static_cast<unsigned char>(n > 1 ? s[i + 1] : 0);
        // The second byte alone decides these cases: E0 9F would spell a character that fits in
        // two bytes, and ED A0 begins the surrogate U+D800.
        if (n == 3 && ((b == 0xE0 && c < 0xA0) || (b == 0xED && c >= 0xA0))) return false;
        if (n == 4 && ((b == 0xF0 && c < 0x90) || (b == 0xF4 && c >= 0x90))) return false;
        i += n;
    }
    return true;
}

// GBK is valid where decoding finds no sequence to replace (code page 936
// has no character of its own for U+FFFD) and no code of the private use
// area, which Windows gives the pairs that GBK leaves unassigned.
bool validGbk(std::string_view s) {
    const std::string text = decodeGbk(s);
    // Stepping by single bytes is enough: EE and EF are never continuation bytes in UTF-8, so a
    // match is always the start of a three-byte character.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]), b1 = static_cast<unsigned char>(text[i + 1]);
        if (b0 == 0xEF && b1 == 0xBF && static_cast<unsigned char>(text[i + 2]) == 0xBD) return false;
        if (b0 == 0xEE || (b0 == 0xEF && b1 < 0xA4)) return false;  // U+E000 to U+F8FF
    }
    return true;
}

// Strips only ASCII spaces and tabs; a full-width space stays part of the cell.
std::string trimmedCell(std::string_view cell) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!cell.empty() && blank(cell.front())) cell.remove_prefix(1);
    while (!cell.empty() && blank(cell.back())) cell.remove_suffix(1);
    return std::string(cell);
}

// A date as a spreadsheet saves a date cell, or as the program writes one:
// 2024/5/1, 2024-05-01, 2024年5月1日.
std::optional<Date> cellDate(const std::string& cell) {
    if (std::optional<Text> gbk = encodeGbk(cell)) {
        if (std::optional<Date> d = parseDate(*gbk)) return d;
    }
    int y = 0, m = 0, d = 0;
    char s1 = 0, s2 = 0;
    std::size_t used = 0;
    // The widths alone would let a tail slip through, so %zn notes how far the scan came:
    // “2024/5/1” uses all 8 characters, while “2024/5/123” stops after 9 of 10 and is refused. %zn
    // does not add to the count of 5.
    if (std::sscanf(cell.c_str(), "%4d%c%2d%c%2d%zn", &y, &s1, &m, &s2, &d, &used) != 5) return std::nullopt;
    if (used != cell.size() || s1 != s2 || (s1 != '/' && s1 != '-')) return std::nullopt;
    return parseDate(dateText(Date{y, m, d}));  // only a day the calendar has
}

std::string yuan(Fen fen) { return decodeGbk(yuanGroupedText(fen)); }

// Header cells must equal one of these exactly after trimming. previewImport() keeps views of
// these literals as map keys, so they must outlive the call.
const std::string_view kColumns[] = {"客户", "期初欠款", "单价", "起始日期", "在外桶数", "水票余"};

}  // namespace

// Gives every encoding the file may be in: one settles it, while two or none make
// importFromSpreadsheet() ask the operator to save the file again.
SheetDecoding sheetEncodings(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom)) return {{SheetEncoding::Utf8WithMark}};
    // The first row must name the column 客户: its bytes say which encoding
    // the file was saved in, however short the file. A file valid in the
    // encoding its header says is that; where the header holds both forms,
    // the operator says.
    const std::string_view header = bytes.substr(0, bytes.find('\n'));
    const bool saysUtf8 = header.find("\xE5\xAE\xA2\xE6\x88\xB7") != std::string_view::npos;
    const bool saysGbk = header.find("\xBF\xCD\xBB\xA7") != std::string_view::npos;
    const bool utf8 = validUtf8(bytes), gbk = validGbk(bytes);
    SheetDecoding d;
    if (saysGbk && gbk) d.possible.push_back(SheetEncoding::Gbk);
    if (saysUtf8 && utf8) d.possible.push_back(SheetEncoding::Utf8);
    // Returns even when the list is empty: a header that names the column in one encoding,
    // followed by bytes invalid in it, must not be passed off as the other.
    if (saysGbk || saysUtf8) return d;
    // No 客户 column: the preview says so, in whichever text it is.
    if (utf8) return {{SheetEncoding::Utf8}};
    if (gbk) return {{SheetEncoding::Gbk}};
    return d;
}

// Expects an encoding that sheetEncodings() gave for these same bytes. The mark is cut off because
// it would otherwise cling to the first column's name, which would then match nothing.
std::string sheetText(std::string_view bytes, SheetEncoding encoding) {
    switch (encoding) {
        case SheetEncoding::Utf8WithMark: return std::string(bytes.substr(kUtf8Bom.size()));
        case SheetEncoding::Utf8: return std::string(bytes);
        case SheetEncoding::Gbk: return decodeGbk(bytes);
    }
    return {};
}

// Works on undecoded bytes, since neither UTF-8 nor GBK uses the quote, CR or LF byte inside a
// longer character. The state lives in members, so a quoted cell or a CR LF pair may be split
// between two calls.
void SheetRowCount::take(std::string_view bytes) {
    if (!begun_ && bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    begun_ = begun_ || !bytes.empty();
    for (const char c : bytes) {
        if (quoted_) {
            // A doubled quote inside quotes ends them and begins them again.
            quoted_ = c != '"';
            continue;
        }
        // A CR is part of the line unless the line's LF follows it.
        if (carriageReturn_ && c != '\n') lineEmpty_ = false;
        carriageReturn_ = c == '\r';
        if (c == '\r') continue;
        if (c == '\n') {
            // A row is counted at its LF, and blank lines are not: “a”, an empty line and “b”,
            // each ended by CR LF, make 2. Line breaks inside quotes never get this far.
            records_ += lineEmpty_ ? 0 : 1;
            lineEmpty_ = true;
            continue;
        }
        lineEmpty_ = false;
        quoted_ = c == '"';
    }
}

// An empty name leaves the file unnamed in the message, as previewImport() needs, which knows only
// the text.
std::string tooManyRowsProblem(std::string_view name) {
    const std::string most = "100,000";
    static_assert(kMostSheetRows == 100000);
    return "文件" + (name.empty() ? std::string() : "“" + std::string(name) + "”") + "超过 " + most +
           " 行：一次最多导入 " + most + " 行（第一行列名不算）。请把它分成几个文件，每个不超过 " + most +
           " 行，再逐个导入。什么也没有写入。";
}

int ImportPreview::acceptedCount() const {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const ImportRow& r) { return r.accepted(); }));
}

// A problem concerns the whole sheet and ends the preview at once; a refusal concerns one row and
// lets the others go on.
ImportPreview previewImport(StagedFiles& files, const Path& folder, KeptAccounts& kept, std::string_view utf8,
                            Date today) {
    ImportPreview preview;
    SheetRowCount count;
    // Counted before parsing, so that an oversized sheet is turned away before its records are
    // built.
    count.take(utf8);
    if (count.tooMany()) {
        preview.problem = tooManyRowsProblem({});
        return preview;
    }
    // Kept so that importAcceptedRows() can judge the very same text again.
    preview.sheet = std::string(utf8);
    const std::vector<CsvRecord> records = parseCsv(utf8);
    if (records.empty()) {
        preview.problem = "文件是空的：第一行应是列名（客户、期初欠款、单价、起始日期）。";
        return preview;
    }
    // The columns by their names in the first row, in any order.
    std::map<std::string_view, std::size_t> at;
    for (std::size_t c = 0; c < records[0].size(); ++c) {
        const std::string name = trimmedCell(records[0][c]);
        const auto known = std::find(std::begin(kColumns), std::end(kColumns), name);
        // The first column of a name wins; a second one is listed as ignored. The key is the
        // literal in kColumns, not the local name, which is gone after this pass.
        if (known != std::end(kColumns) && !at.contains(*known)) {
            at[*known] = c;
        } else if (!name.empty()) {
            preview.ignoredColumns.push_back(name);
        }
    }
    if (!at.contains("客户")) {
        preview.problem = "第一行没有“客户”列：第一行应是列名（客户、期初欠款、单价、起始日期）。";
        return preview;
    }
    // 起始日期 does not count here, since it only dates a price and writes nothing by itself.
    if (!at.contains("期初欠款") && !at.contains("单价") && !at.contains("在外桶数") && !at.contains("水票余")) {
        preview.problem = "第一行既没有“期初欠款”列也没有“单价”列，没有可导入的内容。";
        return preview;
    }

    // Must come before the rows, whose checks read openingSum() and movements() from what this
    // brings up to date.
    kept.update(files, folder);
    std::map<Text, int> firstRowOf;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        const auto cell = [&](std::string_view column) {
            const auto it = at.find(column);
            // A record shorter than the header reads as empty in its missing cells, just like a
            // column the sheet lacks.
            return it != at.end() && it->second < record.size() ? trimmedCell(record[it->second]) : std::string();
        };
        // A row with nothing in it, as spreadsheets leave at the end.
        if (std::all_of(record.begin(), record.end(), [](const std::string& c) { return trimmedCell(c).empty(); })) {
            continue;
        }
        ImportRow row;
        // The header is row 1, so records[1] is row 2. Rows skipped as empty still use up their
        // number.
        row.number = static_cast<int>(r) + 1;
        const std::string at_ = "第" + std::to_string(row.number) + "行 ";
        // The checks below run only while the row is still accepted, so the first reason found is
        // the one the operator sees.
        const auto refuse = [&](std::string_view column, const std::string& why) {
            row.refusal = at_ + std::string(column) + "：" + why;
        };

        const std::string customer = cell("客户");
        const std::optional<Text> gbk = encodeGbk(customer);
        if (customer.empty()) {
            refuse("客户", "不能为空");
        } else if (!gbk) {
            refuse("客户", "含有GBK编码（代码页936）没有的字符");
        } else if (std::optional<Text> problem = customerNameProblem(*gbk, CustomerUse::Booking)) {
            refuse("客户", decodeGbk(*problem));
        } else if (const auto first = firstRowOf.find(*gbk); first != firstRowOf.end()) {
            refuse("客户", "与第" + std::to_string(first->second) + "行是同一客户");
        }
        // Set for a refused row as well, because the preview line shows the customer beside the
        // reason.
        if (gbk) row.customer = *gbk;
        // Noted before the amounts are checked: if row 2 fails on its price, row 3 for the same
        // customer is still refused as a repeat of row 2.
        if (row.accepted()) firstRowOf.emplace(row.customer, row.number);

        const std::string opening = cell("期初欠款");
        if (row.accepted() && !opening.empty()) {
            const std::optional<Fen> fen = parseYuan(opening);
            // Both limits are exclusive, and a negative opening balance is allowed. A 0 passes but
            // leaves row.opening unset, even for a customer who already has one.
            if (!fen || *fen >= kMostFen || *fen <= -kMostFen) {
                refuse("期初欠款", "“" + opening + "”不是元，须是最多两位小数的金额，例如 120.00");
            } else if (const Fen had = kept.openingSum(row.customer); *fen != 0 && had != 0) {
                refuse("期初欠款", customer + "已有期初欠款 " + yuan(had) + "，不能再导入");
            } else if (*fen != 0) {
                row.opening = fen;
            }
        }
        const std::string price = cell("单价");
        const std::string from = cell("起始日期");
        if (row.accepted() && !price.empty()) {
            const std::optional<Fen> fen = parseYuan(price);
            // Without a date the price holds from the first of the current month: on 2024-05-17,
            // from 2024-05-01. A date without a price is never looked at.
            const std::optional<Date> date = from.empty() ? std::optional<Date>(firstDay({today.year, today.month}))
                                                          : cellDate(from);
            // Unlike an opening balance, a price of 0 is a real entry and is kept.
            if (!fen || *fen < 0 || *fen >= kMostPrice) {
                refuse("单价", "“" + price + "”不是元，须是不为负数、最多两位小数的金额，例如 3.50");
            } else if (!date) {
                refuse("起始日期", "“" + from + "”不是日历上的日期，请写成 2024年5月1日 或 2024/5/1");
            } else {
                row.price = fen;
                row.priceFrom = *date;
            }
        }
        // Containers and tickets the customer held before: opening counts,
        // once, as the windows' 记为期初 books them.
        const KeptMovements& moves = kept.movements();
        // Both columns follow the same rules, so each is paired with the field it fills and
        // whether the customer already has such lines. A count of 0 fills nothing and is no
        // conflict with them.
        for (const auto& [column, target, had] :
             {std::tuple{std::string_view("在外桶数"), &row.containersHeld, moves.hasContainerLines(row.customer)},
              std::tuple{std::string_view("水票余"), &row.ticketsLeft, moves.hasTicketLines(row.customer)}}) {
            const std::string text = cell(column);
            if (!row.accepted() || text.empty()) continue;
            const std::optional<std::int64_t> n = parseCount(text);
            if (!n || *n < 0) {
                refuse(column, "“" + text + "”不是不为负数的整数，例如 3");
            } else if (*n != 0 && had) {
                refuse(column, customer + (column == "在外桶数" ? "已有桶账" : "已有水票记录") + "，不能再导入");
            } else if (*n != 0) {
                *target = n;
            }
        }
        // Also catches a row whose only figures were zeros, such as an opening balance of 0.
        if (row.accepted() && !row.opening && !row.price && !row.containersHeld && !row.ticketsLeft) {
            row.refusal = at_ + "没有期初欠款也没有单价，没有可导入的内容";
        }
        if (row.accepted()) {
            std::vector<std::string> parts;
            if (row.opening) parts.push_back("期初欠款 " + yuan(*row.opening));
            if (row.price) parts.push_back("单价 " + yuan(*row.price) + " 自 " + decodeGbk(dateText(row.priceFrom)));
            if (row.containersHeld) parts.push_back("在外桶数 " + std::to_string(*row.containersHeld));
            if (row.ticketsLeft) parts.push_back("水票余 " + std::to_string(*row.ticketsLeft) + " 张");
            row.doing = customer + "：";
            for (std::size_t i = 0; i < parts.size(); ++i) row.doing += (i == 0 ? "" : "；") + parts[i];
        }
        // Refused rows are kept too, in sheet order: importAcceptedRows() compares the two
        // previews position by position.
        preview.rows.push_back(std::move(row));
    }
    return preview;
}

// Pass the StagedFiles that the preview was just made with, so that the check and the writing
// belong to one operation. Nothing returned means success; otherwise the text is the message to
// show.
std::optional<Text> commitImport(StagedFiles& files, const Path& folder, const ImportPreview& preview, Date today,
                                 const Text& time) {
    if (!preview.problem.empty() || preview.acceptedCount() == 0) return "没有可导入的行，什么也没有写入。"_gbk;
    for (const ImportRow& row : preview.rows) {
        if (!row.accepted()) continue;
        if (row.opening) {
            // All rows of one import carry the same date and time, as the caller gives them.
            const PaymentEntry entry{dateText(today), time, row.customer, *row.opening, openingBalanceWay(), {}};
            if (std::optional<FileError> error = stagePaymentEntry(files, folder, entry)) {
                return readFailureMessage(*error);
            }
        }
        if (row.price) stagePrice(files, folder, row.customer, row.priceFrom, *row.price);
        if (row.containersHeld) {
            const ContainerMove held{dateText(today), time, row.customer, ContainerItem::Opening, *row.containersHeld,
                                     0, 0, {}};
            if (std::optional<FileError> error = stageContainerMove(files, folder, held)) {
                return readFailureMessage(*error);
            }
            // Its deliveries go out in containers from now on.
            stageContainersFor(files, folder, row.customer, true);
        }
        if (row.ticketsLeft) {
            const TicketMove left{dateText(today), time, row.customer, TicketItem::Opening, *row.ticketsLeft, 0, 0, {},
                                  {}};
            if (std::optional<FileError> error = stageTicketMove(files, folder, left)) return readFailureMessage(*error);
        }
    }
    // The only commit, after every row is staged: an earlier return on a read failure leaves the
    // rows already staged uncommitted, so no part of the sheet is booked alone.
    if (std::optional<FileError> error = files.commit()) return saveFailureMessage(*error);
    return std::nullopt;
}

}  // namespace songhuo
