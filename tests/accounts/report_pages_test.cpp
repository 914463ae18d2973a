// The reports on paper: the receivables and the statement at the largest
// figures and with long names, laid out so that no figure, date or column
// head is broken, names wrapping at characters, the business and the page
// numbers on every page.
#include "accounts/report_pages.h"

#include <gtest/gtest.h>

#include <map>

#include "accounts/delivery_note.h"
#include "accounts/receivables_view.h"
#include "statement/statement_view.h"

namespace songhuo {
namespace {

constexpr Fen kLargest = 99'999'999'99;
const std::string kLongName = "城东新区幸福路一百二十八号幸福里小区东门综合农贸市场二楼第三排饭店";

// A receivables of the largest figures: the long name owing the largest
// amount in every age, another in credit, one of small figures.
Receivables largestReceivables(std::size_t more = 0) {
    Receivables r;
    r.date = {2027, 12, 31};
    Receivable big{encodeGbk(kLongName).value(), 4 * kLargest, {kLargest, kLargest, kLargest, kLargest}, 99999,
                   Date{2027, 1, 3}, 36500};
    r.rows.push_back(big);
    for (std::size_t i = 0; i < more; ++i) {
        r.rows.push_back({encodeGbk("客户" + std::to_string(i)).value(), 5250, {5250, 0, 0, 0}, 0, {}, {}});
    }
    r.rows.push_back({"西湖酒家"_gbk, -kLargest, {}, 0, Date{2027, 12, 1}, 30});
    r.total = 4 * kLargest + static_cast<Fen>(more) * 5250;
    r.byAge = {kLargest + static_cast<Fen>(more) * 5250, kLargest, kLargest, kLargest};
    r.credit = kLargest;
    r.unpriced = 99999;
    return r;
}

const PageFrame kFrame{"城东送水站"_gbk, "0571-88886666"_gbk, "应收款  2027年12月31日"};

// The texts of a page, each item's once.
std::vector<const PageItem*> textsOf(const PageLayout& page) {
    std::vector<const PageItem*> texts;
    for (const PageItem& i : page.items) {
        if (i.kind == PageItem::Kind::Text && !i.text.empty()) texts.push_back(&i);
    }
    return texts;
}

// Nothing broken: every head and every cell that may not wrap is the text
// of one item whole; a cell that wraps is its items' texts in a column, on
// two lines at most; every text within its box and every item on the sheet;
// each page under the business with its heads, numbered at its foot.
void expectNothingBroken(const ReportView& view, const std::vector<PageLayout>& pages) {
    ASSERT_FALSE(pages.empty());
    std::map<std::string, int> whole;  // a text, and how many items have it whole
    std::vector<std::string> columnTexts;  // the texts of each item, in order, to find a wrapped cell's lines
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PageLayout& page = pages[p];
        SCOPED_TRACE("page " + std::to_string(p + 1));
        for (const PageItem& i : page.items) {
            EXPECT_GE(i.x, 0);
            EXPECT_GE(i.y, 0);
            EXPECT_LE(i.x + i.width, page.width + 1e-9);
            EXPECT_LE(i.y + i.height, page.height + 1e-9);
        }
        std::string all;
        for (const PageItem* t : textsOf(page)) {
            EXPECT_LE(estimatedTextWidth(t->text, t->points), t->width + 1e-9) << t->text;
            EXPECT_GE(t->points, 6);
            ++whole[t->text];
            all += t->text + "\n";
        }
        for (const char* shown : {"城东送水站", "电话：0571-88886666"}) {
            EXPECT_NE(all.find(shown), std::string::npos) << shown;
        }
        for (const std::string& head : view.columns) EXPECT_NE(all.find("\n" + head + "\n"), std::string::npos) << head;
        EXPECT_NE(all.find("第" + std::to_string(p + 1) + "页/共" + std::to_string(pages.size()) + "页"), std::string::npos);
        columnTexts.push_back(all);
    }
    for (const auto& row : view.rows) {
        for (const std::string& cell : row) {
            if (cell.empty()) continue;
            if (!cellMayWrap(cell) || whole.count(cell)) {
                EXPECT_GT(whole[cell], 0) << "broken: " << cell;
                continue;
            }
            // Wrapped: found as two lines, one after the other.
            bool found = false;
            for (const std::string& page : columnTexts) {
                for (std::size_t cut = 1; cut < cell.size() && !found; ++cut) {
                    found = page.find("\n" + cell.substr(0, cut) + "\n" + cell.substr(cut) + "\n") != std::string::npos;
                }
            }
            EXPECT_TRUE(found) << "not on two lines: " << cell;
        }
    }
}

TEST(ReportPagesTest, TheReceivablesAtTheLargestFiguresBreakNoFigureDateOrHead) {
    const Receivables r = largestReceivables();
    const ReportView view = receivablesView(r);
    const std::vector<PageLayout> pages = reportPages(view, kFrame);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].paper, Paper::A4Landscape) << "ten columns of the largest figures need the width";
    EXPECT_EQ(pages[0].width, 297);
    expectNothingBroken(view, pages);
    std::string all;
    for (const PageItem* t : textsOf(pages[0])) all += t->text + "\n";
    for (const char* shown : {"\n99,999,999.99\n", "\n399,999,999.96\n", "\n30天内\n", "\n31–60天\n", "\n2027年1月3日\n",
                              "\n36500\n", "\n99999笔\n", "应收款  2027年12月31日\n", "第1页/共1页"}) {
        EXPECT_NE(all.find(shown), std::string::npos) << shown << all;
    }
    EXPECT_EQ(all.find(kLongName), std::string::npos) << "the long name wraps";
}

// A statement of everyday figures stays upright, with money or without;
// the receivables' ten columns lie wide whatever their figures.
TEST(ReportPagesTest, SmallFiguresStayUprightAndManyRowsRunOnPagesOfTheirOwn) {
    Statement s;
    s.customer = "东街饭店"_gbk;
    s.yearMonth = "2024年5月"_gbk;
    s.days.push_back({.date = "2024年5月7日"_gbk,
                      .deliveries = {{.time = "2024-05-07 09:30:00", .quantity = "15", .amount = 15,
                                      .unitPrice = 350, .money = 5250}},
                      .sum = 15, .money = 5250});
    s.monthTotal = 15;
    s.runningTotal = "15";
    EXPECT_EQ(reportPaper(statementView(s)), Paper::A4Portrait);
    s.hasMoney = true;
    s.payments.push_back({"2024年5月8日"_gbk, "2024-05-08 10:00:00", s.customer, 5000, "现金"_gbk, {}});
    s.deliveredMoney = s.monthMoney = 5250;
    s.paidInMonth = 5000;
    s.owedAtEnd = 250;
    EXPECT_EQ(reportPaper(statementView(s)), Paper::A4Portrait);
    expectNothingBroken(statementView(s), reportPages(statementView(s), kFrame));

    Receivables small;
    small.date = {2024, 5, 7};
    small.rows.push_back({"东街饭店"_gbk, 5250, {5250, 0, 0, 0}, 0, Date{2024, 5, 1}, 6});
    small.total = 5250;
    small.byAge = {5250, 0, 0, 0};
    EXPECT_EQ(reportPaper(receivablesView(small)), Paper::A4Landscape);

    const ReportView many = receivablesView(largestReceivables(120));
    const std::vector<PageLayout> pages = reportPages(many, kFrame);
    ASSERT_GE(pages.size(), 3u);
    expectNothingBroken(many, pages);
    // Every row once, in order: the first cells of the rows, page by page.
    std::vector<std::string> firsts;
    for (const PageLayout& page : pages) {
        for (const PageItem* t : textsOf(page)) {
            if (t->text.starts_with("客户") && t->text != "客户") firsts.push_back(t->text);
        }
    }
    ASSERT_EQ(firsts.size(), 120u);
    for (std::size_t i = 0; i < firsts.size(); ++i) EXPECT_EQ(firsts[i], "客户" + std::to_string(i));
}

// The statement with money at the largest figures, and a payment's remark
// that runs long: lying wide, nothing broken but the remark's words.
TEST(ReportPagesTest, TheStatementAtTheLargestFiguresBreaksNoFigureDateOrHead) {
    Statement s;
    s.customer = encodeGbk(kLongName).value();
    s.yearMonth = "2027年12月"_gbk;
    s.hasMoney = true;
    s.days.push_back({.date = "2027年12月31日"_gbk,
                      .deliveries = {{.time = "2027-12-31 23:59:59", .quantity = "2147483647", .amount = 2147483647,
                                      .unitPrice = 99999999, .money = kLargest}},
                      .sum = 2147483647, .money = kLargest});
    s.payments.push_back({"2027年12月31日"_gbk, "2027-12-31 10:00:00", s.customer, -kLargest, "转账"_gbk,
                          "更正：十二月三十一日多记的一笔转账，客户来电话说明"_gbk});
    s.monthTotal = 2147483647;
    s.runningTotal = "9223372036854775807";
    s.deliveredMoney = s.monthMoney = s.owedAtEnd = kLargest;
    const ReportView view = statementView(s);
    const std::vector<PageLayout> pages = reportPages(view, statementFrame(s, kFrame.businessName, kFrame.businessPhone));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].paper, Paper::A4Landscape);
    expectNothingBroken(view, pages);
}

TEST(ReportPagesTest, WhatMayWrap) {
    for (const char* figure : {"99,999,999.99", "-4.05", "2147483647", "05", "2027年12月31日", "2024-03-05 09:30:00",
                               "30天内", "31–60天", "90天以上", "+86", "-5"}) {
        EXPECT_FALSE(cellMayWrap(figure)) << figure;
    }
    for (const char* words : {"东街饭店", "本月合计", "未定价", "微信：更正：5月10日多记", "3号楼", "A-1", "Dongjie 2",
                              "账本月合计中未逐日列出的部分", ""}) {
        EXPECT_TRUE(cellMayWrap(words)) << words;
    }
}

}  // namespace
}  // namespace songhuo
