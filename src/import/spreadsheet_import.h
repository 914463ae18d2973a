// Bringing the books in from a spreadsheet: a CSV file as Excel and WPS
// save it, whose first row names its columns, gives each customer's opening
// balance (期初欠款) and price (单价, from 起始日期), and where it has them
// the containers the customer holds (在外桶数) and its tickets (水票余), as
// opening counts. Every row is checked
// first and shown with what it will do or why it is refused; the accepted
// rows are then written in one journaled commit, or nothing is.
//
// What a row writes is what the payment and price windows write: an opening
// balance is a line of the payment file of the import's day (方式 期初欠款),
// a price a key of 账款/单价.ini under its date, an opening count a line 期初
// of the containers' or the tickets' log (containers/movement_logs.h), the
// customer's containers turned on. No file of another format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "money/calendar.h"
#include "money/money.h"
#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

class KeptAccounts;

// How the file's bytes are text. A file with UTF-8's byte-order mark is
// UTF-8 (Excel's "CSV UTF-8"). Otherwise the first row, which must name the
// column 客户, says it: those two characters are other bytes in GBK ("CSV
// (逗号分隔)") than in UTF-8, so the encoding is known however short the
// file, where the whole file is valid in it. A header with both forms is
// the operator's to choose; a file valid in neither is refused.
enum class SheetEncoding { Utf8WithMark, Utf8, Gbk };
struct SheetDecoding {
    std::vector<SheetEncoding> possible;  // none: neither; two: ask
};
SheetDecoding sheetEncodings(std::string_view bytes);
// The file's text as UTF-8, read as the encoding given.
std::string sheetText(std::string_view bytes, SheetEncoding encoding);

// The most rows a sheet may hold below its header. A shop's customers are a
// few thousand; the preview lists every row, so this bounds what it holds
// in memory, whatever the file. A sheet with more is refused before its
// rows are read (SheetRowCount), never cut short.
inline constexpr std::size_t kMostSheetRows = 100000;

// Counts a sheet's records as parseCsv would give them, a piece of its
// bytes at a time, keeping none of them: a line break inside quotes belongs
// to its field, and a line that holds nothing at all is no record. The
// same count for GBK as for UTF-8, where no byte of a character of two or
// more bytes is a quote or a line end. The first piece holds the file's
// byte-order mark whole, where it has one.
class SheetRowCount {
public:
    void take(std::string_view bytes);
    // The records so far; one begun and not yet ended counts.
    std::size_t records() const { return records_ + (!lineEmpty_ || carriageReturn_ ? 1 : 0); }
    // Whether more than kMostSheetRows records stand below the header.
    bool tooMany() const { return records() > kMostSheetRows + 1; }

private:
    bool begun_ = false;
    bool quoted_ = false;
    bool lineEmpty_ = true;
    bool carriageReturn_ = false;  // the last byte, outside quotes, was a CR
    std::size_t records_ = 0;      // ended
};

// Why a sheet with more rows than that is refused, UTF-8; name: the file's
// name, or empty where it is not known.
std::string tooManyRowsProblem(std::string_view name);

// One row of the file, as the preview lists it.
struct ImportRow {
    int number = 0;      // as the spreadsheet numbers it: the header is row 1
    Text customer;       // GBK
    std::optional<Fen> opening;
    std::optional<Fen> price;
    Date priceFrom{};
    // Opening counts: the containers at the customer (在外桶数) and the
    // tickets it holds (水票余), where the sheet gives them.
    std::optional<std::int64_t> containersHeld;
    std::optional<std::int64_t> ticketsLeft;
    std::string doing;    // UTF-8: 东街饭店：期初欠款 120.00；单价 3.50 自 2024年5月1日
    std::string refusal;  // UTF-8: 第3行 单价：…; empty where the row is accepted
    bool accepted() const { return refusal.empty(); }
};

struct ImportPreview {
    std::string source;  // the file's name, UTF-8, as the window shows it
    std::string sheet;   // its text, UTF-8, checked again when imported
    // Why nothing of the file can be taken (no 客户 column, an encoding
    // that is none), UTF-8; empty where the rows tell.
    std::string problem;
    std::vector<ImportRow> rows;
    std::vector<std::string> ignoredColumns;  // UTF-8, in the file's order
    int acceptedCount() const;
};

// The file's rows checked against the books as they stand, read under the
// operation's lock (an opening balance where the customer has one already
// is refused). today: the import's day, which an opening balance is dated
// and a price without its date holds from the first of the month of.
ImportPreview previewImport(StagedFiles& files, const Path& folder, KeptAccounts& kept, std::string_view utf8,
                            Date today);

// Stages every accepted row and commits them together: all or nothing.
// time: 录入时间 of the opening balances. The message for the operator
// where it failed (nothing was written), or where no row was accepted.
std::optional<Text> commitImport(StagedFiles& files, const Path& folder, const ImportPreview& preview, Date today,
                                 const Text& time);

}  // namespace songhuo
