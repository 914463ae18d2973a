// Prices, payments and what a customer owes, to the fen, on deliveries
// recorded through the main window.
#include "accounts/account_book.h"

#include <gtest/gtest.h>

#include "accounts/accounts_test.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

// Each test here books deliveries, prices and payments into one data folder, then reads the folder
// back and compares exact amounts. Writing and reading meet only in the files: the two reading
// helpers stage a new set of files on each call, so a figure asked for after another entry
// includes it. Deliveries and prices may therefore be entered in either order, since a price is
// looked up when the accounts are read. Several tests ask for the same customer's balance and
// monthly statement, which must agree.
class AccountsTest : public AccountsFolderTest {
protected:
    // The book is built anew for each question and only read; nothing is committed. The result
    // holds what is owed at the end of the given day, so entries dated later are left out.
    Owed owed(const std::string& customer, const std::string& on) {
        StagedFiles files = rt.stageFiles();
        AccountBook book(files, dir.path());
        return book.owedAt(gbk(customer), date(on));
    }
    Statement statement(const std::string& customer, const std::string& yearMonth = "2024年5月") {
        StagedFiles files = rt.stageFiles();
        return buildAccountStatement(files, dir.path(), gbk(customer), gbk(yearMonth));
    }
    // The date boxes must be set before the delivery is recorded, because the booked date is taken
    // from them. They are set again on each call, so a test can book days and months in whatever
    // order it likes.
    void deliverOn(const std::string& day, const std::string& customer, const std::string& quantity,
                   const std::string& yearMonth = "2024年5月") {
        setDate(yearMonth, day);
        deliver(customer, quantity);
    }
};

TEST_F(AccountsTest, TheWorkedExamplePricedAtThreeFiftyOwesFiftyTwoFiftyThenTwoFifty) {
    price("东街饭店", "2024年5月1日", "3.50");
    deliver("东街饭店", "10");
    // The quantity typed as "05" counts as 5, so this line is worth 5 x 3.50 = 17.50 and the day
    // comes to 35.00 + 17.50 = 52.50.
    deliver("东街饭店", "05");
    EXPECT_EQ(owed("东街饭店", "2024年5月7日").owed, fen("52.50"));

    pay("东街饭店", "2024年5月7日", "50.00", "现金");
    const Owed after = owed("东街饭店", "2024年5月7日");
    EXPECT_EQ(after.owed, fen("2.50"));
    EXPECT_EQ(after.unpriced, 0);
    EXPECT_EQ(after.lastPayment, date("2024年5月7日"));

    const Statement s = statement("东街饭店");
    ASSERT_TRUE(s.hasMoney);
    ASSERT_EQ(s.days.size(), 1u);
    ASSERT_EQ(s.days[0].deliveries.size(), 2u);
    EXPECT_EQ(s.days[0].deliveries[0].unitPrice, fen("3.50"));
    EXPECT_EQ(s.days[0].deliveries[0].money, fen("35.00"));
    EXPECT_EQ(s.days[0].deliveries[1].money, fen("17.50"));
    EXPECT_EQ(s.days[0].money, fen("52.50"));
    EXPECT_EQ(s.broughtForward, 0);
    EXPECT_EQ(s.monthMoney, fen("52.50"));
    EXPECT_EQ(s.paidInMonth, fen("50.00"));
    ASSERT_EQ(s.payments.size(), 1u);
    EXPECT_EQ(s.payments[0].way, "现金"_gbk);
    EXPECT_EQ(s.owedAtEnd, fen("2.50"));
}

TEST_F(AccountsTest, APriceChangeInTheMonthPricesEachDayByItsBookedDate) {
    // Booked dates, not the clock: every delivery here is recorded on 5 March.
    deliverOn("3日", "东街饭店", "10");
    deliverOn("15日", "东街饭店", "7");
    deliverOn("16日", "东街饭店", "4");
    deliverOn("31日", "东街饭店", "-1");  // a return
    // Entered late, after the deliveries: the first price still prices from
    // the 1st, the change from the 16th.
    price("东街饭店", "2024年5月1日", "3.50");
    price("东街饭店", "2024年5月16日", "4.05");

    const Statement s = statement("东街饭店");
    ASSERT_EQ(s.days.size(), 4u);
    // The 15th and the 16th lie on either side of the change: a price holds from its own date,
    // that day included, until the day before the next one.
    EXPECT_EQ(s.days[1].deliveries[0].unitPrice, fen("3.50"));
    EXPECT_EQ(s.days[2].deliveries[0].unitPrice, fen("4.05"));
    EXPECT_EQ(s.days[3].money, fen("-4.05"));
    // 17 x 3.50 + 3 x 4.05 = 59.50 + 12.15
    EXPECT_EQ(s.deliveredMoney, fen("71.65"));
    EXPECT_EQ(owed("东街饭店", "2024年5月31日").owed, fen("71.65"));
    EXPECT_EQ(owed("东街饭店", "2024年5月15日").owed, fen("59.50"));
    EXPECT_EQ(owed("东街饭店", "2024年4月30日").owed, 0);

    // A new price for June leaves May's figures as they were.
    price("东街饭店", "2024年6月1日", "9.99");
    deliverOn("1日", "东街饭店", "1", "2024年6月");
    EXPECT_EQ(statement("东街饭店").deliveredMoney, fen("71.65"));
    const Statement june = statement("东街饭店", "2024年6月");
    EXPECT_EQ(june.broughtForward, fen("71.65"));
    // 71.65 brought forward from May plus 1 x 9.99 delivered in June.
    EXPECT_EQ(june.owedAtEnd, fen("81.64"));
}

TEST_F(AccountsTest, TheDefaultPriceServesCustomersWithoutOneAndNoPriceMeansNoAmount) {
    deliverOn("2日", "西街面馆", "4");   // before any price
    deliverOn("10日", "西街面馆", "2");  // the default's
    deliverOn("10日", "东街饭店", "3");  // its own
    price("", "2024年5月10日", "2.00");
    // A customer's own price goes before the default even when the default starts later: the 3
    // pieces of the 10th cost 5.00 each, not 2.00, which makes the 15.00 below.
    price("东街饭店", "2024年5月1日", "5.00");

    const Statement s = statement("西街面馆");
    // A delivery without a price has no amount at all, which is not the same as 0.00. It is left
    // out of the sums and counted in unpriced, so the month comes to 2 x 2.00 = 4.00.
    EXPECT_EQ(s.days[0].deliveries[0].money, std::nullopt);
    EXPECT_FALSE(s.days[0].allPriced);
    EXPECT_EQ(s.days[1].deliveries[0].money, fen("4.00"));
    EXPECT_EQ(s.unpriced, 1);
    EXPECT_EQ(s.deliveredMoney, fen("4.00"));
    EXPECT_EQ(owed("西街面馆", "2024年5月31日").unpriced, 1);
    EXPECT_EQ(owed("东街饭店", "2024年5月31日").owed, fen("15.00"));

    // No price at all, not even a default: quantities only, nothing owed,
    // every delivery counted as unpriced.
    const Owed none = [&] {
        // The price file has to go before owed() builds its book. The deliveries stay in the
        // ledger, so both of them now count as unpriced.
        fs::remove(dir / u8"账款" / u8"单价.ini");
        return owed("西街面馆", "2024年5月31日");
    }();
    EXPECT_EQ(none.owed, 0);
    EXPECT_EQ(none.unpriced, 2);
}

TEST_F(AccountsTest, OpeningBalancePaymentsAndCorrectionsCountByTheirDates) {
    price("东街饭店", "2024年4月1日", "1.00");
    pay("东街饭店", "2024年4月30日", "100.00", "期初欠款", "开始记账前的欠款");
    deliverOn("7日", "东街饭店", "20");
    pay("东街饭店", "2024年5月10日", "30.00", "微信");
    pay("东街饭店", "2024年5月11日", "-10.00", "微信", "更正：5月10日多记");
    pay("东街饭店", "2024年5月12日", "-5.00", "期初欠款", "更正期初");
    pay("东街饭店", "2024年6月1日", "1.00", "转账");

    EXPECT_EQ(owed("东街饭店", "2024年4月29日").owed, 0);
    EXPECT_EQ(owed("东街饭店", "2024年4月30日").owed, fen("100.00"));
    // 100 + 20 - 30 + 10 - 5
    const Owed may = owed("东街饭店", "2024年5月31日");
    EXPECT_EQ(may.owed, fen("95.00"));
    // The correction of the 11th counts as the last payment although its amount is negative. The
    // opening entry of the 12th is no payment, and the one of 1 June lies after the date asked
    // for.
    EXPECT_EQ(may.lastPayment, date("2024年5月11日"));

    const Statement s = statement("东街饭店");
    EXPECT_EQ(s.broughtForward, fen("100.00"));
    EXPECT_EQ(s.openingInMonth, fen("-5.00"));
    EXPECT_EQ(s.paidInMonth, fen("20.00"));
    // The month's deliveries and opening entries together: 20.00 - 5.00 = 15.00. Payments stay
    // apart as 30.00 - 10.00 = 20.00, so the end is 100.00 + 15.00 - 20.00 = 95.00.
    EXPECT_EQ(s.monthMoney, fen("15.00"));
    EXPECT_EQ(s.owedAtEnd, fen("95.00"));
    // The opening entry dated in May is listed among the payments, although it is not part of
    // paidInMonth.
    ASSERT_EQ(s.payments.size(), 3u);
    EXPECT_EQ(s.payments[1].remark, "更正：5月10日多记"_gbk);
}

TEST_F(AccountsTest, AMonthTheLedgerAloneKnowsIsPricedWhereOnePriceHoldsAllMonth) {
    // A month before the log began: the ledger's month total of 30, of
    // which its day entries show 12.
    put({{"东街饭店.ini",
          "[总明细]\r\n总=30\r\n[月明细]\r\n2024年4月=30\r\n[////////2024年4月////////]\r\n2024年4月3日=12\r\n"}});
    price("东街饭店", "2024年3月1日", "2.00");
    const Statement april = statement("东街饭店", "2024年4月");
    // 30 in the month's total less the 12 its day entry shows. One price holds all April, so the
    // rest can be priced without a day: 18 x 2.00 = 36.00, and with 12 x 2.00 = 24.00 the month
    // makes 60.00.
    EXPECT_EQ(april.unlisted, 18);
    EXPECT_EQ(april.unlistedMoney, fen("36.00"));
    EXPECT_EQ(april.deliveredMoney, fen("60.00"));
    EXPECT_EQ(owed("东街饭店", "2024年4月30日").owed, fen("60.00"));

    // A change inside the month: the unlisted part has no day to be priced by.
    price("东街饭店", "2024年4月20日", "3.00");
    const Statement changed = statement("东街饭店", "2024年4月");
    EXPECT_EQ(changed.unlistedMoney, std::nullopt);
    // The unlisted part counts as one unpriced item, not as 18. The 12 of the 3rd keep their 2.00,
    // being dated before the change, so 24.00 remains.
    EXPECT_EQ(changed.unpriced, 1);
    EXPECT_EQ(changed.deliveredMoney, fen("24.00"));
    EXPECT_EQ(owed("东街饭店", "2024年4月30日").owed, fen("24.00"));
}

TEST_F(AccountsTest, ReceivablesListEveryCustomerLargestFirstWithTheirLastPayment) {
    price("", "2024年1月1日", "1.00");
    deliverOn("1日", "东街饭店", "50");
    deliverOn("1日", "西街面馆", "80");
    deliverOn("2日", "南门超市", "50");
    pay("西街面馆", "2024年5月3日", "10.00", "支付宝");
    pay("北站食堂", "2024年4月1日", "20.00", "期初欠款");

    StagedFiles files = rt.stageFiles();
    const Receivables r = buildReceivables(files, dir.path(), date("2024年5月13日"));
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[0].customer, "西街面馆"_gbk);
    // 80.00 delivered less 10.00 paid. The total below is 70.00 + 50.00 + 50.00 + 20.00 = 190.00.
    EXPECT_EQ(r.rows[0].owed, fen("70.00"));
    EXPECT_EQ(r.rows[0].lastPayment, date("2024年5月3日"));
    EXPECT_EQ(r.rows[0].daysSincePayment, 10);
    // Equal amounts by name; a customer known only from the payment files.
    EXPECT_EQ(r.rows[1].owed, fen("50.00"));
    EXPECT_EQ(r.rows[2].owed, fen("50.00"));
    EXPECT_LT(r.rows[1].customer, r.rows[2].customer);
    EXPECT_EQ(r.rows[3].customer, "北站食堂"_gbk);
    // An opening balance is a debt, not money received, so it gives no date of last payment.
    EXPECT_EQ(r.rows[3].lastPayment, std::nullopt);
    EXPECT_EQ(r.total, fen("190.00"));
}

TEST_F(AccountsTest, ThePriceFileAndThePaymentFileAreWrittenByteForByte) {
    const Files before = folder();
    // All the changes up to the commit share one set of staged files, so each must build on those
    // staged before it; otherwise the last would drop the earlier prices from the file.
    StagedFiles files = rt.stageFiles();
    stageBusiness(files, dir.path(), gbk("鑫盛配送"), gbk("0571-88886666"));
    stagePrice(files, dir.path(), {}, date("2024年5月1日"), fen("3.5"));
    stagePrice(files, dir.path(), gbk("东街饭店"), date("2024年5月1日"), fen("3.50"));
    stagePrice(files, dir.path(), gbk("西街面馆"), date("2024年5月1日"), fen("4"));
    stagePrice(files, dir.path(), gbk("东街饭店"), date("2024年5月16日"), fen("4.00"));
    stagePrice(files, dir.path(), gbk("东街饭店"), date("2024年5月1日"), fen("3.60"));  // the same day again
    ASSERT_EQ(files.commit(), std::nullopt);
    pay("东街饭店", "2024年5月20日", "50.00", "现金");
    // The comma in the name and the quotes in the remark would break a plain CSV line. The file
    // comparison checks how they are written, and the entries read at the end check that they come
    // back unchanged.
    pay("酒家,北店", "2024年5月21日", "-10.00", "其他", "更正 \"多收\"");

    EXPECT_EQ(readBytes(dir / u8"账款" / u8"单价.ini"), readBytes(fixture("accounts/单价.ini")));
    EXPECT_EQ(readBytes(dir / u8"账款" / u8"收款流水" / u8"2024年5月.csv"),
              readBytes(fixture("accounts/收款流水-2024年5月.csv")));

    StagedFiles again = rt.stageFiles();
    AccountBook book(again, dir.path());
    EXPECT_EQ(book.prices().businessName, "鑫盛配送"_gbk);
    // The second price entered for 1 May replaced the first, and 4.00 starts only on the 16th. A
    // customer without a price gets the default, but not before the default's first date.
    EXPECT_EQ(book.prices().priceOn(gbk("东街饭店"), date("2024年5月15日")), fen("3.60"));
    EXPECT_EQ(book.prices().priceOn(gbk("南门超市"), date("2024年5月15日")), fen("3.50"));
    EXPECT_EQ(book.prices().priceOn(gbk("南门超市"), date("2024年4月30日")), std::nullopt);
    ASSERT_EQ(book.entriesOf(gbk("酒家,北店")).size(), 1u);
    EXPECT_EQ(book.entriesOf(gbk("酒家,北店"))[0].remark, gbk("更正 \"多收\""));
    EXPECT_EQ(book.entriesOf(gbk("酒家,北店"))[0].amount, fen("-10.00"));
}

TEST_F(AccountsTest, HandEditedLinesThatAreNoPriceArePassedOverAndNamed) {
    fs::create_directories(dir / u8"账款");
    writeBytes(dir / u8"账款" / u8"单价.ini",
               gbk("; 手工加的说明\r\n[默认单价]\r\n2024年5月1日=三元\r\n2024年5月2日=2.00\r\n"
                   "[2024年5月1日]\r\n东街饭店=-1\r\n西街面馆=4\r\n[备注]\r\n东街饭店=老客户\r\n"));
    StagedFiles files = rt.stageFiles();
    AccountBook book(files, dir.path());
    EXPECT_EQ(book.prices().priceOn(gbk("西街面馆"), date("2024年5月1日")), fen("4.00"));
    // Neither line for 1 May can be used: the customer's own is negative and the default is no
    // number. From the 2nd the readable default serves this customer too.
    EXPECT_EQ(book.prices().priceOn(gbk("东街饭店"), date("2024年5月1日")), std::nullopt);
    EXPECT_EQ(book.prices().priceOn(gbk("东街饭店"), date("2024年5月2日")), fen("2.00"));
    // The two bad price lines, "三元" and "-1". The remark under [备注] is not counted, as that
    // section is neither the default's nor a date's.
    EXPECT_EQ(book.prices().unreadable.size(), 2u);
}

}  // namespace
}  // namespace songhuo
