// What is owed by age and the balances paid ahead, to the fen: through
// deliveries recorded in the main window and payment lines as the payment
// window writes them, read by a book of the files and by the accounts kept
// between operations alike.
#include <gtest/gtest.h>

#include <algorithm>

#include "accounts/account_book.h"
#include "accounts/operations.h"
#include "accounts/receivables_view.h"
#include "accounts/accounts_test.h"
#include "money/aging.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

TEST(AgeBandTest, ThirtySixtyAndNinetyDaysOldAreStillInTheYoungerBand) {
    const struct {
        long days;
        int band;
    } cases[] = {{-3, 0}, {0, 0}, {30, 0}, {31, 1}, {60, 1}, {61, 2}, {90, 2}, {91, 3}, {4000, 3}};
    for (const auto& c : cases) EXPECT_EQ(ageBand(c.days), c.band) << c.days;
}

class AgingTest : public AccountsFolderTest {
protected:
    // 2024年4月20日 as the date boxes take it.
    void deliverOn(const std::string& on, const std::string& customer, const std::string& quantity) {
        const std::string d = decodeGbk(dateText(date(on)));
        const std::size_t month = d.find("月") + std::string("月").size();
        setDate(d.substr(0, month), d.substr(month));
        deliver(customer, quantity);
    }
    Receivables fromTheFiles(const std::string& on) {
        StagedFiles files = rt.stageFiles();
        return buildReceivables(files, dir.path(), date(on));
    }
    // As the window reads it: from the accounts kept between operations.
    Receivables kept(const std::string& on) { return loadReceivables(rt, date(on)); }
};

struct Entry {
    const char* date;
    const char* yuan;
    const char* way;
};

AgeBands bands(const char* a, const char* b, const char* c, const char* d) { return {fen(a), fen(b), fen(c), fen(d)}; }

// Each case a customer of its own in one folder, at 2.00 a piece from
// 2024年1月1日 (nothing before). Unless a case says otherwise, it has four
// deliveries, one in each band at 2024年4月30日:
//   2024年1月10日 10 → 20.00, 111 days old
//   2024年2月20日  5 → 10.00,  70 days
//   2024年3月25日  3 →  6.00,  36 days
//   2024年4月20日  4 →  8.00,  10 days      44.00 in all
struct AgingCase {
    const char* customer;
    std::vector<std::pair<const char*, const char*>> deliveries;
    std::vector<Entry> entries;
    const char* owed;  // at 2024年4月30日, with a minus sign where in credit
    AgeBands byAge;    // 30天内, 31–60天, 61–90天, 90天以上
    int unpriced = 0;
};

const std::vector<std::pair<const char*, const char*>> kFourBands{
    {"2024年1月10日", "10"}, {"2024年2月20日", "5"}, {"2024年3月25日", "3"}, {"2024年4月20日", "4"}};

std::vector<AgingCase> agingCases() {
    auto with = [](std::vector<std::pair<const char*, const char*>> more) {
        more.insert(more.begin(), kFourBands.begin(), kFourBands.end());
        return more;
    };
    return {
        {"未付", kFourBands, {}, "44.00", bands("8.00", "6.00", "10.00", "20.00")},
        // The oldest delivery, exactly.
        {"恰好一笔", kFourBands, {{"2024年4月1日", "20.00", "现金"}}, "24.00", bands("8.00", "6.00", "10.00", "0.00")},
        {"部分一笔", kFourBands, {{"2024年1月15日", "5.00", "微信"}}, "39.00", bands("8.00", "6.00", "10.00", "15.00")},
        // Two deliveries and half of the third, over two payments.
        {"几笔", kFourBands, {{"2024年2月1日", "20.00", "现金"}, {"2024年4月1日", "13.00", "转账"}}, "11.00",
         bands("8.00", "3.00", "0.00", "0.00")},
        // 13.00 paid by mistake taken back: the third and part of the second
        // are owed again, the most recently settled first.
        {"更正",
         kFourBands,
         {{"2024年4月1日", "33.00", "现金"}, {"2024年4月2日", "-13.00", "现金"}},
         "24.00",
         bands("8.00", "6.00", "10.00", "0.00")},
        // A correction with nothing paid before: owed from its own date.
        {"只有更正", kFourBands, {{"2024年4月25日", "-10.00", "其他"}}, "54.00", bands("18.00", "6.00", "10.00", "20.00")},
        // The opening balance is the oldest: it is settled first.
        {"期初",
         kFourBands,
         {{"2023年12月1日", "50.00", "期初欠款"}, {"2024年3月1日", "60.00", "现金"}},
         "34.00",
         bands("8.00", "6.00", "10.00", "10.00")},
        // A delivery before any price: no amount, no age, counted unpriced;
        // one taken back (a return) settles the oldest, as a payment.
        {"未计价", with({{"2023年12月20日", "7"}, {"2024年4月22日", "-2"}}), {}, "40.00",
         bands("8.00", "6.00", "10.00", "16.00"), 1},
        {"预存", kFourBands, {{"2024年1月2日", "100.00", "现金"}}, "-56.00", bands("0.00", "0.00", "0.00", "0.00")},
        {"手改", kFourBands, {}, "48.00", bands("12.00", "6.00", "10.00", "20.00")},
        // A month of a customer that pays ahead: an opening balance, 100.00
        // ahead, deliveries against it, a correction of the payment.
        {"整月",
         {{"2024年4月3日", "10"}, {"2024年4月10日", "20"}, {"2024年4月28日", "25"}},
         {{"2024年4月1日", "15.00", "期初欠款"},
          {"2024年4月2日", "100.00", "微信"},
          {"2024年4月12日", "-20.00", "微信"},
          {"2024年4月29日", "10.00", "现金"}},
         "35.00",
         bands("35.00", "0.00", "0.00", "0.00")},
    };
}

TEST_F(AgingTest, PaymentsSettleTheOldestAmountsFirstAndTheAgesAddUpToWhatIsOwed) {
    price("", "2024年1月1日", "2.00");
    const std::vector<AgingCase> cases = agingCases();
    for (const AgingCase& c : cases) {
        for (const auto& [on, quantity] : c.deliveries) deliverOn(on, c.customer, quantity);
        for (const Entry& e : c.entries) pay(c.customer, e.date, e.yuan, e.way);
    }
    // A ledger edited by hand: 2 more in March's total, under a day that
    // is no date. One price holds all March, so the month is owed whole
    // (4.00 more); what no dated day shows counts from the month's last day,
    // 30 days old at 2024年4月30日.
    const fs::path edited = dir / pathFromUtf8("手改.ini");
    std::string ledger = readBytes(edited);
    for (const auto& [from, to] : {std::pair{"2024年3月=3", "2024年3月=5"},
                                   std::pair{"2024年3月25日=3\r\n", "2024年3月25日=3\r\n3月底=2\r\n"}}) {
        const std::size_t at = ledger.find(gbk(from));
        ASSERT_NE(at, std::string::npos) << from;
        ledger.replace(at, gbk(from).size(), gbk(to));
    }
    writeBytes(edited, ledger);
    // The figures, both ways, at a date with one delivery in each band.
    for (const Receivables& r : {fromTheFiles("2024年4月30日"), kept("2024年4月30日")}) {
        ASSERT_EQ(r.rows.size(), cases.size());
        AgeBands total{};
        Fen owed = 0, credit = 0;
        for (const AgingCase& c : cases) {
            SCOPED_TRACE(c.customer);
            auto row = std::find_if(r.rows.begin(), r.rows.end(),
                                    [&](const Receivable& row) { return row.customer == gbk(c.customer); });
            ASSERT_NE(row, r.rows.end());
            EXPECT_EQ(yuanText(row->owed), c.owed);
            EXPECT_EQ(row->byAge, c.byAge);
            EXPECT_EQ(row->unpriced, c.unpriced);
            for (int band = 0; band < kAgeBands; ++band) total[band] += c.byAge[band];
            (row->owed > 0 ? owed : credit) += row->owed > 0 ? row->owed : -row->owed;
        }
        EXPECT_EQ(r.byAge, total);
        EXPECT_EQ(r.total, owed);
        EXPECT_EQ(r.credit, credit);
        EXPECT_EQ(r.total, fen("353.00"));
        EXPECT_EQ(r.credit, fen("56.00"));
    }
    // Every few days from before the first delivery to months after the
    // last, where old months are priced whole and young ones by the day:
    // the ages add up to what is owed, what is owed is what the label and
    // the statement say, and the kept accounts agree.
    for (Date d = date("2023年12月25日"); d < date("2024年9月1日"); d = {d.year, d.month, d.day + 4}) {
        if (d.day > daysInMonth({d.year, d.month})) d = firstDay(d.month == 12 ? YearMonth{d.year + 1, 1} : YearMonth{d.year, d.month + 1});
        const std::string on = decodeGbk(dateText(d));
        SCOPED_TRACE(on);
        const Receivables files = fromTheFiles(on), fromKept = kept(on);
        StagedFiles read = rt.stageFiles();
        AccountBook book(read, dir.path());
        for (std::size_t i = 0; i < files.rows.size(); ++i) {
            const Receivable& row = files.rows[i];
            Fen sum = 0;
            for (const Fen age : row.byAge) sum += age;
            EXPECT_EQ(sum, std::max<Fen>(row.owed, 0)) << decodeGbk(row.customer);
            EXPECT_EQ(row.owed, book.owedAt(row.customer, d).owed) << decodeGbk(row.customer);
            EXPECT_EQ(fromKept.rows[i].customer, row.customer);
            EXPECT_EQ(fromKept.rows[i].owed, row.owed);
            EXPECT_EQ(fromKept.rows[i].byAge, row.byAge);
        }
    }
}

TEST_F(AgingTest, TheReceivablesListThoseInCreditLastWithTheirBalanceAndTotalsApart) {
    price("", "2024年1月1日", "3.50");
    deliverOn("2024年5月2日", "东街饭店", "10");   // 35.00, 29 days old at 2024年5月31日
    deliverOn("2024年3月1日", "南门超市", "2");    // 7.00, 91 days
    pay("西湖酒家", "2024年5月1日", "100.00", "期初欠款");
    pay("西湖酒家", "2024年5月3日", "120.00");      // 20.00 ahead
    pay("北站食堂", "2024年5月3日", "5.00", "期初欠款");
    pay("北站食堂", "2024年5月4日", "5.00");        // owes nothing
    pay("老王", "2024年5月5日", "50.00");
    deliverOn("2024年5月6日", "老王", "2");         // 43.00 left ahead

    const Receivables r = kept("2024年5月31日");
    const ReportView view = receivablesView(r);
    EXPECT_EQ(view.columns, (std::vector<std::string>{"客户", "应收金额", "30天内", "31–60天", "61–90天", "90天以上",
                                                      "预存余额", "最后收款日", "距今天数", "未计价送货"}));
    EXPECT_EQ(view.rightAligned,
              (std::vector<bool>{false, true, true, true, true, true, true, false, true, true}));
    std::vector<std::string> rows;
    for (const auto& row : view.rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) line += (i > 0 ? "|" : "") + row[i];
        rows.push_back(line);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "东街饭店|35.00|35.00|||||||",
                        "南门超市|7.00||||7.00||||",
                        "北站食堂|0.00||||||2024年5月4日|27|",
                        "老王|0.00|||||43.00|2024年5月5日|26|",
                        "西湖酒家|0.00|||||20.00|2024年5月3日|28|",
                        "合计|42.00|35.00|0.00|0.00|7.00|63.00|||",
                    }));
}

}  // namespace
}  // namespace songhuo
