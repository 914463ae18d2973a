// The statement with money and the receivables as their windows, print-outs
// and CSV files show them: the rows to the fen, the files byte for byte.
#include <gtest/gtest.h>

#include "accounts/account_book.h"
#include "accounts/operations.h"
#include "accounts/receivables_view.h"
#include "accounts/accounts_test.h"
#include "accounts/kept_accounts.h"
#include "month_end/month_statements.h"
#include "statement/operations.h"
#include "statement/statement_view.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

class AccountReportsTest : public AccountsFolderTest {
protected:
    void deliverOn(const std::string& day, const std::string& customer, const std::string& quantity,
                   const std::string& yearMonth = "2024年5月") {
        setDate(yearMonth, day);
        deliver(customer, quantity);
    }
    // As the statement window reads it.
    Statement statement(const std::string& customer, const std::string& yearMonth = "2024年5月") {
        return loadStatement(rt, gbk(customer), gbk(yearMonth));
    }
    Receivables receivables(const std::string& on) { return loadReceivables(rt, date(on)); }

    // A month of 东街饭店 with everything the statement shows of money: a
    // balance brought forward from April (an opening entry and a payment), a
    // day before the first price, a price change in the middle of the month,
    // a return, payments in three ways with a correction, an opening entry
    // dated in the month, and remarks (one of them a formula, which follows
    // the way in its cell).
    void aMonthWithMoney() {
        pay("东街饭店", "2024年4月20日", "100.00", "期初欠款", "开始记账前的欠款");
        pay("东街饭店", "2024年4月25日", "20.00", "微信");
        deliverOn("2日", "东街饭店", "4");
        deliverOn("3日", "东街饭店", "10");
        deliverOn("3日", "东街饭店", "05");
        deliverOn("16日", "东街饭店", "1000");
        deliverOn("31日", "东街饭店", "-1");
        price("东街饭店", "2024年5月3日", "3.50");
        price("东街饭店", "2024年5月16日", "4.05");
        pay("东街饭店", "2024年5月10日", "50.00", "现金");
        pay("东街饭店", "2024年5月11日", "-10.00", "微信", "更正：5月10日多记");
        pay("东街饭店", "2024年5月20日", "5.00", "期初欠款", "补记");
        pay("东街饭店", "2024年5月25日", "4000.00", "转账", "=1+1");
    }
};

// The rows as text, one string per row, cells joined by "|".
std::vector<std::string> joined(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::string> lines;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) line += (i > 0 ? "|" : "") + row[i];
        lines.push_back(line);
    }
    return lines;
}

TEST_F(AccountReportsTest, TheStatementWithMoneyShowsPricesAmountsPaymentsAndTheBalanceToTheFen) {
    aMonthWithMoney();
    const Statement s = statement("东街饭店");
    ASSERT_TRUE(s.hasMoney);
    const StatementView view = statementView(s);
    EXPECT_EQ(view.columns, (std::vector<std::string>{"日期", "录入时间", "数量", "单价", "金额", "日合计", "日金额", "收款"}));
    EXPECT_EQ(view.rightAligned, (std::vector<bool>{false, false, true, true, true, true, true, true}));
    EXPECT_EQ(joined(view.rows), (std::vector<std::string>{
                                     // No price holds on the 2nd: it says so, and has no amount.
                                     "2024年5月2日|2024-03-05 09:30:00|4|未定价||4|未定价|",
                                     "2024年5月3日|2024-03-05 09:30:00|10|3.50|35.00|||",
                                     "2024年5月3日|2024-03-05 09:30:00|05|3.50|17.50|15|52.50|",
                                     "2024年5月16日|2024-03-05 09:30:00|1000|4.05|4,050.00|1000|4,050.00|",
                                     "2024年5月31日|2024-03-05 09:30:00|-1|4.05|-4.05|-1|-4.05|",
                                     "本月合计|||||1018|4,098.45|",
                                     "累计总数|||||1018||",
                                     "2024年5月10日|现金||||||50.00",
                                     "2024年5月11日|微信：更正：5月10日多记||||||-10.00",
                                     "2024年5月20日|期初欠款：补记|||||5.00|",
                                     "2024年5月25日|转账：=1+1||||||4,000.00",
                                     "上月结欠||||||80.00|",
                                     "本月送货金额||||||4,098.45|",
                                     "本月期初欠款||||||5.00|",
                                     "本月应收||||||4,103.45|",
                                     "本月已收||||||4,040.00|",
                                     "月末结欠||||||143.45|",
                                 }));
    EXPECT_EQ(view.note, "本月有1笔送货未定价，未计入金额。");
    EXPECT_EQ(view.noteLines, 1u);
    EXPECT_EQ(view.headingLines.back(), view.note);
    // The CSV carries the same, the remark written as text, not a formula.
    EXPECT_EQ(statementCsv(s), readBytes(fixture("statement/with-money.csv")));
}

TEST_F(AccountReportsTest, ACustomerTheAccountsKnowNothingOfKeepsTheStatementOfQuantities) {
    deliver("东街饭店", "10");
    deliver("东街饭店", "05");
    // Another customer's price and payment do not make this one's money.
    price("西湖酒家", "2024年5月1日", "3.50");
    pay("西湖酒家", "2024年5月7日", "1.00", "现金");
    const Statement plain = statement("东街饭店");
    EXPECT_FALSE(plain.hasMoney);
    EXPECT_EQ(statementCsv(plain), readBytes(fixture("statement/worked-example.csv")));
    EXPECT_EQ(statementView(plain).columns.size(), 4u);

    // A default price gives every customer money; a month typed by hand
    // has no date to price it by and stays in quantities.
    price("", "2024年5月1日", "3.50");
    EXPECT_TRUE(statement("东街饭店").hasMoney);
    EXPECT_EQ(statementView(statement("东街饭店")).rows.back(),
              (std::vector<std::string>{"月末结欠", "", "", "", "", "", "52.50", ""}));
    EXPECT_FALSE(statement("东街饭店", "五月").hasMoney);
}

// A customer that paid ahead: the balance in its favour at either end of
// the month reads as such, and a debt once deliveries used it up.
TEST_F(AccountReportsTest, TheStatementOfACustomerInCreditNamesItsBalanceAtBothEnds) {
    price("东街饭店", "2024年4月1日", "3.50");
    pay("东街饭店", "2024年4月10日", "100.00", "微信");
    deliverOn("7日", "东街饭店", "10");
    auto closing = [&](const std::string& yearMonth) {
        const std::vector<std::string> rows = joined(statementView(statement("东街饭店", yearMonth)).rows);
        return std::vector<std::string>(rows.end() - 4, rows.end());
    };
    EXPECT_EQ(closing("2024年4月"), (std::vector<std::string>{"上月结欠||||||0.00|", "本月送货金额||||||0.00|",
                                                              "本月已收||||||100.00|", "月末预存余额||||||100.00|"}));
    EXPECT_EQ(closing("2024年5月"), (std::vector<std::string>{"上月预存余额||||||100.00|", "本月送货金额||||||35.00|",
                                                              "本月已收||||||0.00|", "月末预存余额||||||65.00|"}));
    deliverOn("8日", "东街饭店", "30");
    EXPECT_EQ(closing("2024年5月"), (std::vector<std::string>{"上月预存余额||||||100.00|", "本月送货金额||||||140.00|",
                                                              "本月已收||||||0.00|", "月末结欠||||||40.00|"}));
    // The CSV carries the same rows.
    EXPECT_NE(statementCsv(statement("东街饭店", "2024年4月")).find("月末预存余额,,,,,,100.00,\r\n"), std::string::npos);
}

TEST_F(AccountReportsTest, TheReceivablesRowsLargestFirstWithTheTotalAndTheirCsv) {
    aMonthWithMoney();
    // From the 7th: 东街饭店's delivery of the 2nd stays without a price.
    price("", "2024年5月7日", "1.00");
    deliverOn("7日", "西湖酒家", "200");
    deliverOn("8日", "南门超市", "7");
    pay("南门超市", "2024年5月9日", "7.00", "支付宝");
    pay("北站食堂", "2024年3月1日", "12,345.60", "期初欠款");
    // A name a spreadsheet would run as a formula: text in the CSV.
    pay("=1+1", "2024年5月1日", "1.00", "期初欠款");

    const Receivables r = receivables("2024年6月1日");
    const ReportView view = receivablesView(r);
    EXPECT_EQ(view.windowTitle, "应收款 - 2024年6月1日");
    EXPECT_EQ(view.headingLine, "应收款    日期：2024年6月1日");
    EXPECT_EQ(view.columns, (std::vector<std::string>{"客户", "应收金额", "30天内", "31–60天", "61–90天", "90天以上",
                                                      "预存余额", "最后收款日", "距今天数", "未计价送货"}));
    EXPECT_EQ(view.rightAligned, (std::vector<bool>{false, true, true, true, true, true, true, false, true, true}));
    // 东街饭店's payments and its return settle April's opening balance,
    // the 3rd and most of the 16th: what is left is of the 16th and the
    // opening entry of the 20th. 北站食堂's opening balance is 92 days old.
    EXPECT_EQ(joined(view.rows), (std::vector<std::string>{
                                     "北站食堂|12,345.60||||12,345.60||||",
                                     "西湖酒家|200.00|200.00|||||||",
                                     "东街饭店|143.45|143.45|||||2024年5月25日|7|1笔",
                                     "=1+1|1.00||1.00||||||",
                                     "南门超市|0.00||||||2024年5月9日|23|",
                                     "合计|12,690.05|343.45|1.00|0.00|12,345.60|0.00|||1笔",
                                 }));
    EXPECT_EQ(view.note, "有1笔送货未定价，未计入应收金额。");
    EXPECT_EQ(receivablesCsv(r), readBytes(fixture("accounts/应收款-2024年6月1日.csv")));
    EXPECT_EQ(receivablesFileName(r, "csv"), "应收款-2024年6月1日.csv");

    // Before anything: every customer, nothing owed, no note.
    const ReportView early = receivablesView(receivables("2024年1月1日"));
    EXPECT_EQ(early.rows.back(),
              (std::vector<std::string>{"合计", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "", "", ""}));
    EXPECT_EQ(early.note, "");
    EXPECT_EQ(early.headingLines.size(), 2u);
}

TEST_F(AccountReportsTest, TheReceivablesButtonOpensTheWindowAtTodayAndItsDateBoxIsChecked) {
    host.click(m::按钮11);
    EXPECT_EQ(host.receivables, std::vector<std::string>{"2024年3月5日"});
    EXPECT_TRUE(host.messages.empty());

    const struct {
        const char* typed;
        std::variant<Date, std::string> expected;
    } cases[] = {
        {"2024年5月7日", Date{2024, 5, 7}},
        {" 2024年12月31日 ", Date{2024, 12, 31}},
        {"2024年2月29日", Date{2024, 2, 29}},
        {"", "请先填写日期。"},
        {"2023年2月29日", "日期应写成“2024年5月7日”的样子，并且是日历上有的一天。"},
        {"2024-05-07", "日期应写成“2024年5月7日”的样子，并且是日历上有的一天。"},
        {"2024年5月", "日期应写成“2024年5月7日”的样子，并且是日历上有的一天。"},
        {"2024年5月7日😀", "日期应写成“2024年5月7日”的样子，并且是日历上有的一天。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto got = receivablesDate(c.typed);
        if (const Date* d = std::get_if<Date>(&c.expected)) {
            ASSERT_TRUE(std::holds_alternative<Date>(got));
            EXPECT_EQ(std::get<Date>(got), *d);
        } else {
            ASSERT_TRUE(std::holds_alternative<Text>(got));
            EXPECT_EQ(decodeGbk(std::get<Text>(got)), std::get<std::string>(c.expected));
        }
    }
}

// Names a hand edit put into the payment file that would name a ledger
// outside the data folder, or a file of another kind in it: each a
// customer of the receivables and the month's statements, with its
// payment, but no ledger. Beside every file the old reading would have
// taken for its ledger lies one of 100 deliveries at 4.00, which must
// not count.
TEST(NamesFromTheFilesTest, ANameThatLeadsOutOfTheFolderHasNoLedgerButItsPaymentsCount) {
    TempDir outer;
    const fs::path data = outer / "数据";
    fs::create_directories(data);
    const std::string escaped = utf8Of(outer.path() / pathFromUtf8("外面"));
    const std::vector<std::string> names = {"../逃逸", escaped, "a/b", "..\\x", "/etc/passwd", "vip", "2024年5月7日"};
    const std::string ledger =
        "[总明细]\r\n总=100\r\n[月明细]\r\n2024年5月=100\r\n[////////2024年5月////////]\r\n2024年5月7日=100\r\n";
    std::string payments = "\xEF\xBB\xBF日期,录入时间,客户,金额,方式,备注\r\n";
    for (const std::string& name : names) {
        payments += "2024年5月20日,2024-05-20 17:02:11," + name + ",10.00,现金,\r\n";
        // Where data / (name + ".ini") leads, on this system; /etc is left alone.
        const fs::path planted = data / pathFromUtf8(name + ".ini");
        if (name == "/etc/passwd") continue;
        fs::create_directories(planted.parent_path());
        writeBytes(planted, gbk(ledger));
    }
    // Where a "\\" is a separator too, as it is on Windows.
    writeBytes(outer / "x.ini", gbk(ledger));
    fs::create_directories(data / pathFromUtf8("账款/收款流水"));
    writeBytes(data / pathFromUtf8("账款/收款流水/2024年5月.csv"), payments);
    writeBytes(data / pathFromUtf8("账款/单价.ini"), gbk("[默认单价]\r\n2024年1月1日=4.00\r\n"));

    StagedFiles files(data, systemDisk());
    KeptAccounts kept;
    for (const Receivables& r :
         {buildReceivables(files, data, date("2024年6月1日")), buildReceivables(files, data, kept, date("2024年6月1日"))}) {
        std::map<std::string, Fen> owed;
        for (const Receivable& row : r.rows) owed[decodeGbk(row.customer)] = row.owed;
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(owed.contains(name));
            EXPECT_EQ(owed[name], -fen("10.00")) << "in credit by its payment, nothing delivered";
        }
    }
    const MonthStatements month = buildMonthStatements(files, data, kept, gbk("2024年5月"));
    std::map<std::string, const Statement*> statements;
    for (const Statement& s : month.statements) statements[decodeGbk(s.customer)] = &s;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(statements.contains(name));
        EXPECT_EQ(statements[name]->monthTotal, 0);
        EXPECT_TRUE(statements[name]->days.empty());
        EXPECT_EQ(statements[name]->payments.size(), 1u);
        EXPECT_EQ(statements[name]->owedAtEnd, -fen("10.00"));
        EXPECT_EQ(statements[name]->runningTotal, "");
    }
}

}  // namespace
}  // namespace songhuo
