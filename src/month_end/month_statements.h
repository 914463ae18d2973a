// 全部对账单: every customer's statement of a month at once, as the month's
// end asks for them, to print and hand over or to send one by one.
//
// A customer has a statement of the month where the month gives it
// something to read: a delivery, a payment or an opening entry dated in
// the month, or, at the month's end, a debt or a balance in its favour.
// The customers come in the order of the customer list when nothing is
// typed in its box: their names' order in code page 936, which is the
// order of their pinyin for the common characters. Each customer's pages
// are that customer's statement, the same rows its statement window shows,
// under the business's name and telephone, numbered per customer.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/page_layout.h"
#include "platform/staged_files.h"
#include "platform/text.h"
#include "statement/statement.h"

namespace songhuo {

class KeptAccounts;

struct MonthStatements {
    Text yearMonth;
    Text businessName;  // 单价.ini's [商家]; empty where it has none
    Text businessPhone;
    std::vector<Statement> statements;  // in the customer list's order
};

// Whether the month's statement has anything to tell the customer.
bool hasMonthBusiness(const Statement& s);

// Every customer's statement of the month, with its money where the
// customer has accounts, in one read of the folder under its lock: the
// month's log once, each ledger once, the accounts as kept.
MonthStatements buildMonthStatements(StagedFiles& files, const Path& folder, KeptAccounts& kept,
                                     const Text& yearMonth);

// A customer's statement on A4 pages, as the statement window prints it
// (accounts/report_pages.h): upright, or lying wide where its columns need
// it; on each, the business's name and telephone, the statement's heading
// and its notes, the table's column heads and as many of its rows as the
// page holds, and at the foot 第1页/共2页, counted for this customer alone.
std::vector<PageLayout> statementPages(const Statement& s, const Text& businessName, const Text& businessPhone);
// The same on the paper given, so that one print job's sheets are alike.
std::vector<PageLayout> statementPages(const Statement& s, const Text& businessName, const Text& businessPhone,
                                       Paper paper);

// The name of a customer's own PDF in the folder: 东街饭店-2024年5月.pdf, as
// the data files name the customer. The name comes from the files, where a
// hand edit may have put anything: nothing where it is no name the customer
// box would take (../逃逸, a/b, a control character, a character a Windows
// folder refuses) or too long with its month, so that no file is ever
// written outside the folder or under another name.
std::optional<Path> customerPdfPath(const Path& folder, const Statement& s);
// And of its picture, by the same rule: 东街饭店-2024年5月.png.
std::optional<Path> customerPicturePath(const Path& folder, const Statement& s);

}  // namespace songhuo
