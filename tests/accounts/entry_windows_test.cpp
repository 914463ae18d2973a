// The accounts' entry windows (收款…, 单价…, 回桶/押金…, 水票…) as the operator
// works them: typing into their boxes, Enter from box to box, their buttons;
// and what the customer owes beside the main window's totals after a
// delivery. The files byte for byte.
#include <gtest/gtest.h>

#include <functional>

#include "accounts/delivery_note.h"
#include "accounts/entry_forms.h"
#include "accounts/entry_windows.h"
#include "accounts/kept_accounts.h"
#include "delivery/delivery_test.h"
#include "import/spreadsheet_import.h"
#include "program/customer_list.h"
#include "program/forms.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace p = payment_window;
namespace r = price_window;
namespace c = container_window;
namespace t = ticket_window;

// Key codes as pressKey takes them, for Enter and the down arrow.
constexpr int kEnter = 13, kDown = 40;

// The price file and the ledgers are compared as GBK bytes, while the payment files are UTF-8
// behind a byte order mark. Expected text for the former goes through here; text for the latter
// must not.
std::string gbk(const std::string& utf8) { return encodeGbk(utf8).value(); }

// The month in the name is that of the payment's date, which is May for the day the fixture sets.
// A payment dated in June lands in another file, as a test below checks.
const std::string kPayments = "账款/收款流水/2024年5月.csv";
// The first payment of a month writes this mark and heading once. Later payments append only their
// own line, so the expected file is always one header followed by the lines in the order entered.
const std::string kPaymentHeader = "\xEF\xBB\xBF日期,录入时间,客户,金额,方式,备注\r\n";

class EntryWindowsTest : public DeliveryTest {
protected:
    // Today is the day of the worked example.
    EntryWindowsTest() { host.clock = {2024, 5, 7, 17, 2, 11}; }

    // The operator's work in a modal window opened by its button in the
    // main window; the window is closed afterwards, as the operator does.
    void inWindow(ControlId button, WindowId window, const std::function<void()>& work) {
        // The host runs this hook while the window is open, so it has to be in place before the
        // click. A return or a failed ASSERT inside work leaves only that inner lambda, and the
        // close request still follows.
        host.whileModal = [&](MemoryHost& h) {
            work();
            h.requestClose(window);
        };
        host.click(button);
        // The hook refers to this call's parameters, which are gone after the return, so it must
        // not stay set for a later modal window.
        host.whileModal = nullptr;
    }
    // A payment typed box by box, Enter after each; the last Enter records.
    void typePayment(const std::string& customer, const std::string& amount, const std::string& way = "现金",
                     const std::string& remark = "") {
        // The date box is passed with Enter but not typed into. It keeps the date the window
        // opened with, or one a test typed beforehand to date the payment otherwise.
        host.type(p::编辑框1, customer);
        host.pressKey(p::编辑框1, kEnter);
        host.pressKey(p::编辑框2, kEnter);
        host.type(p::编辑框3, amount);
        host.pressKey(p::编辑框3, kEnter);
        host.type(p::编辑框4, way);
        host.pressKey(p::编辑框4, kEnter);
        host.type(p::编辑框5, remark);
        // This Enter does what the record button does. On success the amount and the remark are
        // emptied and the customer stays; on a refusal or a failed save the boxes keep their
        // texts, and tests rely on both.
        host.pressKey(p::编辑框5, kEnter);
    }
    void payThroughWindow(const std::string& customer, const std::string& amount, const std::string& way = "现金") {
        inWindow(m::按钮9, WindowId::Payment, [&] { typePayment(customer, amount, way); });
    }
    // A save whose commit failed at a step: its one message, titled 错误,
    // says that it failed, and no file changed.
    void expectTheSaveFailedAndNothingChanged(const Files& before) {
        // A failed ASSERT returns from this helper only, not from the test. Callers therefore wrap
        // the call in ASSERT_NO_FATAL_FAILURE, otherwise their loops would run on after the
        // failure.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].title, "错误");
        EXPECT_NE(host.messages[0].text.find("失败"), std::string::npos) << host.messages[0].text;
        EXPECT_EQ(folder(), before);
    }
    // An empty customer sets the default price, which holds for customers without a price of their
    // own.
    void priceThroughWindow(const std::string& customer, const std::string& from, const std::string& price) {
        inWindow(m::按钮10, WindowId::Price, [&] {
            host.type(r::编辑框1, customer);
            host.pressKey(r::编辑框1, kEnter);
            host.type(r::编辑框2, from);
            host.pressKey(r::编辑框2, kEnter);
            host.type(r::编辑框3, price);
            host.pressKey(r::编辑框3, kEnter);
        });
    }
    // The amount is passed as the file holds it, with two decimals and no grouping: typed 50
    // becomes 50.00. Date and time are the fixture's fixed clock, so the line fits only payments
    // left at today's date.
    std::string paymentLine(const std::string& customer, const std::string& amount, const std::string& way,
                            const std::string& remark = "") {
        return "2024年5月7日,2024-05-07 17:02:11," + customer + "," + amount + "," + way + "," + remark + "\r\n";
    }
};

TEST_F(EntryWindowsTest, TheWorkedExampleOwesFiftyTwoFiftyAfterTheDeliveriesThenTwoFiftyAfterPayingFifty) {
    priceThroughWindow("东街饭店", "2024年5月1日", "3.50");
    // Ten at 3.50 make 35.00. The quantity 05 below reads as 5, and the label then shows the sum
    // over both deliveries, 15 x 3.50 = 52.50, not the second one's 17.50.
    deliver("东街饭店", "10");
    EXPECT_EQ(shown(m::标签21), "应收：35.00");
    deliver("东街饭店", "05");
    EXPECT_EQ(shown(m::标签21), "应收：52.50");

    inWindow(m::按钮9, WindowId::Payment, [&] {
        EXPECT_EQ(shown(p::编辑框2), "2024年5月7日");
        EXPECT_EQ(shown(p::编辑框4), "现金");
        EXPECT_EQ(host.focus(), p::编辑框1);
        // 52.50 less 50.00 leaves the 2.50 in the line. The boxes are then ready for another
        // entry, with the focus back in the customer box.
        typePayment("东街饭店", "50.00");
        EXPECT_EQ(shown(p::编辑框6), "已记录：东街饭店 现金 50.00。应收：2.50");
        EXPECT_EQ(shown(p::编辑框3), "");
        EXPECT_EQ(shown(p::编辑框5), "");
        EXPECT_EQ(shown(p::编辑框1), "东街饭店");
        EXPECT_EQ(host.focus(), p::编辑框1);
    });
    EXPECT_TRUE(host.messages.empty());
    const Files files = folder();
    EXPECT_EQ(files.at("账款/单价.ini"), gbk("[2024年5月1日]\r\n东街饭店=3.50\r\n"));
    EXPECT_EQ(files.at(kPayments), kPaymentHeader + paymentLine("东街饭店", "50.00", "现金"));
    // The payment went to its own file; the ledger holds the two deliveries alone.
    EXPECT_EQ(files.at("东街饭店.ini"), gbk(kExampleLedger));

    // The payment still counts at the next delivery: 2.50 + 3.50 = 6.00.
    deliver("东街饭店", "1");
    EXPECT_EQ(shown(m::标签21), "应收：6.00");
}

// 查询 of a ledger shows what that customer owes today beside the totals,
// never the figure of the delivery before, which was another customer's.
TEST_F(EntryWindowsTest, AQueryShowsWhatTheCustomerWhoseLedgerShowsOwes) {
    // Yields the label's text as it stands right after the query, so that each expectation below
    // judges one query.
    const auto query = [&](const std::string& customer) {
        host.type(m::编辑框1, customer);
        host.click(m::按钮5);
        return shown(m::标签21);
    };
    // Delivered while no price is set, and the price that follows is for the other customer only,
    // so nothing can be reckoned for this one.
    deliver("西湖酒家", "3");
    priceThroughWindow("东街饭店", "2024年5月1日", "3.50");
    deliver("东街饭店", "10");
    ASSERT_EQ(shown(m::标签21), "应收：35.00");
    // The label showed 35.00 just before, so an empty text here means that the query cleared it.
    EXPECT_EQ(query("西湖酒家"), "") << "a customer without accounts";
    EXPECT_EQ(query("东街饭店"), "应收：35.00");
    EXPECT_EQ(host.control(m::标签21).textColor, kRed);
    // 35.00 owed less 50.00 paid is 15.00 in the customer's favour. The label then changes its
    // words and turns from red to black, and the figure itself carries no minus sign.
    payThroughWindow("东街饭店", "50.00");
    EXPECT_EQ(query("东街饭店"), "预存余额：15.00");
    EXPECT_EQ(host.control(m::标签21).textColor, kBlack);
    EXPECT_TRUE(host.messages.empty());
    // The balance of the query before was still showing, so this one has to clear it although it
    // reads no ledger.
    EXPECT_EQ(query(""), "") << "a refused query";
    EXPECT_EQ(query("东街/饭店"), "");
}

// Every amount a window shows or a page prints groups its thousands alike:
// the price window's line and list, the owed label, the payment line and
// its refusal, the delivery note and the import's preview.
TEST_F(EntryWindowsTest, EveryAmountShownGroupsItsThousands) {
    inWindow(m::按钮10, WindowId::Price, [&] {
        host.type(r::编辑框1, "东街饭店");
        host.type(r::编辑框2, "2024年5月1日");
        // Typed with one decimal and no grouping; the window completes it to 1,234.50 when it
        // shows it.
        host.type(r::编辑框3, "1234.5");
        host.pressKey(r::编辑框3, kEnter);
        EXPECT_EQ(shown(r::编辑框7), "已保存：东街饭店的单价自2024年5月1日起为 1,234.50。");
        host.type(r::编辑框1, "东街饭店");
        EXPECT_NE(shown(r::编辑框4).find("2024年5月1日起 1,234.50"), std::string::npos) << shown(r::编辑框4);
    });
    // 100 x 1,234.50 = 123,450.00, large enough to need a separator in each place that shows it.
    deliver("东街饭店", "100");
    EXPECT_EQ(shown(m::标签21), "应收：123,450.00");

    host.click(m::按钮12);
    ASSERT_EQ(host.deliveryNotes.size(), 1u);
    std::string note;
    // A line break after each item lets the search below tell a whole item from a part of one: an
    // amount between two breaks must be the entire text of its item.
    for (const PageItem& i : host.deliveryNotes[0].papers[0].items) note += i.text + "\n";
    for (const char* amount : {"\n1,234.50\n", "\n123,450.00\n", "本次送货后欠款合计：123,450.00 元"}) {
        EXPECT_NE(note.find(amount), std::string::npos) << amount << " in\n" << note;
    }

    inWindow(m::按钮9, WindowId::Payment, [&] {
        // 123,450.00 less 2,000.00 leaves 121,450.00.
        typePayment("东街饭店", "2000");
        EXPECT_EQ(shown(p::编辑框6), "已记录：东街饭店 现金 2,000.00。应收：121,450.00");
        typePayment("北街面馆", "5000", "期初欠款");
        // Refused because an opening balance already stands. It is entered to bring up the message
        // that quotes the 5,000.00, and it leaves no line in the file checked below.
        typePayment("北街面馆", "1", "期初欠款");
    });
    EXPECT_EQ(host.messages, std::vector{error("北街面馆已有期初欠款 5,000.00；更正请输入负数金额。")});
    // The files keep their format.
    EXPECT_EQ(folder().at(kPayments), kPaymentHeader + paymentLine("东街饭店", "2000.00", "现金") +
                                          paymentLine("北街面馆", "5000.00", "期初欠款"));
    EXPECT_EQ(folder().at("账款/单价.ini"), gbk("[2024年5月1日]\r\n东街饭店=1234.50\r\n"));

    KeptAccounts kept{std::chrono::nanoseconds(0)};
    StagedFiles files = rt.stageFiles();
    // The preview gets today's date as an argument. It answers with 1 May for the price, the first
    // day of that month, while the opening balance is named without a date.
    const ImportPreview preview =
        previewImport(files, dir.path(), kept, "客户,期初欠款,单价\r\n西湖酒家,12345.6,1000\r\n", {2024, 5, 7});
    ASSERT_EQ(preview.rows.size(), 1u);
    EXPECT_EQ(preview.rows[0].doing, "西湖酒家：期初欠款 12,345.60；单价 1,000.00 自 2024年5月1日");
}

TEST_F(EntryWindowsTest, TheOwedLabelShowsOnlyForAPricedDeliveryJustRecorded) {
    deliver("东街饭店", "10");
    EXPECT_EQ(shown(m::标签21), "") << "no price on the booked date";
    // The clock stands at 7 May, one day short of this price's start, so a delivery booked today
    // is still without a price.
    priceThroughWindow("东街饭店", "2024年5月8日", "3.50");
    deliver("东街饭店", "1");
    EXPECT_EQ(shown(m::标签21), "") << "the price holds from the next day only";
    // The customer's own price has not begun, so the default applies, and it reaches back over the
    // deliveries already booked: 10 + 1 + 1 = 12, at 2.00 each 24.00.
    priceThroughWindow("", "2024年5月1日", "2.00");
    deliver("东街饭店", "1");
    EXPECT_EQ(shown(m::标签21), "应收：24.00") << "the default price, on all twelve";
    deliver("东街饭店", "");
    EXPECT_EQ(shown(m::标签21), "") << "a refused delivery";
    // Puts a figure back into the label after the refusal emptied it. Without this delivery, the
    // empty label after the failed save would prove nothing.
    deliver("东街饭店", "1");
    // The count starts again from zero so that failAt means the first disk call of the next
    // delivery, not of the whole test.
    disk.calls = 0;
    disk.failAt = 1;
    deliver("东街饭店", "1");
    EXPECT_EQ(shown(m::标签21), "") << "a failed save";
}

// A refusal in 收款…, as a refused move below; one that read the files (a
// new customer's payment, a second opening balance) as well.
struct RefusedPayment {
    // The texts of the five boxes in their order, then the one message expected, word for word,
    // and the box that must have the focus afterwards.
    std::string customer, date, amount, way, remark;
    std::string message;
    ControlId box;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace. A
// failing case is then printed by its message instead of as raw bytes.
void PrintTo(const RefusedPayment& c, std::ostream* os) { *os << c.message; }

class RefusedPaymentTest : public EntryWindowsTest, public ::testing::WithParamInterface<RefusedPayment> {};

// Several rows use 期初欠款 because a new customer may start with nothing else, which leaves the name
// as the only fault. The amount 100000000.00 is the first one refused, since the limit itself is
// excluded. For the long name, the statement's file name takes 10 + 229 + 17 = 256 bytes in UTF-8,
// one more than the 255 that many file systems allow.
const RefusedPayment kRefusedPayments[] = {
    {"", "2024年5月7日", "50", "现金", "", "客户不能为空。", p::编辑框1},
    {"西街饭店", "2024年5月7日", "50", "现金", "",
     "客户“西街饭店”还没有送货、单价或收款记录；新客户只能先录入期初欠款。", p::编辑框1},
    {"sub/东街饭店", "2024年5月7日", "50", "现金", "", "客户不能含有“/”或“\\”。", p::编辑框1},
    {"东街=饭店", "2024年5月7日", "50", "现金", "", "客户不能含有“=”。", p::编辑框1},
    {".东街", "2024年5月7日", "50", "期初欠款", "", "客户不能以“.”开头。", p::编辑框1},
    // Its statement's file name, 对账单-<客户>-2024年12月.csv, would be too long.
    {std::string(229, 'x'), "2024年5月7日", "50", "期初欠款", "", "客户太长，不能作为文件名。", p::编辑框1},
    {"@东街饭店", "2024年5月7日", "50", "期初欠款", "", "客户不能以“@”开头（电子表格会把它当作公式）。", p::编辑框1},
    {"东街饭店𠮷", "2024年5月7日", "50", "现金", "", "客户含有不能保存的字符（如生僻字或表情符号）。", p::编辑框1},
    {"东街饭店", "2024年2月30日", "50", "现金", "", "日期不是日历上的日期，请写成 2024年5月7日 这样。", p::编辑框2},
    {"东街饭店", "5月7日", "50", "现金", "", "日期不是日历上的日期，请写成 2024年5月7日 这样。", p::编辑框2},
    {"东街饭店", "2024年5月7日", "", "现金", "",
     "金额须是元，最多两位小数，且小于 100,000,000.00，例如 50.00。", p::编辑框3},
    {"东街饭店", "2024年5月7日", "50.005", "现金", "",
     "金额须是元，最多两位小数，且小于 100,000,000.00，例如 50.00。", p::编辑框3},
    {"东街饭店", "2024年5月7日", "100000000.00", "现金", "",
     "金额须是元，最多两位小数，且小于 100,000,000.00，例如 50.00。", p::编辑框3},
    {"东街饭店", "2024年5月7日", "1e3", "现金", "",
     "金额须是元，最多两位小数，且小于 100,000,000.00，例如 50.00。", p::编辑框3},
    {"东街饭店", "2024年5月7日", "0.00", "现金", "", "金额不能为 0。", p::编辑框3},
    {"东街饭店", "2024年5月7日", "50", "银行", "",
     "方式只能是 现金、微信、支付宝、转账、其他 或 期初欠款。", p::编辑框4},
    {"东街饭店", "2024年5月7日", "50", "", "", "方式只能是 现金、微信、支付宝、转账、其他 或 期初欠款。",
     p::编辑框4},
    {"东街饭店", "2024年5月7日", "50", "现金", "第一行\r\n第二行", "备注不能含有换行或控制字符。", p::编辑框5},
    {"东街饭店", "2024年5月7日", "50", "现金", "=1+1", "备注不能以“=”开头（电子表格会把它当作公式）。",
     p::编辑框5},
    {"东街饭店", "2024年5月7日", "50", "现金", "😀", "备注含有不能保存的字符（如生僻字或表情符号）。", p::编辑框5},
};

TEST_P(RefusedPaymentTest, NamesTheBoxPutsTheFocusThereAndWritesNothing) {
    const RefusedPayment& c = GetParam();
    // Makes 东街饭店 a customer with records. Otherwise its rows would be refused as a new customer's
    // payment before their own fault could show.
    deliver("东街饭店", "10");
    const Files before = folder();
    inWindow(m::按钮9, WindowId::Payment, [&] {
        // Every box is typed into, the empty texts included, so that the date and the way the
        // window filled in are replaced and a row with an empty way really tests an empty box.
        for (const auto& [box, text] : {std::pair{p::编辑框1, c.customer}, std::pair{p::编辑框2, c.date},
                                        std::pair{p::编辑框3, c.amount}, std::pair{p::编辑框4, c.way},
                                        std::pair{p::编辑框5, c.remark}}) {
            host.type(box, text);
        }
        // The check has to run while the message is up. After the click has returned, a lock held
        // during the wait could already be released and would go unnoticed.
        host.onMessage = [&](const MemoryHost::Message&) { EXPECT_TRUE(folderIsFree(dir.path())) << "under the lock"; };
        host.click(p::按钮1);
        host.onMessage = nullptr;
        EXPECT_EQ(host.focus(), c.box);
        EXPECT_EQ(shown(p::编辑框3), c.amount) << "the boxes keep their texts";
    });
    // The whole list is compared, so a second message after the first would fail the test as well.
    EXPECT_EQ(host.messages, std::vector{error(c.message)});
    EXPECT_EQ(folder(), before);
}

INSTANTIATE_TEST_SUITE_P(Boxes, RefusedPaymentTest, ::testing::ValuesIn(kRefusedPayments));

TEST_F(EntryWindowsTest, AnOpeningBalanceStartsANewCustomerAndIsEnteredOnceCorrectionsWithAMinusSign) {
    inWindow(m::按钮9, WindowId::Payment, [&] {
        typePayment("北街面馆", "100.00", "期初欠款", "2023年底的账");
        EXPECT_EQ(shown(p::编辑框6), "已记录：北街面馆 期初欠款 100.00。应收：100.00");
        // Refused because 100.00 stands. The entry of -100 below brings the opening balance to
        // zero, after which the same 80 is accepted.
        typePayment("北街面馆", "80", "期初欠款");
        EXPECT_EQ(host.focus(), p::编辑框3);
        EXPECT_EQ(shown(p::编辑框3), "80") << "the refused amount stays to correct";
        typePayment("北街面馆", "-100", "期初欠款", "更正");
        EXPECT_EQ(shown(p::编辑框6), "已记录：北街面馆 期初欠款 -100.00。应收：0.00");
        typePayment("北街面馆", "80", "期初欠款");
        // 100 - 100 + 80 - 30 = 50.00; the refused 80 does not count.
        typePayment("北街面馆", "30", "微信");
        EXPECT_EQ(shown(p::编辑框6), "已记录：北街面馆 微信 30.00。应收：50.00");
    });
    EXPECT_EQ(host.messages, std::vector{error("北街面馆已有期初欠款 100.00；更正请输入负数金额。")});
    // Four lines for five entries. The correction is a line of its own and the mistaken 100.00
    // stays: entries are appended, not rewritten.
    EXPECT_EQ(folder().at(kPayments),
              kPaymentHeader + paymentLine("北街面馆", "100.00", "期初欠款", "2023年底的账") +
                  paymentLine("北街面馆", "-100.00", "期初欠款", "更正") + paymentLine("北街面馆", "80.00", "期初欠款") +
                  paymentLine("北街面馆", "30.00", "微信"));
}

// Each entry in turn, and the words of the line after it: a balance in the
// customer's favour reads as one, and a debt once an entry used it up.
TEST_F(EntryWindowsTest, ThePaymentLineReadsABalanceInTheCustomersFavourAsSuch) {
    // Each line depends on the entries above it, so the order matters. What is owed runs 50, -30,
    // -60, 0, -10, 15, 20. A negative sum reads 预存余额 and zero reads 应收：0.00. The words 预存已用完，欠
    // appear only where an entry goes from credit to debt, here -10 + 25 = 15; the next entry,
    // already in debt, reads 应收 again.
    const struct {
        const char* amount;
        const char* way;
        const char* line;
    } entries[] = {
        {"50", "期初欠款", "已记录：北街面馆 期初欠款 50.00。应收：50.00"},
        {"80", "现金", "已记录：北街面馆 现金 80.00。预存余额：30.00"},
        {"30", "微信", "已记录：北街面馆 微信 30.00。预存余额：60.00"},
        {"-60", "微信", "已记录：北街面馆 微信 -60.00。应收：0.00"},
        {"10", "现金", "已记录：北街面馆 现金 10.00。预存余额：10.00"},
        {"-25", "现金", "已记录：北街面馆 现金 -25.00。预存已用完，欠：15.00"},
        {"-5", "现金", "已记录：北街面馆 现金 -5.00。应收：20.00"},
    };
    inWindow(m::按钮9, WindowId::Payment, [&] {
        for (const auto& e : entries) {
            typePayment("北街面馆", e.amount, e.way);
            EXPECT_EQ(shown(p::编辑框6), e.line);
        }
    });
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(EntryWindowsTest, APaymentDatedAheadCountsAtItsDate) {
    priceThroughWindow("东街饭店", "2024年5月1日", "3.50");
    deliver("东街饭店", "10");
    inWindow(m::按钮9, WindowId::Payment, [&] {
        // Typed before typePayment, which leaves the date box as it finds it. The line after the
        // entry counts the payment although its date is still to come: 35.00 - 5.00 = 30.00.
        host.type(p::编辑框2, "2024年6月1日");
        typePayment("东街饭店", "5");
        EXPECT_EQ(shown(p::编辑框6), "已记录：东街饭店 现金 5.00。应收：30.00");
    });
    // The file follows the payment's date, not the clock, which stands in May.
    EXPECT_TRUE(fs::exists(dir / "账款/收款流水/2024年6月.csv"));
}

TEST_F(EntryWindowsTest, AFailedSaveAtAnyStepKeepsTheBoxesAndChangesNoFile) {
    deliver("东街饭店", "10");
    // An earlier payment: the next one appends to its file.
    inWindow(m::按钮9, WindowId::Payment, [&] { typePayment("东街饭店", "1"); });
    // Taken after the earlier payment, so that it includes the file the next one appends to.
    const Files before = folder();
    // Each round fails one disk call later than the round before, until a save meets no failure.
    // The rounds can share one starting state because a failed save must leave the folder as it
    // was.
    for (disk.failAt = 1;; ++disk.failAt) {
        SCOPED_TRACE(disk.failAt);
        host.messages.clear();
        disk.calls = 0;
        inWindow(m::按钮9, WindowId::Payment, [&] {
            typePayment("东街饭店", "50", "微信", "五月");
            // A save that went through empties the boxes, so the checks below fit a failed one
            // only. The return leaves this lambda, and the window is still closed.
            if (host.messages.empty()) return;
            EXPECT_EQ(shown(p::编辑框3), "50");
            EXPECT_EQ(shown(p::编辑框5), "五月");
            EXPECT_EQ(shown(p::编辑框6), "");
        });
        if (host.messages.empty()) break;  // no step failed: saved
        ASSERT_NO_FATAL_FAILURE(expectTheSaveFailedAndNothingChanged(before));
    }
    // The loop ends one past the last failing step, so a value above 3 means that at least three
    // steps did fail. Otherwise a save that ignored the injected failures would pass unnoticed.
    EXPECT_GT(disk.failAt, 3);
    // One line for the 50.00 after all the attempts: the failed rounds left nothing behind that a
    // later one would repeat.
    EXPECT_EQ(folder().at(kPayments), kPaymentHeader + paymentLine("东街饭店", "1.00", "现金") +
                                           paymentLine("东街饭店", "50.00", "微信", "五月"));
}

// The process dying at every step of the payment's commit, into a new
// month file and onto an existing one: once the next operation has
// recovered the folder, it holds the payment's line whole, or nothing of
// it, and no other file changed either way.
TEST_F(EntryWindowsTest, APaymentCutShortAtAnyStepIsWholeOrAbsentOnceRecovered) {
    deliver("东街饭店", "10");
    // The first pass creates the month file. The second starts with a payment of 1 so that the
    // file exists and the commit has to replace it.
    for (const bool appending : {false, true}) {
        SCOPED_TRACE(appending ? "onto an existing file" : "into a new file");
        if (appending) inWindow(m::按钮9, WindowId::Payment, [&] { typePayment("东街饭店", "1"); });
        const Files before = folder();
        // An undisturbed run gives the only other state allowed after recovery. It must differ
        // from the first, or the comparison below could not tell them apart.
        inWindow(m::按钮9, WindowId::Payment, [&] { typePayment("东街饭店", "50", "转账", "五月"); });
        const Files after = folder();
        ASSERT_NE(after, before);
        // Empties the folder before writing the files back, so that whatever a cut-short commit
        // left behind cannot reach the next round's recovery.
        const auto restore = [&](const Files& files) {
            for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
            for (const auto& [name, bytes] : files) {
                fs::create_directories((dir / pathFromUtf8(name)).parent_path());
                writeBytes(dir / pathFromUtf8(name), bytes);
            }
        };
        int died = 0, recorded = 0;
        for (int step = 1;; ++step) {
            SCOPED_TRACE(step);
            restore(before);
            disk.calls = 0;
            // Unlike failAt, this stands for a process that does not come back: the commit gets no
            // chance to tidy up after itself. It is set to 0 again before the recovery, which
            // needs a working disk.
            disk.deadFrom = step;
            inWindow(m::按钮9, WindowId::Payment, [&] { typePayment("东街饭店", "50", "转账", "五月"); });
            disk.deadFrom = 0;
            // Fewer calls than the step number mean that the disk never died in this round and
            // every step has been tried.
            if (disk.calls < step) break;  // the commit ended before this step
            ++died;
            {
                // Any operation would do, and reading the member file changes nothing. The block
                // ends the object's life before the folder is compared.
                StagedFiles next = rt.stageFiles();  // its first read recovers the folder
                next.readProblem(dir / "vip.ini");
                EXPECT_EQ(next.commit(), std::nullopt);
            }
            const Files recovered = folder();
            EXPECT_TRUE(recovered == before || recovered == after);
            // Adds one for each round that ended with the payment recorded.
            recorded += recovered == after;
        }
        // Both outcomes have to occur: some deaths after which the payment is completed, and some
        // after which it is undone. A commit that came out the same way at every step would fail
        // one of these checks.
        EXPECT_GT(died, 3);
        EXPECT_GT(recorded, 0);
        EXPECT_LT(recorded, died);
        // The second pass must begin without the month file's 50.00, which the undisturbed last
        // round has just recorded.
        restore(before);
    }
}

TEST_F(EntryWindowsTest, TheWayBoxOffersTheWaysUnderIt) {
    inWindow(m::按钮9, WindowId::Payment, [&] {
        // No list opens while the box already holds one of the ways in full.
        EXPECT_EQ(host.choices(p::编辑框4), std::nullopt) << "现金 is one of them";
        host.setFocus(p::编辑框4);
        host.pressKey(p::编辑框4, kDown);
        ASSERT_TRUE(host.choices(p::编辑框4));
        EXPECT_EQ(host.choices(p::编辑框4)->rows,
                  (std::vector<std::string>{"现金", "微信", "支付宝", "转账", "其他", "期初欠款"}));
        // The first Down only opened the list, with 现金 as the current row; this one moves on to
        // 微信. Enter then takes the row and goes to the next box.
        host.pressKey(p::编辑框4, kDown);
        host.pressKey(p::编辑框4, kEnter);
        EXPECT_EQ(shown(p::编辑框4), "微信");
        EXPECT_EQ(host.focus(), p::编辑框5);

        // Typing narrows the list to the ways that match the text. Choosing a row directly ends as
        // Enter does, with the focus in the remark box.
        host.type(p::编辑框4, "期");
        EXPECT_EQ(host.choices(p::编辑框4)->rows, std::vector<std::string>{"期初欠款"});
        host.chooseRow(p::编辑框4, 0);
        EXPECT_EQ(shown(p::编辑框4), "期初欠款");
        EXPECT_EQ(host.focus(), p::编辑框5);
    });
}

TEST_F(EntryWindowsTest, TheCustomerBoxesOfferTheMainWindowsList) {
    deliver("东街饭店", "10");
    deliver("东门小吃", "3");
    // Loaded after both deliveries, so that the list knows both customers whose names begin with
    // 东.
    loadCustomerNames(rt);
    host.type(m::编辑框1, "东");
    // A copy, which outlives the list itself: emptying the box below does not change what the four
    // windows are compared with.
    const auto mainList = host.choices(m::编辑框1);
    ASSERT_TRUE(mainList);
    host.type(m::编辑框1, "");
    for (const auto& [button, window, box, next] :
         {std::tuple{m::按钮9, WindowId::Payment, p::编辑框1, p::编辑框2},
          std::tuple{m::按钮10, WindowId::Price, r::编辑框1, r::编辑框2},
          std::tuple{m::按钮15, WindowId::Containers, c::编辑框1, c::编辑框2},
          std::tuple{m::按钮16, WindowId::Tickets, t::编辑框1, t::编辑框2}}) {
        inWindow(button, window, [&] {
            host.type(box, "东");
            ASSERT_TRUE(host.choices(box));
            EXPECT_EQ(host.choices(box)->rows, mainList->rows);
            // Typing has already opened the list here, so a single Down reaches the first row. In
            // the way box above, the first Down was spent on opening it.
            host.pressKey(box, kDown);
            host.pressKey(box, kEnter);
            EXPECT_EQ(shown(box), mainList->rows[0]);
            EXPECT_EQ(host.focus(), next);
        });
    }
}

struct RefusedPrice {
    std::string customer, from, price;
    std::string message;
    ControlId box;
};

void PrintTo(const RefusedPrice& c, std::ostream* os) { *os << c.message; }

class RefusedPriceTest : public EntryWindowsTest, public ::testing::WithParamInterface<RefusedPrice> {};

// One sentence serves every fault of a price: negative, at or above the limit, not a number, or
// empty.
const std::string kPricePhrase = "单价不能为负数，须是元，最多两位小数，且小于 1,000,000.00，例如 50.00。";

// 1000000.00 is the first price refused, as the limit is excluded. The last row leaves the
// customer empty on purpose: that means the default price and is allowed, so only the empty price
// is at fault.
const RefusedPrice kRefusedPrices[] = {
    {"东街=饭店", "2024年5月1日", "3.50", "客户不能含有“=”。", r::编辑框1},
    {"[东街饭店]", "2024年5月1日", "3.50", "客户不能以“[”开头。", r::编辑框1},
    {"a/b", "2024年5月1日", "3.50", "客户不能含有“/”或“\\”。", r::编辑框1},
    {".东街", "2024年5月1日", "3.50", "客户不能以“.”开头。", r::编辑框1},
    // Names no delivery could be booked under get no price either: a blank
    // name would be stored as the empty key, a formula runs in a
    // spreadsheet, vip is the member registry.
    {" ", "2024年5月1日", "3.50", "客户不能以空格开头或结尾。", r::编辑框1},
    {"@SUM(1)", "2024年5月1日", "3.50", "客户不能以“@”开头（电子表格会把它当作公式）。", r::编辑框1},
    {"VIP", "2024年5月1日", "3.50", "客户不能是“VIP”（会员资料文件的名字）。", r::编辑框1},
    {"东街饭店", "2024年5月32日", "3.50", "起始日期不是日历上的日期，请写成 2024年5月1日 这样。", r::编辑框2},
    {"东街饭店", "2024年5月1日", "-0.01", kPricePhrase, r::编辑框3},
    {"东街饭店", "2024年5月1日", "1000000.00", kPricePhrase, r::编辑框3},
    {"东街饭店", "2024年5月1日", "3.5.0", kPricePhrase, r::编辑框3},
    {"", "2024年5月1日", "", kPricePhrase, r::编辑框3},
};

TEST_P(RefusedPriceTest, NamesTheBoxPutsTheFocusThereAndWritesNothing) {
    const RefusedPrice& c = GetParam();
    inWindow(m::按钮10, WindowId::Price, [&] {
        host.type(r::编辑框1, c.customer);
        host.type(r::编辑框2, c.from);
        host.type(r::编辑框3, c.price);
        host.click(r::按钮1);
        EXPECT_EQ(host.focus(), c.box);
    });
    EXPECT_EQ(host.messages, std::vector{error(c.message)});
    // No delivery comes first, as a price may be set for a customer without records. The test can
    // therefore ask for more than unchanged files: the folder for the accounts is not even
    // created.
    EXPECT_FALSE(fs::exists(dir / "账款"));
}

INSTANTIATE_TEST_SUITE_P(Boxes, RefusedPriceTest, ::testing::ValuesIn(kRefusedPrices));

TEST_F(EntryWindowsTest, ThePriceWindowListsThePricesAndKeepsTheBusiness) {
    put({{"账款/单价.ini", "[商家]\r\n名称=老王配送\r\n电话=0571-1234567\r\n"}});
    inWindow(m::按钮10, WindowId::Price, [&] {
        EXPECT_EQ(shown(r::编辑框2), "2024年5月1日") << "the first day of the date boxes' month";
        EXPECT_EQ(shown(r::编辑框5), "老王配送");
        EXPECT_EQ(shown(r::编辑框6), "0571-1234567");
        host.type(r::编辑框3, "3.00");
        // The customer box is still empty, so this saves the default price.
        host.pressKey(r::编辑框3, kEnter);
        EXPECT_EQ(shown(r::编辑框7), "已保存：默认单价自2024年5月1日起为 3.00。");
        host.type(r::编辑框1, "东街饭店");
        host.type(r::编辑框2, "2024年5月16日");
        host.type(r::编辑框3, "4");
        host.click(r::按钮1);
        EXPECT_EQ(shown(r::编辑框4),
                  "东街饭店的单价：\r\n  2024年5月16日起 4.00\r\n默认单价（没有自己单价的客户）：\r\n  2024年5月1日起 3.00\r\n");
        // Typing a name is enough to renew the list. A customer without a price of their own is
        // shown as having none, with the default that applies below it.
        host.type(r::编辑框1, "西街");
        EXPECT_EQ(shown(r::编辑框4),
                  "西街的单价：\r\n  （无）\r\n默认单价（没有自己单价的客户）：\r\n  2024年5月1日起 3.00\r\n");

        // Enter in the name box only moves on to the telephone. The line break is refused when
        // Enter there saves both, and the focus then returns to the name.
        host.type(r::编辑框5, "老王配送\n");
        host.pressKey(r::编辑框5, kEnter);
        EXPECT_EQ(host.focus(), r::编辑框6);
        host.pressKey(r::编辑框6, kEnter);
        EXPECT_EQ(host.focus(), r::编辑框5);
        host.type(r::编辑框5, "老王鲜奶配送");
        host.type(r::编辑框6, "+86 138 0000 0000");
        host.click(r::按钮2);
        EXPECT_EQ(shown(r::编辑框7), "已保存商家信息。");
    });
    EXPECT_EQ(host.messages, std::vector{error("商家名称不能含有换行或控制字符。")});
    // The business keeps its section at the top with the new values. Default prices share one
    // section, keyed by their start date, while customers' prices get a section for each start
    // date, keyed by customer.
    EXPECT_EQ(folder().at("账款/单价.ini"),
              gbk("[商家]\r\n名称=老王鲜奶配送\r\n电话=+86 138 0000 0000\r\n[默认单价]\r\n2024年5月1日=3.00\r\n"
                  "[2024年5月16日]\r\n东街饭店=4.00\r\n"));
}

// A refusal in 回桶/押金… or 水票…: the box named in the message, the
// focus there, every box as typed, and nothing written; the folder free
// while the message waits, even for a refusal that read the files. The boxes are read
// in their order before any is checked, so a character code page 936 lacks
// is named before a fault in a box above it.
struct RefusedMove {
    WindowId window;
    ControlId button;
    // Only the boxes a row needs. The others keep what the window opened with, such as today's
    // date and 现金 as the way.
    std::vector<std::pair<ControlId, std::string>> typed;
    std::string message;
    ControlId box;
};

void PrintTo(const RefusedMove& c, std::ostream* os) { *os << c.message; }

class RefusedMoveTest : public EntryWindowsTest, public ::testing::WithParamInterface<RefusedMove> {};

const std::string kDatePhrase = "日期不是日历上的日期，请写成 2024年5月7日 这样。";
// Without a subject or a full stop, so that each row can put its box's name before it and its own
// ending after it.
const std::string kYuanPhrase = "须是元，最多两位小数，且小于 100,000,000.00，例如 50.00";

// A new container name may have four characters, and 大号水桶子 has five. The way 期初欠款, accepted for
// payments, is refused for tickets, where 记账 takes its place. With a bad container name and a bad
// deposit together, the name is reported. Taking back one container from a customer who holds
// none, or paying back 10.00 of no deposit, is refused only after reading what the customer has.
const RefusedMove kRefusedMoves[] = {
    {WindowId::Tickets, t::按钮1, {{t::编辑框3, "20"}}, "客户不能为空。", t::编辑框1},
    {WindowId::Tickets, t::按钮1, {{t::编辑框1, "a/b"}, {t::编辑框3, "20"}}, "客户不能含有“/”或“\\”。", t::编辑框1},
    {WindowId::Tickets, t::按钮1, {{t::编辑框1, "东街饭店"}, {t::编辑框2, "2024年2月30日"}}, kDatePhrase, t::编辑框2},
    {WindowId::Tickets, t::按钮1, {{t::编辑框1, "东街饭店"}, {t::编辑框3, "2.5"}},
     "张数须是整数，例如 20；更正请输入负数。", t::编辑框3},
    {WindowId::Tickets, t::按钮1, {{t::编辑框1, "东街饭店"}}, "张数不能为空或 0。", t::编辑框3},
    {WindowId::Tickets, t::按钮2, {{t::编辑框1, "东街饭店"}, {t::编辑框4, "2"}}, "张数不能为空或 0。", t::编辑框3},
    {WindowId::Tickets, t::按钮1, {{t::编辑框1, "东街饭店"}, {t::编辑框3, "20"}, {t::编辑框4, "两张"}},
     "赠送须是整数，例如 2。", t::编辑框4},
    {WindowId::Tickets, t::按钮1, {{t::编辑框1, "东街饭店"}, {t::编辑框3, "20"}, {t::编辑框5, "70.001"}},
     "金额" + kYuanPhrase + "。", t::编辑框5},
    {WindowId::Tickets, t::按钮2, {{t::编辑框1, "东街饭店"}, {t::编辑框3, "1"}, {t::编辑框6, "期初欠款"}},
     "方式只能是 现金、微信、支付宝、转账、其他 或 记账。", t::编辑框6},
    {WindowId::Tickets, t::按钮1, {{t::编辑框1, "东街饭店"}, {t::编辑框3, "20"}, {t::编辑框7, "=1+1"}},
     "备注不能以“=”开头（电子表格会把它当作公式）。", t::编辑框7},
    {WindowId::Tickets, t::按钮3, {{t::编辑框1, "东街饭店"}, {t::编辑框3, "20"}, {t::编辑框7, "一\r\n二"}},
     "备注不能含有换行或控制字符。", t::编辑框7},
    {WindowId::Tickets, t::按钮1, {{t::编辑框1, "东街饭店"}, {t::编辑框3, "x"}, {t::编辑框7, "😀"}},
     "备注含有不能保存的字符（如生僻字或表情符号）。", t::编辑框7},
    {WindowId::Containers, c::按钮1, {{c::编辑框3, "1"}}, "客户不能为空。", c::编辑框1},
    {WindowId::Containers, c::按钮2, {{c::编辑框1, "东街饭店"}, {c::编辑框2, "5月7日"}, {c::编辑框3, "2"}}, kDatePhrase,
     c::编辑框2},
    {WindowId::Containers, c::按钮1, {{c::编辑框1, "东街饭店"}, {c::编辑框3, "1.5"}},
     "桶数须是整数，例如 3；更正请输入负数。", c::编辑框3},
    {WindowId::Containers, c::按钮1, {{c::编辑框1, "东街饭店"}, {c::编辑框4, "三十"}},
     "押金" + kYuanPhrase + "；退押金请输入负数。", c::编辑框4},
    {WindowId::Containers, c::按钮1, {{c::编辑框1, "东街饭店"}, {c::编辑框3, "0"}}, "桶数和押金不能都为空或 0。",
     c::编辑框3},
    {WindowId::Containers, c::按钮1, {{c::编辑框1, "东街饭店"}, {c::编辑框3, "1"}, {c::编辑框5, "-一桶"}},
     "备注以“-”开头时只能是数字（否则电子表格会把它当作公式）。", c::编辑框5},
    {WindowId::Containers, c::按钮1, {{c::编辑框1, "东街饭店"}, {c::编辑框3, "1"}},
     "东街饭店现有 0 桶，收回不能多于 0 桶。", c::编辑框3},
    {WindowId::Containers, c::按钮1, {{c::编辑框1, "东街饭店"}, {c::编辑框4, "-10"}},
     "东街饭店的押金只有 0.00，不能退 10.00。", c::编辑框4},
    {WindowId::Containers, c::按钮4, {}, "客户不能为空。", c::编辑框1},
    {WindowId::Containers, c::按钮5, {{c::编辑框1, "@东街"}}, "客户不能以“@”开头（电子表格会把它当作公式）。",
     c::编辑框1},
    {WindowId::Containers, c::按钮3, {{c::编辑框7, "大号水桶子"}}, "桶的名称最多四个字。", c::编辑框7},
    {WindowId::Containers, c::按钮3, {{c::编辑框7, "桶\t"}, {c::编辑框8, "x"}}, "桶的名称不能含有换行或控制字符。",
     c::编辑框7},
    {WindowId::Containers, c::按钮3, {{c::编辑框8, "-30"}}, "每桶押金" + kYuanPhrase + "。", c::编辑框8},
};

TEST_P(RefusedMoveTest, NamesTheBoxPutsTheFocusThereAndWritesNothing) {
    const RefusedMove& c = GetParam();
    deliver("东街饭店", "10");
    const Files before = folder();
    // The rows use two windows only; a row for a third would need its own button here.
    inWindow(c.window == WindowId::Tickets ? m::按钮16 : m::按钮15, c.window, [&] {
        for (const auto& [box, text] : c.typed) host.type(box, text);
        host.onMessage = [&](const MemoryHost::Message&) { EXPECT_TRUE(folderIsFree(dir.path())) << "under the lock"; };
        host.click(c.button);
        host.onMessage = nullptr;
        EXPECT_EQ(host.focus(), c.box);
        for (const auto& [box, text] : c.typed) EXPECT_EQ(shown(box), text) << "the boxes keep their texts";
    });
    EXPECT_EQ(host.messages, std::vector{error(c.message)});
    EXPECT_EQ(folder(), before);
}

INSTANTIATE_TEST_SUITE_P(Boxes, RefusedMoveTest, ::testing::ValuesIn(kRefusedMoves));

// A sale of tickets and a return of containers whose commit fails at each
// step in turn: the message, the boxes as typed, the line below emptied,
// the focus back in the customer box, and no file changed; once no step
// fails, the booking is made and said.
TEST_F(EntryWindowsTest, AFailedSaveOfTicketsOrContainersKeepsTheBoxesAndChangesNoFile) {
    struct Case {
        WindowId window;
        // The main window's button that opens the window, the button that books, and the box where
        // the line about the booking appears.
        ControlId opens, button, said;
        std::vector<std::pair<ControlId, std::string>> typed;
        std::string booked;
    };
    // Date and way stay as the window filled them in. The sale gives 20 + 2 = 22 tickets, and its
    // 70.00 is paid in cash at once, so nothing is owed; the ten delivered before have no price
    // and add nothing.
    const Case cases[] = {
        {WindowId::Tickets, m::按钮16, t::按钮1, t::编辑框8,
         {{t::编辑框1, "东街饭店"}, {t::编辑框3, "20"}, {t::编辑框4, "2"}, {t::编辑框5, "70"}, {t::编辑框7, "五月"}},
         "已记录：东街饭店 购买 20 张，赠送 2 张，70.00 现金。水票余 22 张，应收：0.00"},
        {WindowId::Containers, m::按钮15, c::按钮2, c::编辑框6,
         {{c::编辑框1, "东街饭店"}, {c::编辑框3, "3"}, {c::编辑框4, "90"}, {c::编辑框5, "五月"}},
         "已记录：东街饭店 期初 3 桶 收押金 90.00。在外 3 桶，押金 90.00"},
    };
    deliver("东街饭店", "10");
    for (const Case& k : cases) {
        // Taken anew for each case, because the booking made at the end of the first one is by
        // then in the folder.
        const Files before = folder();
        for (disk.failAt = 1;; ++disk.failAt) {
            SCOPED_TRACE(disk.failAt);
            host.messages.clear();
            disk.calls = 0;
            inWindow(k.opens, k.window, [&] {
                // An old line is put there first. An empty box after a failed save then shows that
                // the line was cleared, not merely that nothing was written.
                host.setText(k.said, "旧的一行");
                for (const auto& [box, text] : k.typed) host.type(box, text);
                host.click(k.button);
                if (host.messages.empty()) {
                    EXPECT_EQ(shown(k.said), k.booked);
                    return;
                }
                for (const auto& [box, text] : k.typed) EXPECT_EQ(shown(box), text);
                EXPECT_EQ(shown(k.said), "");
                // The first typed box is the customer box in both cases.
                EXPECT_EQ(host.focus(), k.typed.front().first);
            });
            if (host.messages.empty()) break;  // no step failed: saved
            ASSERT_NO_FATAL_FAILURE(expectTheSaveFailedAndNothingChanged(before));
        }
        EXPECT_GT(disk.failAt, 3);
        // Turns the failures off, so that no work after the loop meets the step number left over
        // from it.
        disk.failAt = 0;
    }
}

// 水票…'s way box offers the ways of paying with 记账 last, as 收款…'s offers
// them with 期初欠款.
TEST_F(EntryWindowsTest, TheTicketsWayBoxOffersThePaymentWaysAndOnAccount) {
    inWindow(m::按钮16, WindowId::Tickets, [&] {
        EXPECT_EQ(shown(t::编辑框6), "现金");
        EXPECT_EQ(host.choices(t::编辑框6), std::nullopt) << "现金 is one of them";
        host.setFocus(t::编辑框6);
        host.pressKey(t::编辑框6, kDown);
        ASSERT_TRUE(host.choices(t::编辑框6));
        EXPECT_EQ(host.choices(t::编辑框6)->rows,
                  (std::vector<std::string>{"现金", "微信", "支付宝", "转账", "其他", "记账"}));
        // One character leaves a single row in the open list, so one Down selects it, and Enter
        // takes it and moves to the remark box.
        host.type(t::编辑框6, "记");
        EXPECT_EQ(host.choices(t::编辑框6)->rows, std::vector<std::string>{"记账"});
        host.pressKey(t::编辑框6, kDown);
        host.pressKey(t::编辑框6, kEnter);
        EXPECT_EQ(shown(t::编辑框6), "记账");
        EXPECT_EQ(host.focus(), t::编辑框7);
    });
}

}  // namespace
}  // namespace songhuo
