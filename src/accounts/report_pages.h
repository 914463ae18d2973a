// A report on paper: the statement, the receivables and every customer's
// statement of a month are printed by this one layout, in millimetres, so
// that each host only draws the pages (platform/page_layout.h).
//
// On each A4 page: the business's name and telephone (单价.ini's 商家) on
// top, the report's heading and its notes, the table's column heads and as
// many of its rows as the page holds, and at the foot a line of the
// report's own and 第1页/共2页. The table is laid out so that nothing in it
// is ever broken across lines but what reads as words:
//   - a column head, a number (an amount, a quantity, a count), a date and
//     a time each stand on one line, and their column is as wide as the
//     widest of them;
//   - any other text (a name, a remark, a label such as 本月合计) wraps at
//     characters in the room left;
//   - A4 upright where that room lets every such text stand on two lines
//     at most, lying wide where not, its table set a little smaller (down
//     to 7.5 points) where a text would still take more; and where even
//     lying wide the columns that cannot break are wider than the page,
//     every text of the table is set smaller alike, so that still nothing
//     breaks.
// The widths are estimated from the characters (delivery_note.h's
// estimatedTextWidth) with room to spare for a wider face or bold heads.
#pragma once

#include <string>
#include <vector>

#include "accounts/account_book.h"
#include "platform/page_layout.h"
#include "platform/text.h"
#include "statement/statement.h"
#include "statement/statement_view.h"

namespace songhuo {

// What every page of a report carries beside its table.
struct PageFrame {
    Text businessName;   // GBK; no line where empty
    Text businessPhone;  // GBK; no line where empty
    std::string foot;    // UTF-8, at the foot's left: 东街饭店  2024年5月
};

// The frame of a customer's statement (its foot: 东街饭店  2024年5月) and of
// the receivables (应收款  2024年5月7日).
PageFrame statementFrame(const Statement& s, const Text& businessName, const Text& businessPhone);
PageFrame receivablesFrame(const Receivables& r, const Text& businessName, const Text& businessPhone);

// A4 upright where the report's table fits it as above, else lying wide.
Paper reportPaper(const ReportView& view);

// The report's pages on the paper given (A4 upright or lying wide).
std::vector<PageLayout> reportPages(const ReportView& view, const PageFrame& frame, Paper paper);
// The same on the paper its table needs.
std::vector<PageLayout> reportPages(const ReportView& view, const PageFrame& frame);

// Whether a cell may wrap: any text but a number, a date, a time or a
// figure with its unit (3天, 30天内). Column heads never wrap.
bool cellMayWrap(std::string_view utf8);

}  // namespace songhuo
