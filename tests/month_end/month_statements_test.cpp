// 全部对账单: which customers get a statement of the month, in what order,
// their pages, and the window's three ways out (one print job, one PDF, a
// PDF per customer) with the bar and the count at the end.
#include "month_end/month_statements.h"

#include <gtest/gtest.h>

#include "accounts/accounts_test.h"
#include "accounts/kept_accounts.h"
#include "accounts/operations.h"
#include "delivery/delivery_files.h"
#include "forms/controls.h"
#include "month_end/month_statements_window.h"
#include "statement/statement_view.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace w = month_statements_window;

class MonthStatementsTest : public AccountsFolderTest {
protected:
    void deliverOn(const std::string& yearMonth, const std::string& day, const std::string& customer,
                   const std::string& quantity) {
        setDate(yearMonth, day);
        deliver(customer, quantity);
    }
    // May of five customers: one who owes, one without accounts, one paying
    // ahead with nothing else in May, one with an opening entry in May, and
    // one whose business ended, paid up, in April.
    void aMonth() {
        price("东街饭店", "2024年4月1日", "3.50");
        price("南山食堂", "2024年4月1日", "4.00");
        price("北街面馆", "2024年4月1日", "2.00");
        deliverOn("2024年4月", "9日", "北街面馆", "5");
        pay("北街面馆", "2024年4月20日", "10.00");
        pay("南山食堂", "2024年4月10日", "100.00");
        deliverOn("2024年5月", "5日", "东街饭店", "10");
        deliverOn("2024年5月", "20日", "东街饭店", "5");
        pay("东街饭店", "2024年5月25日", "50.00");
        deliverOn("2024年5月", "6日", "西湖酒家", "3");
        pay("老王酒馆", "2024年5月3日", "20.00", "期初欠款");
    }
    MonthStatements may() {
        StagedFiles files = rt.stageFiles();
        return buildMonthStatements(files, dir.path(), keptAccounts(rt), gbk("2024年5月"));
    }
    // The window opened from the main window, the month as the main
    // window's box has it, and the button clicked there.
    void inWindow(ControlId button) {
        setDate("2024年5月", "31日");
        host.whileModal = [&](MemoryHost& h) {
            shownMonth = h.text(w::编辑框1);
            h.click(button);
            result = h.text(w::标签2);
            bar = h.text(w::进度条1);
            h.click(w::按钮4);
        };
        host.click(main_window::按钮14);
        host.whileModal = nullptr;
    }
    std::string shownMonth, result, bar;
};

TEST_F(MonthStatementsTest, EveryCustomerWithSomethingToReadInTheMonthInTheCustomerListsOrder) {
    aMonth();
    const MonthStatements m = may();
    std::vector<std::string> customers;
    for (const Statement& s : m.statements) customers.push_back(decodeGbk(s.customer));
    // Code page 936 order: dong, lao, nan, xi; 北街面馆 (bei) paid up in April.
    EXPECT_EQ(customers, (std::vector<std::string>{"东街饭店", "老王酒馆", "南山食堂", "西湖酒家"}));

    const Statement& dong = m.statements[0];
    EXPECT_TRUE(dong.hasMoney);
    EXPECT_EQ(dong.deliveredMoney, fen("52.50"));
    EXPECT_EQ(dong.owedAtEnd, fen("2.50"));
    EXPECT_EQ(m.statements[1].owedAtEnd, fen("20.00"));   // the opening entry
    EXPECT_EQ(m.statements[2].owedAtEnd, fen("-100.00"));  // 预存, nothing else in May
    EXPECT_FALSE(m.statements[3].hasMoney);                // quantities only, as its own statement
    EXPECT_EQ(m.statements[3].monthTotal, 3);
    // Each the same as the customer's own statement window shows.
    for (const Statement& s : m.statements) {
        const Statement alone = loadStatement(rt, s.customer, s.yearMonth);
        EXPECT_EQ(statementView(s).rows, statementView(alone).rows) << decodeGbk(s.customer);
    }
}

TEST_F(MonthStatementsTest, PagesCarryTheBusinessTheRowsAndPageNumbersPerCustomer) {
    aMonth();
    {
        StagedFiles files = rt.stageFiles();
        stageBusiness(files, dir.path(), gbk("城东送水站"), gbk("0571-8888 6666"));
        ASSERT_EQ(files.commit(), std::nullopt);
    }
    // A month long enough for two pages: a delivery every day.
    for (int day = 1; day <= 31; ++day) deliverOn("2024年5月", std::to_string(day) + "日", "南山食堂", "2");
    const MonthStatements m = may();
    ASSERT_EQ(m.statements.size(), 4u);
    for (const Statement& s : m.statements) {
        const std::vector<PageLayout> pages = statementPages(s, m.businessName, m.businessPhone);
        const std::vector<std::string> texts = pageTexts(pages);
        const bool long_ = s.customer == gbk("南山食堂");
        ASSERT_EQ(pages.size(), long_ ? 2u : 1u) << decodeGbk(s.customer);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p].paper, Paper::A4Portrait);
            EXPECT_TRUE(texts[p].starts_with("城东送水站|电话：0571-8888 6666|对账单|客户：" + decodeGbk(s.customer)))
                << texts[p];
            EXPECT_TRUE(texts[p].ends_with("第" + std::to_string(p + 1) + "页/共" + std::to_string(pages.size()) + "页|"));
            for (const PageItem& item : pages[p].items) {  // within the sheet's margins
                EXPECT_GE(item.x, 14.9);
                EXPECT_LE(item.x + item.width, 195.1);
                EXPECT_LE(item.y + item.height, 297 - 14.9);
            }
        }
        // Every row of the statement, once, in order, across its pages.
        std::string all;
        for (const std::string& t : texts) all += t;
        std::size_t at = 0;
        for (const auto& row : statementView(s).rows) {
            for (const std::string& cell : row) {
                if (cell.empty()) continue;
                at = all.find(cell + "|", at);
                ASSERT_NE(at, std::string::npos) << cell;
            }
        }
    }
    const std::string dong = pageTexts(statementPages(m.statements[0], m.businessName, m.businessPhone))[0];
    EXPECT_NE(dong.find("|月末结欠|"), std::string::npos) << dong;
    EXPECT_NE(dong.find("|2.50|"), std::string::npos) << dong;
    EXPECT_EQ(customerPdfPath(dir.path(), m.statements[0]), dir / pathFromUtf8("东街饭店-2024年5月.pdf"));
}

// A customer's name read from the files (a payment file edited by hand) is
// never taken for a path: a name the customer box would refuse gets no PDF
// of its own, and is told, while its statement stays in the print and the
// one PDF.
TEST_F(MonthStatementsTest, ANameThatCannotBeAFileGetsNoPdfOfItsOwnAndIsTold) {
    deliverOn("2024年5月", "5日", "东街饭店", "10");
    const std::vector<std::string> hostile = {
        "../逃逸", "/etc/passwd", "a/b", "a\tb", "a\"b", "a*b", "a?b", "a:b", "a\\b",
        std::string("a\0b", 3), "a\rb", "a\nb", ".隐", std::string(240, 'x')};
    for (const std::string& name : hostile) pay(name, "2024年5月9日", "10.00");
    const std::size_t total = 1 + hostile.size();
    ASSERT_EQ(may().statements.size(), total) << "each read back from the payment file";

    TempDir out;
    const fs::path folder = out / "chosen";
    fs::create_directories(folder);
    host.foldersToChoose = {folder};
    inWindow(w::按钮3);
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_EQ(host.documents[0].path, folder / pathFromUtf8("东街饭店-2024年5月.pdf"));
    EXPECT_EQ(result, "已保存 1 个PDF文件，1 页：" + folder.string() + "。");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "提示");
    // In the customer list's order; a control character shown as a box.
    EXPECT_TRUE(host.messages[0].text.starts_with("“../逃逸”、“.隐”、“/etc/passwd”、“a□b”、“a□b”、“a□b”、“a□b”、“a\"b”"))
        << host.messages[0].text;
    EXPECT_NE(host.messages[0].text.find("等 " + std::to_string(hostile.size()) + " 户的名字不能作为文件名"),
              std::string::npos)
        << host.messages[0].text;

    // The same for a picture each.
    host.messages.clear();
    host.foldersToChoose = {folder};
    inWindow(w::按钮5);
    ASSERT_EQ(host.pictures.size(), 1u);
    EXPECT_EQ(host.pictures[0].path, folder / pathFromUtf8("东街饭店-2024年5月.png"));
    EXPECT_EQ(result, "已保存 1 张图片：" + folder.string() + "。");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("户的名字不能作为文件名，没有单独保存PNG"), std::string::npos)
        << host.messages[0].text;

    // Every statement is in the one PDF and in the print.
    host.documents.clear();
    host.messages.clear();
    host.filesToSave = {out / "all.pdf"};
    inWindow(w::按钮2);
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_EQ(host.documents[0].pages.size(), total);
    inWindow(w::按钮1);
    ASSERT_EQ(host.documents.size(), 2u);
    EXPECT_EQ(host.documents[1].pages.size(), total);
    EXPECT_TRUE(host.messages.empty());
}

// A name booked under fits every file name made from it: the longest, the
// statement's, with the longest month, takes 255 bytes of UTF-8 at most,
// and a name a byte longer is refused.
TEST_F(MonthStatementsTest, ANameThatCanBeBookedFitsEveryFileNameMadeOfIt) {
    std::size_t longest = 0;
    while (!customerNameProblem(Text(longest + 1, 'x'), CustomerUse::Booking)) ++longest;
    Statement s;
    s.customer = Text(longest, 'x');
    s.yearMonth = gbk("2024年12月");
    for (const char* suffix : {"csv", "pdf"}) {
        EXPECT_LE(statementFileName(s, suffix).size(), 255u) << suffix;
    }
    EXPECT_EQ(statementFileName(s, "csv").size(), 255u) << "no room wasted";
    ASSERT_TRUE(customerPdfPath(dir.path(), s));
    EXPECT_LE(customerPdfPath(dir.path(), s)->filename().u8string().size(), 255u);
    EXPECT_EQ(customerNameProblem(Text(longest + 1, 'x'), CustomerUse::Booking), "太长，不能作为文件名"_gbk);

}

TEST_F(MonthStatementsTest, PrintingSendsOneJobOfEveryCustomersPages) {
    aMonth();
    inWindow(w::按钮1);
    EXPECT_EQ(shownMonth, "2024年5月");
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_EQ(host.documents[0].title, "对账单-2024年5月");
    EXPECT_TRUE(host.documents[0].path.empty());
    const std::vector<std::string> texts = pageTexts(host.documents[0].pages);
    ASSERT_EQ(texts.size(), 4u);
    const char* order[] = {"东街饭店", "老王酒馆", "南山食堂", "西湖酒家"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(texts[i].find(std::string("客户：") + order[i] + "|"), std::string::npos) << texts[i];
    }
    EXPECT_EQ(result, "已打印 4 户，4 页。");
    EXPECT_EQ(bar, "4/4");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(MonthStatementsTest, OnePdfOrOnePdfPerCustomerIntoTheFolderChosen) {
    aMonth();
    TempDir out;
    host.filesToSave = {out / pathFromUtf8("五月.pdf")};
    inWindow(w::按钮2);
    EXPECT_EQ(host.offeredNames, (std::vector<std::string>{"对账单-2024年5月.pdf"}));
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_EQ(host.documents[0].path, out / pathFromUtf8("五月.pdf"));
    EXPECT_EQ(host.documents[0].pages.size(), 4u);
    EXPECT_EQ(result, "已保存 4 户，4 页：五月.pdf。");

    host.documents.clear();
    host.foldersToChoose = {out.path()};
    inWindow(w::按钮3);
    std::vector<fs::path> paths;
    for (const auto& d : host.documents) paths.push_back(d.path);
    EXPECT_EQ(paths, (std::vector<fs::path>{out / pathFromUtf8("东街饭店-2024年5月.pdf"),
                                            out / pathFromUtf8("老王酒馆-2024年5月.pdf"),
                                            out / pathFromUtf8("南山食堂-2024年5月.pdf"),
                                            out / pathFromUtf8("西湖酒家-2024年5月.pdf")}));
    EXPECT_EQ(host.documents[1].title, "对账单-老王酒馆-2024年5月");
    EXPECT_EQ(result, "已保存 4 个PDF文件，4 页：" + out.path().string() + "。");
    EXPECT_EQ(bar, "4/4");
}

// The month box takes a month of the calendar: any other text is refused
// as the other month boxes refuse it, titled 错误, with nothing made.
TEST_F(MonthStatementsTest, ATextThatIsNoMonthIsRefused) {
    aMonth();
    for (const char* text : {"名]字", "2024年13月1日", "2024年13月", "五月", ".2024年5月"}) {
        SCOPED_TRACE(text);
        host.messages.clear();
        host.whileModal = [&](MemoryHost& h) {
            h.type(w::编辑框1, text);
            h.click(w::按钮1);
            h.click(w::按钮4);
        };
        host.click(main_window::按钮14);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].title, "错误");
        EXPECT_TRUE(host.messages[0].text.starts_with("年月")) << host.messages[0].text;
        EXPECT_TRUE(host.documents.empty());
    }
    EXPECT_EQ(host.messages[0].text, "年月不能以“.”开头。");
    host.messages.clear();
    host.whileModal = [&](MemoryHost& h) {
        h.type(w::编辑框1, "2024年13月");
        h.click(w::按钮1);
        h.click(w::按钮4);
    };
    host.click(main_window::按钮14);
    EXPECT_EQ(host.messages, (std::vector<MemoryHost::Message>{
                                 {"年月不是日历上的月份，请写成 2024年5月 这样。", 0, "错误"}}));
}

TEST_F(MonthStatementsTest, AMonthAtFaultACancelledDialogAFailedSaveAndAnEmptyMonth) {
    aMonth();
    // The month box at fault: told, nothing made.
    host.whileModal = [&](MemoryHost& h) {
        h.type(w::编辑框1, "");
        h.click(w::按钮1);
        h.type(w::编辑框1, "2024年6月");
        h.click(w::按钮1);
        h.click(w::按钮4);
    };
    host.click(main_window::按钮14);
    // June: the balances at May's end carry on, so June has statements
    // too; 2019 has none.
    EXPECT_EQ(host.messages.at(0), (MemoryHost::Message{"请先填写年月。", 0, "错误"}));
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_EQ(host.documents[0].pages.size(), 3u);  // 东街饭店 and 老王酒馆 owe, 南山食堂 holds
    host.documents.clear();
    host.messages.clear();
    host.whileModal = [&](MemoryHost& h) {
        h.type(w::编辑框1, "2019年1月");
        h.click(w::按钮1);
        h.click(w::按钮4);
    };
    host.click(main_window::按钮14);
    EXPECT_EQ(host.messages, (std::vector<MemoryHost::Message>{
                                 {"2019年1月没有要对账的客户：没有送货、收款，也没有欠款或预存余额。", 0, "提示"}}));
    EXPECT_TRUE(host.documents.empty());

    // Dialogs cancelled: nothing made, the line says so and the bar, full
    // from the laying out, is empty again.
    host.messages.clear();
    host.cancelPrinting = true;
    for (ControlId button : {w::按钮1, w::按钮2, w::按钮3}) {
        inWindow(button);
        EXPECT_EQ(result, button == w::按钮1 ? "没有打印。" : "没有保存。");
        EXPECT_EQ(bar, "0/0") << button.name;
    }
    EXPECT_GT(host.progress["进度条1"].updates, 3) << "the pages were laid out, the bar going";
    EXPECT_TRUE(host.documents.empty());
    host.filesToSave = {dir / "x.pdf"};
    host.pdfFails = true;
    inWindow(w::按钮2);
    EXPECT_EQ(result, "没有保存。");
    EXPECT_EQ(bar, "0/0");
    host.messages.clear();

    // A PDF that cannot be written stops the rest, and the line tells how
    // far it came; the host told why.
    TempDir out;
    host.foldersToChoose = {out.path()};
    inWindow(w::按钮3);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(result.starts_with("已保存 0 个PDF文件，0 页（共 4 户，4 页，其余没有保存）")) << result;
    EXPECT_EQ(bar, "0/4");
}

// Windows without a PDF printer: both PDF buttons greyed out from the
// start, the reason beside them, and no dialog that would lead nowhere.
// Printing stays; the bar is empty until work starts.
TEST_F(MonthStatementsTest, WithoutAPdfPrinterThePdfButtonsAreGreyedOutAndSayWhy) {
    aMonth();
    for (const bool pdf : {true, false}) {
        host.savesPdfFiles = pdf;
        host.filesToSave = {dir / "x.pdf"};
        host.foldersToChoose = {dir.path()};
        setDate("2024年5月", "31日");
        host.whileModal = [&](MemoryHost& h) {
            EXPECT_EQ(h.text(w::进度条1), "0/0");
            EXPECT_EQ(h.control(w::按钮1).enabled, true);
            EXPECT_EQ(h.control(w::按钮2).enabled, pdf);
            EXPECT_EQ(h.control(w::按钮3).enabled, pdf);
            EXPECT_EQ(h.text(w::标签3), pdf ? "" : "本机没有PDF打印机，不能保存为PDF。");
            h.click(w::按钮2);
            h.click(w::按钮3);
            h.click(w::按钮4);
        };
        host.click(main_window::按钮14);
        EXPECT_EQ(host.documents.size(), pdf ? 5u : 0u);
        EXPECT_EQ(host.filesToSave.empty(), pdf) << "the save dialog came only where it leads somewhere";
        EXPECT_EQ(host.foldersToChoose.empty(), pdf);
        host.documents.clear();
    }
}

}  // namespace
}  // namespace songhuo
