// Pages laid out in millimetres as the Win32 host prints them and saves
// them as PDF: one page to a sheet, in turn, each counted once it is done;
// drawn here on metafiles that stand for the printer's sheets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/kept_accounts.h"
#include "metafile_pages.h"
#include "month_end/month_statements.h"
#include "platform/disk.h"
#include "support/files.h"
#include "support/worked_example.h"
#include "win32/printed_pages.h"

namespace songhuo {
namespace {

using testing::MetafileSheets;

PageItem text(double y, std::string s, bool bold = false) {
    PageItem item;
    item.x = 20, item.y = y, item.width = 170, item.height = 8;
    item.text = std::move(s);
    item.bold = bold;
    return item;
}

PageItem line(double y) {
    PageItem item;
    item.kind = PageItem::Kind::Line;
    item.x = 20, item.y = y, item.width = 170;
    return item;
}

PageLayout a4(std::vector<PageItem> items) {
    return {Paper::A4Portrait, "A4", 210, 297, std::move(items)};
}

// Three statements' pages: the second customer's runs onto a second page.
const std::vector<PageLayout> kPages = {
    a4({text(20, "对账单", true), text(30, "东街饭店 2024年5月"), line(40), text(280, "第 1 页")}),
    a4({text(20, "对账单", true), text(30, "西街面馆 2024年5月"), line(40), text(280, "第 1 页")}),
    a4({line(20), text(24, "5月31日 大米 2袋"), text(150, ""), text(280, "第 2 页")}),
};

TEST(PrintedPagesTest, EachPageIsDrawnOnASheetOfItsOwnAndCountedOnceDone) {
    MetafileSheets sheets(kPages);
    std::vector<std::size_t> counted;
    std::vector<std::size_t> finishedWhenCounted;
    ASSERT_TRUE(drawPages(sheets, kPages, [&](std::size_t drawn) {
        counted.push_back(drawn);
        finishedWhenCounted.push_back(sheets.texts.size());
    }));
    EXPECT_EQ(sheets.texts, (std::vector<std::string>{
                                "对账单\n东街饭店 2024年5月\n第 1 页\n",
                                "对账单\n西街面馆 2024年5月\n第 1 页\n",
                                "5月31日 大米 2袋\n第 2 页\n",
                            }));
    EXPECT_EQ(counted, (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_EQ(finishedWhenCounted, counted) << "a page is counted only once its sheet is finished";
    EXPECT_EQ(sheets.asked, 3u) << "no sheet beyond the pages";
    EXPECT_EQ(testing::printedTexts(kPages), sheets.texts);
}

// A sheet the printer does not give (the job cancelled, the spooler gone):
// the drawing stops there, and no page is counted that is not on paper.
TEST(PrintedPagesTest, ASheetThatCannotBeHadEndsTheDocument) {
    const struct {
        std::size_t failAt;
        bool drawn;
        std::vector<std::size_t> counted;
    } cases[] = {
        {1, false, {}},
        {2, false, {1}},
        {3, false, {1, 2}},
        {0, true, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failAt);
        MetafileSheets sheets(kPages, c.failAt);
        std::vector<std::size_t> counted;
        EXPECT_EQ(drawPages(sheets, kPages, [&](std::size_t drawn) { counted.push_back(drawn); }), c.drawn);
        EXPECT_EQ(counted, c.counted);
        EXPECT_EQ(sheets.texts.size(), c.counted.size());
        EXPECT_EQ(sheets.asked, c.failAt ? c.failAt : kPages.size()) << "no sheet asked for after the one failed";
    }
}

TEST(PrintedPagesTest, NoPagesTakeNoSheet) {
    MetafileSheets sheets({});
    int counted = 0;
    EXPECT_TRUE(drawPages(sheets, {}, [&](std::size_t) { ++counted; }));
    EXPECT_EQ(sheets.asked, 0u);
    EXPECT_EQ(counted, 0);
}

// 全部对账单 as the print job puts it on paper: a month of two customers,
// one who owes and one who paid ahead, each on its own sheet with its own
// rows, read back from the metafiles.
TEST(PrintedPagesTest, TheMonthsStatementsEachCustomersSheetWithItsOwnRows) {
    testing::TempDir dir;
    testing::writeWorkedExampleAccounts(dir.path());
    KeptAccounts kept;
    StagedFiles files(dir.path(), systemDisk());
    const MonthStatements month = buildMonthStatements(files, dir.path(), kept, "2024年5月"_gbk);
    std::vector<PageLayout> pages;
    for (const Statement& s : month.statements) {
        for (PageLayout& page : statementPages(s, month.businessName, month.businessPhone)) pages.push_back(page);
    }
    const std::vector<std::string> texts = testing::printedTexts(pages);
    ASSERT_EQ(texts.size(), 2u);
    const std::vector<std::pair<std::vector<const char*>, const char*>> expected = {
        {{"城东送水站", "客户：东街饭店", "2024年5月7日", "3.50", "35.00", "17.50", "52.50", "月末结欠", "第1页/共1页"},
         "南山食堂"},
        {{"城东送水站", "客户：南山食堂", "上月预存余额", "月末预存余额", "100.00", "第1页/共1页"}, "东街饭店"},
    };
    for (std::size_t p = 0; p < 2; ++p) {
        for (const char* shown : expected[p].first) {
            EXPECT_NE(texts[p].find(shown), std::string::npos) << shown << "\n" << texts[p];
        }
        EXPECT_EQ(texts[p].find(expected[p].second), std::string::npos) << texts[p];
    }
}

}  // namespace
}  // namespace songhuo
