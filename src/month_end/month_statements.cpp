/*
 * Builds the statements of one month for the customers of the account book, and turns a statement
 * into pages or into a file path. buildMonthStatements opens one AccountBook and uses it for the
 * business's name, the customer list, the logged deliveries and the money, then keeps the
 * statements that hasMonthBusiness accepts.
 */
#include "month_end/month_statements.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "accounts/account_book.h"
#include "accounts/delivery_note.h"
#include "accounts/kept_accounts.h"
#include "accounts/report_pages.h"
#include "delivery/delivery_files.h"
#include "platform/names.h"
#include "statement/statement_view.h"

namespace songhuo {

bool hasMonthBusiness(const Statement& s) {
    // Each test is enough alone: a customer without a line in the month who still owes 50.00 at
    // its end is kept. owedAtEnd counts only where hasMoney is set.
    return !s.days.empty() || s.monthTotal != 0 || !s.payments.empty() || (s.hasMoney && s.owedAtEnd != 0);
}

MonthStatements buildMonthStatements(StagedFiles& files, const Path& folder, KeptAccounts& kept,
                                     const Text& yearMonth) {
    AccountBook book(files, folder, kept);
    MonthStatements month{yearMonth, book.prices().businessName, book.prices().businessPhone, {}};
    for (const Text& customer : book.customers()) {  // code page 936 order, as the customer list's
        // The month's log as the book keeps it, read once for every customer.
        Statement s = withMoney(buildStatement(files, folder, customer, yearMonth, book.logged(yearMonth, customer)),
                                book);
        if (hasMonthBusiness(s)) month.statements.push_back(std::move(s));
    }
    return month;
}

std::vector<PageLayout> statementPages(const Statement& s, const Text& businessName, const Text& businessPhone) {
    const StatementView view = statementView(s);
    // The paper is chosen from the very view that is laid out. The overload below takes the
    // caller's paper instead.
    return reportPages(view, statementFrame(s, businessName, businessPhone), reportPaper(view));
}

std::vector<PageLayout> statementPages(const Statement& s, const Text& businessName, const Text& businessPhone,
                                       Paper paper) {
    return reportPages(statementView(s), statementFrame(s, businessName, businessPhone), paper);
}

namespace {

std::optional<Path> customerFilePath(const Path& folder, const Statement& s, std::string_view extension) {
    const Text stem = s.customer + "-"_gbk + s.yearMonth;
    // The two checks see different texts: the customer alone, then the name joined with the month
    // and the extension.
    if (customerNameProblem(s.customer) || fileNameProblem(stem, extension)) return std::nullopt;
    return dataFilePath(folder, stem, extension);
}

}  // namespace

std::optional<Path> customerPdfPath(const Path& folder, const Statement& s) {
    return customerFilePath(folder, s, ".pdf");
}

std::optional<Path> customerPicturePath(const Path& folder, const Statement& s) {
    return customerFilePath(folder, s, ".png");
}

}  // namespace songhuo
