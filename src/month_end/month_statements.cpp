#include "month_end/month_statements.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "accounts/account_book.h"
#include "accounts/delivery_note.h"
#include "accounts/kept_accounts.h"
#include "delivery/delivery_files.h"
#include "platform/names.h"
#include "statement/statement_view.h"

namespace songhuo {

bool hasMonthBusiness(const Statement& s) {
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

namespace {

// A4 upright, in millimetres: margins of 15 mm at the sides and the foot,
// 12 at the top, as most office printers can print.
constexpr double kWidth = 210, kHeight = 297, kSide = 15, kTop = 12, kFoot = 15;
constexpr double kInner = kWidth - 2 * kSide;
constexpr double kCellPoints = 9.5, kRowHeight = 6.5, kHeadHeight = 7.5, kPadding = 1.5;

// Each column as wide as its widest cell and a little more; the room left
// over shared out evenly, or, where the widest cells do not fit, every
// column narrowed alike (its texts then set smaller).
std::vector<double> columnWidths(const ReportView& view) {
    std::vector<double> widths(view.columns.size(), 0);
    auto widen = [&](const std::vector<std::string>& cells, bool bold) {
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            const double w = estimatedTextWidth(cells[c], kCellPoints) * (bold ? 1.05 : 1) + 2 * kPadding + 1;
            widths[c] = std::max(widths[c], w);
        }
    };
    widen(view.columns, true);
    for (const auto& row : view.rows) widen(row, false);
    double sum = 0;
    for (double w : widths) sum += w;
    if (widths.empty() || sum <= 0) return widths;
    if (sum > kInner) {
        for (double& w : widths) w *= kInner / sum;
    } else {
        for (double& w : widths) w += (kInner - sum) / static_cast<double>(widths.size());
    }
    return widths;
}

}  // namespace

std::vector<PageLayout> statementPages(const Statement& s, const Text& businessName, const Text& businessPhone) {
    const ReportView view = statementView(s);
    const std::vector<double> widths = columnWidths(view);

    // What every page carries above its table.
    std::vector<PageItem> top;
    double y = kTop;
    if (!businessName.empty()) {
        top.push_back(fittedText(kSide, y, kInner, 9, decodeGbk(businessName), 16, Align::Center, true));
        y += 9;
    }
    if (!businessPhone.empty()) {
        top.push_back(fittedText(kSide, y, kInner, 5.5, "电话：" + decodeGbk(businessPhone), 10, Align::Center));
        y += 5.5;
    }
    y += 2;
    for (std::size_t i = 0; i < view.headingLines.size(); ++i) {
        const bool title = i == 0;
        top.push_back(fittedText(kSide, y, kInner, title ? 8 : 6, view.headingLines[i], title ? 14 : 10.5,
                           title ? Align::Center : Align::Left, title));
        y += title ? 9 : 6;
    }
    const double tableTop = y + 2;
    const double footTop = kHeight - kFoot - 6;
    const std::size_t perPage = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::floor((footTop - 2 - tableTop - kHeadHeight) / kRowHeight)));
    const std::size_t count = std::max<std::size_t>(1, (view.rows.size() + perPage - 1) / perPage);

    auto row = [&](std::vector<PageItem>& items, const std::vector<std::string>& cells, double top, double height,
                   bool head) {
        double x = kSide;
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            const Align align = head ? Align::Center : view.rightAligned[c] ? Align::Right : Align::Left;
            items.push_back(
                fittedText(x + kPadding, top, widths[c] - 2 * kPadding, height, cells[c], kCellPoints, align, head));
            x += widths[c];
        }
    };

    std::vector<PageLayout> pages;
    for (std::size_t p = 0; p < count; ++p) {
        PageLayout& page = pages.emplace_back();
        page.paper = Paper::A4Portrait;
        page.paperName = "A4（纵向）";
        page.width = kWidth;
        page.height = kHeight;
        page.items = top;
        double at = tableTop;
        page.items.push_back(lineItem(kSide, at, kInner, 0, 0.5));
        row(page.items, view.columns, at, kHeadHeight, true);
        at += kHeadHeight;
        page.items.push_back(lineItem(kSide, at, kInner, 0));
        const std::size_t first = p * perPage, last = std::min(view.rows.size(), first + perPage);
        for (std::size_t r = first; r < last; ++r) {
            row(page.items, view.rows[r], at, kRowHeight, false);
            at += kRowHeight;
        }
        page.items.push_back(lineItem(kSide, at, kInner, 0, 0.5));
        page.items.push_back(
            fittedText(kSide, footTop, kInner / 2, 6, decodeGbk(s.customer) + "  " + decodeGbk(s.yearMonth), 9));
        page.items.push_back(fittedText(kSide + kInner / 2, footTop, kInner / 2, 6,
                                  "第" + std::to_string(p + 1) + "页/共" + std::to_string(count) + "页", 9, Align::Right));
    }
    return pages;
}

namespace {

std::optional<Path> customerFilePath(const Path& folder, const Statement& s, std::string_view extension) {
    const Text stem = s.customer + "-"_gbk + s.yearMonth;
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
