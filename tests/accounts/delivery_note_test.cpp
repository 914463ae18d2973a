// The delivery note: its number, unique and kept for a reprint also through
// a crash in its commit; its figures; its layout on every paper; and which
// delivery a statement row names.
#include "accounts/delivery_note.h"

#include <gtest/gtest.h>

#include <set>

#include "delivery/delivery_test.h"
#include "platform/csv.h"
#include "statement/statement_delivery.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

Text gbk(const std::string& utf8) { return encodeGbk(utf8).value(); }

class DeliveryNoteTest : public DeliveryTest {
protected:
    // Each delivery a second after the one before, as the operator types them.
    void record(const std::string& customer, const std::string& quantity) {
        ++host.clock.second;
        deliver(customer, quantity);
    }
    void setPrice(const std::string& customer, const char* yuan) {
        StagedFiles files = rt.stageFiles();
        stagePrice(files, dir.path(), gbk(customer), parseDate(gbk("2024年5月1日")).value(), parseYuan(yuan).value());
        stageBusiness(files, dir.path(), gbk("城东配送部"), gbk("0571-88886666"));
        ASSERT_EQ(files.commit(), std::nullopt);
    }
    // 送货单… and the note it shows, as made.
    DeliveryNote printLast() {
        const std::size_t shown = host.deliveryNotes.size();
        host.click(m::按钮12);
        EXPECT_EQ(host.deliveryNotes.size(), shown + 1);
        const Globals::Delivery& d = rt.globals.lastDelivery.value();
        StagedFiles files = rt.stageFiles();  // a reprint now: the same figures
        return std::get<DeliveryNote>(makeDeliveryNote(files, dir.path(), {d.date, d.time, d.customer, d.quantity}));
    }
    // The counter set by hand, as Notepad saves it.
    void setCounter(const std::string& last) {
        writeBytes(dir / pathFromUtf8("账款/送货单.ini"), gbk("[送货单]\r\n最后单号=" + last + "\r\n"));
    }
    std::string noteFile(const std::string& name) { return readBytes(dir / pathFromUtf8("账款/" + name)); }
};

// The texts of a page, joined, to look for what it shows.
std::string pageText(const PageLayout& page) {
    std::string all;
    for (const PageItem& i : page.items) all += i.text + "\n";
    return all;
}

TEST_F(DeliveryNoteTest, NumbersAreUniqueAndAReprintShowsTheSameNumber) {
    record("东街饭店", "10");
    printLast();
    record("东街饭店", "05");
    printLast();
    host.click(m::按钮12);  // the same delivery again
    ASSERT_EQ(host.deliveryNotes.size(), 3u);
    EXPECT_EQ(host.deliveryNotes[0].title, "送货单 000001");
    EXPECT_EQ(host.deliveryNotes[1].title, "送货单 000002");
    EXPECT_EQ(host.deliveryNotes[2].title, "送货单 000002");
    EXPECT_EQ(host.deliveryNotes[2].fileName, "送货单-000002.pdf");
    EXPECT_NE(pageText(host.deliveryNotes[2].papers[0]).find("（补打）"), std::string::npos);
    EXPECT_EQ(pageText(host.deliveryNotes[1].papers[0]).find("（补打）"), std::string::npos);

    // The files, byte for byte: a GBK INI and a UTF-8 CSV with its mark.
    EXPECT_EQ(noteFile("送货单.ini"), gbk("[送货单]\r\n最后单号=000002\r\n"));
    EXPECT_EQ(noteFile("送货单号.csv"),
              "\xEF\xBB\xBF单号,日期,录入时间,客户,数量,单价,金额,欠款,未定价笔数\r\n"
              "000001,2024年5月7日,2024-03-05 09:30:01,东街饭店,10,,,,0\r\n"
              "000002,2024年5月7日,2024-03-05 09:30:02,东街饭店,05,,,,0\r\n");
}

// A reprint is the same document: the figures as the note first showed
// them, kept on its line, whatever was paid or priced since; a line kept
// before the figures were (five fields) or one whose figures were edited
// into something else gives today's, as it always did.
TEST_F(DeliveryNoteTest, AReprintShowsTheFiguresTheNoteFirstShowed) {
    setPrice("东街饭店", "3.50");
    record("东街饭店", "1");
    record("东街饭店", "100");
    const DeliveryNote first = printLast();  // printed, then printed again at once
    EXPECT_EQ(first.owed, 35350);
    EXPECT_TRUE(first.reprint);
    EXPECT_EQ(noteFile("送货单号.csv"), "\xEF\xBB\xBF单号,日期,录入时间,客户,数量,单价,金额,欠款,未定价笔数\r\n"
                                         "000001,2024年5月7日,2024-03-05 09:30:02,东街饭店,100,3.50,350.00,353.50,0\r\n");
    {
        StagedFiles files = rt.stageFiles();
        const PaymentEntry paid{gbk("2024年5月7日"), "2024-05-07 18:00:00", gbk("东街饭店"), 30000, gbk("现金"), {}};
        ASSERT_EQ(stagePaymentEntry(files, dir.path(), paid), std::nullopt);
        stagePrice(files, dir.path(), gbk("东街饭店"), parseDate(gbk("2024年5月1日")).value(), 500);
        ASSERT_EQ(files.commit(), std::nullopt);
    }
    const std::string recordBefore = noteFile("送货单号.csv");
    host.click(m::按钮12);  // 补打
    ASSERT_EQ(host.deliveryNotes.size(), 2u);
    const std::string text = pageText(host.deliveryNotes.back().papers[0]);
    for (const char* shown : {"（补打）", "单号：000001", "\n3.50\n", "\n350.00\n", "本次送货后欠款合计：353.50 元"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
    }
    EXPECT_EQ(noteFile("送货单号.csv"), recordBefore) << "a reprint writes nothing";

    // The next delivery's note has today's figures: 5.00 from the 1st.
    record("东街饭店", "2");
    const DeliveryNote next = printLast();
    EXPECT_EQ(next.unitPrice, 500);
    EXPECT_EQ(next.owed, 50500 + 1000 - 30000);

    // Lines without the figures, and figures no program wrote: today's.
    const struct {
        const char* line;
        std::optional<Fen> owed;
    } kept[] = {
        {"000007,2024年5月7日,2024-03-05 09:30:02,东街饭店,100\r\n", 51500 - 30000},
        {"000007,2024年5月7日,2024-03-05 09:30:02,东街饭店,100,3.50,350.00,三百,0\r\n", 51500 - 30000},
        {"000007,2024年5月7日,2024-03-05 09:30:02,东街饭店,100,3.50,350.00,353.50,x\r\n", 51500 - 30000},
        {"000007,2024年5月7日,2024-03-05 09:30:02,东街饭店,100,3.50,350.00,123456789012.35,0\r\n", 12345678901235},
        {"000007,2024年5月7日,2024-03-05 09:30:02,东街饭店,100,3.50,350.00,-65.00,0\r\n", -6500},
        {"000007,2024年5月7日,2024-03-05 09:30:02,东街饭店,100,3.50,350.00,353.5,0\r\n", 51500 - 30000},
        {"000007,2024年5月7日,2024-03-05 09:30:02,东街饭店,100,,,,0\r\n", std::nullopt},
    };
    for (const auto& k : kept) {
        SCOPED_TRACE(k.line);
        writeBytes(dir / pathFromUtf8("账款/送货单号.csv"), std::string("\xEF\xBB\xBF单号,日期,录入时间,客户,数量\r\n") + k.line);
        StagedFiles files = rt.stageFiles();
        const DeliveryNote again = std::get<DeliveryNote>(
            makeDeliveryNote(files, dir.path(), {gbk("2024年5月7日"), "2024-03-05 09:30:02", gbk("东街饭店"), "100"}));
        EXPECT_EQ(again.number, "000007");
        EXPECT_EQ(again.owed, k.owed);
    }
    // A new line under an older file's header of five: the file as it was,
    // the line added with its figures.
    record("东街饭店", "3");
    printLast();
    EXPECT_EQ(noteFile("送货单号.csv"), "\xEF\xBB\xBF单号,日期,录入时间,客户,数量\r\n"
                                         "000007,2024年5月7日,2024-03-05 09:30:02,东街饭店,100,,,,0\r\n"
                                         "000008,2024年5月7日,2024-03-05 09:30:04,东街饭店,3,5.00,15.00,"
                                         "230.00,0\r\n");
}

TEST_F(DeliveryNoteTest, NumbersGoOnPastAHandEditedCounterOrRecordNeverBack) {
    record("东街饭店", "10");
    fs::create_directories(dir / pathFromUtf8("账款"));
    setCounter("41");
    EXPECT_EQ(printLast().number, "000042");
    // The counter set back by hand: the record still knows 42.
    setCounter("7");
    record("西街面馆", "3");
    EXPECT_EQ(printLast().number, "000043");
}

TEST_F(DeliveryNoteTest, WithoutADeliveryRecordedItSaysSoAndTouchesNothing) {
    host.click(m::按钮12);
    EXPECT_TRUE(host.deliveryNotes.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "提示");
    EXPECT_TRUE(folderUntouched());
}

TEST_F(DeliveryNoteTest, AFailedDeliveryIsNotTheOneToPrint) {
    record("东街饭店", "10");
    disk.failAt = disk.calls + 1;
    record("西街面馆", "3");
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(rt.globals.lastDelivery->customer, gbk("东街饭店"));
}

TEST_F(DeliveryNoteTest, TheWorkedExampleAtThreeFiftyAndADeliveryWithoutAPrice) {
    setPrice("东街饭店", "3.50");
    record("东街饭店", "10");
    record("东街饭店", "05");
    const DeliveryNote n = printLast();
    EXPECT_EQ(n.businessName, gbk("城东配送部"));
    EXPECT_EQ(n.unitPrice, parseYuan("3.50"));
    EXPECT_EQ(n.amount, parseYuan("17.50"));
    EXPECT_EQ(n.owed, parseYuan("52.50"));  // both deliveries of the day
    const std::string text = pageText(host.deliveryNotes.back().papers[0]);
    for (const char* shown : {"城东配送部", "电话：0571-88886666", "单号：000001", "客户：东街饭店", "2024年5月7日",
                              "录入时间：2024-03-05 09:30:02", "05", "3.50", "17.50", "本次送货后欠款合计：52.50 元",
                              "送货人：", "收货人签字："}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    }

    record("西街面馆", "3");  // no price of its own, no default
    const DeliveryNote unpriced = printLast();
    EXPECT_EQ(unpriced.unitPrice, std::nullopt);
    EXPECT_EQ(unpriced.amount, std::nullopt);
    EXPECT_EQ(unpriced.owed, std::nullopt);  // no accounts at all: nothing to owe in money
    const std::string shown = pageText(host.deliveryNotes.back().papers[0]);
    EXPECT_NE(shown.find("本次送货后欠款合计：未定价"), std::string::npos);
    EXPECT_EQ(shown.find("0.00"), std::string::npos);  // never 0 for a missing price

    // A customer with accounts and an unpriced delivery: the owed amount
    // says what it leaves out.
    {
        StagedFiles files = rt.stageFiles();
        const PaymentEntry opening{gbk("2024年5月1日"), "2024-05-01 08:00:00", gbk("西街面馆"), 2000,
                                   openingBalanceWay(), {}};
        ASSERT_EQ(stagePaymentEntry(files, dir.path(), opening), std::nullopt);
        ASSERT_EQ(files.commit(), std::nullopt);
    }
    record("西街面馆", "4");
    host.click(m::按钮12);
    const std::string withOpening = pageText(host.deliveryNotes.back().papers[0]);
    EXPECT_NE(withOpening.find("本次送货后欠款合计：20.00 元"), std::string::npos) << withOpening;
    EXPECT_NE(withOpening.find("另有 2 笔送货未定价"), std::string::npos) << withOpening;
}

// 显示单价和金额, per customer: cleared, the customer's notes show the
// quantity and the signatures only, from then on and after a restart;
// another customer's notes keep their figures. Kept in the counter file,
// byte for byte beside its counter, and read as a hand edit leaves it.
TEST_F(DeliveryNoteTest, NotesWithoutPricesAreTheCustomersChoiceKeptInTheCounterFile) {
    setPrice("东街饭店", "3.50");
    record("东街饭店", "10");
    host.click(m::按钮12);
    ASSERT_TRUE(host.deliveryNotes.back().choice);
    EXPECT_EQ(host.deliveryNotes.back().choice->caption, "显示单价和金额");
    EXPECT_TRUE(host.deliveryNotes.back().choice->ticked);

    DeliveryNoteWindowState preview;
    preview.show(host.deliveryNotes.back());
    preview.tick(false);  // shows the note again, as the host's window does
    ASSERT_EQ(host.deliveryNotes.size(), 2u);
    EXPECT_FALSE(host.deliveryNotes.back().choice->ticked);
    EXPECT_EQ(host.deliveryNotes.back().title, "送货单 000001");
    for (const PageLayout& paper : host.deliveryNotes.back().papers) {
        const std::string text = pageText(paper);
        for (const char* kept : {"单号：000001", "客户：东街饭店", "送货日期", "数量", "10", "收货人签字："}) {
            EXPECT_NE(text.find(kept), std::string::npos) << kept;
        }
        for (const char* gone : {"单价", "金额", "3.50", "35.00", "欠款"}) {
            EXPECT_EQ(text.find(gone), std::string::npos) << gone << " on " << paper.paperName;
        }
    }
    EXPECT_EQ(noteFile("送货单.ini"), gbk("[送货单]\r\n最后单号=000001\r\n[显示单价和金额]\r\n东街饭店=否\r\n"));

    record("西街面馆", "3");
    host.click(m::按钮12);
    EXPECT_TRUE(host.deliveryNotes.back().choice->ticked) << "another customer's notes";
    record("东街饭店", "4");
    host.click(m::按钮12);
    EXPECT_FALSE(host.deliveryNotes.back().choice->ticked) << "the choice holds for the next note";

    // Ticked again, and as Notepad leaves the line.
    preview.show(host.deliveryNotes.back());
    preview.tick(true);
    EXPECT_TRUE(host.deliveryNotes.back().choice->ticked);
    EXPECT_NE(pageText(host.deliveryNotes.back().papers[0]).find("3.50"), std::string::npos);
    EXPECT_NE(noteFile("送货单.ini").find(gbk("东街饭店=是")), std::string::npos);
    writeBytes(dir / pathFromUtf8("账款/送货单.ini"), gbk("[送货单]\n最后单号=3\n[显示单价和金额]\n东街饭店 = 否\n"));
    StagedFiles files = rt.stageFiles();
    EXPECT_FALSE(notesShowPrices(files, dir.path(), gbk("东街饭店")));
    EXPECT_TRUE(notesShowPrices(files, dir.path(), gbk("西街面馆")));
}

// Where the choice cannot be kept, nothing changes: the file, and the box.
TEST_F(DeliveryNoteTest, AChoiceThatCannotBeKeptLeavesTheNoteAsItWas) {
    record("东街饭店", "10");
    host.click(m::按钮12);
    const std::string before = noteFile("送货单.ini");
    DeliveryNoteWindowState preview;
    preview.show(host.deliveryNotes.back());
    disk.failAt = disk.calls + 1;
    preview.tick(false);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "错误");
    EXPECT_TRUE(host.deliveryNotes.back().choice->ticked);
    EXPECT_EQ(noteFile("送货单.ini"), before);
}

// Paid ahead: the note says what is left of the balance, not a debt below
// zero; once a delivery uses it up, the debt again.
TEST_F(DeliveryNoteTest, ACustomerInCreditAfterTheDeliveryReadsItsBalance) {
    setPrice("东街饭店", "3.50");
    {
        StagedFiles files = rt.stageFiles();
        const PaymentEntry ahead{gbk("2024年5月1日"), "2024-05-01 08:00:00", gbk("东街饭店"), 10000, gbk("现金"), {}};
        ASSERT_EQ(stagePaymentEntry(files, dir.path(), ahead), std::nullopt);
        ASSERT_EQ(files.commit(), std::nullopt);
    }
    record("东街饭店", "10");
    EXPECT_EQ(printLast().owed, -6500);
    const std::string inCredit = pageText(host.deliveryNotes.back().papers[0]);
    EXPECT_NE(inCredit.find("本次送货后预存余额：65.00 元"), std::string::npos) << inCredit;
    EXPECT_EQ(inCredit.find("欠款"), std::string::npos) << inCredit;
    record("东街饭店", "20");
    printLast();
    const std::string owing = pageText(host.deliveryNotes.back().papers[0]);
    EXPECT_NE(owing.find("本次送货后欠款合计：5.00 元"), std::string::npos) << owing;
}

TEST_F(DeliveryNoteTest, WithoutTheBusinessTheNoteStillPrintsWithItsLinesBlank) {
    record("东街饭店", "10");
    host.click(m::按钮12);
    ASSERT_EQ(host.deliveryNotes.size(), 1u);
    const std::string text = pageText(host.deliveryNotes[0].papers[0]);
    EXPECT_EQ(host.deliveryNotes[0].papers[0].items[0].text, "");
    EXPECT_NE(text.find("电话：\n"), std::string::npos);
    EXPECT_NE(text.find("未定价"), std::string::npos);
}

// A note cut short at every step of its commit, the process dying there:
// the next notes never get a number that was shown, or that another
// delivery holds in the record.
TEST_F(DeliveryNoteTest, ANoteCutShortInItsCommitNeverReusesANumber) {
    const LoggedDelivery a{gbk("2024年5月7日"), "2024-05-07 09:00:00", gbk("东街饭店"), "10"};
    const LoggedDelivery b{gbk("2024年5月7日"), "2024-05-07 10:00:00", gbk("东街饭店"), "5"};
    const LoggedDelivery c{gbk("2024年5月8日"), "2024-05-08 09:00:00", gbk("西街面馆"), "3"};
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        host.folder = dir / std::to_string(step);
        fs::create_directories(host.folder);
        host.deliveryNotes.clear();
        host.messages.clear();
        openDeliveryNote(rt, a);
        const int before = disk.calls;
        disk.deadFrom = before + step;
        openDeliveryNote(rt, b);
        const bool cut = disk.calls >= disk.deadFrom;
        disk.deadFrom = 0;
        openDeliveryNote(rt, b);  // after the restart
        openDeliveryNote(rt, c);

        std::map<std::string, std::set<std::string>> numbers;  // title -> the deliveries shown under it
        const std::vector<std::string> order = cut && host.deliveryNotes.size() == 3
                                                   ? std::vector<std::string>{"a", "b", "c"}
                                                   : std::vector<std::string>{"a", "b", "b", "c"};
        ASSERT_EQ(host.deliveryNotes.size(), order.size());
        for (std::size_t i = 0; i < order.size(); ++i) numbers[host.deliveryNotes[i].title].insert(order[i]);
        EXPECT_EQ(numbers.size(), 3u);
        for (const auto& [title, deliveries] : numbers) EXPECT_EQ(deliveries.size(), 1u) << title;

        // The record: one line per number.
        std::set<std::string> recorded;
        for (const CsvRecord& r : parseCsv(readBytes(host.folder / pathFromUtf8("账款/送货单号.csv")))) {
            EXPECT_TRUE(recorded.insert(r[0]).second) << r[0];
        }
        if (!cut) {
            // Every step of the commit was cut once: the lock, the journal,
            // both files, the renames and the journal's removal.
            EXPECT_GT(step, 8);
            break;
        }
    }
}

Statement statementOf(Runtime& rt, const std::string& customer) {
    StagedFiles files = rt.stageFiles();
    return buildStatement(files, rt.runDirectory(), gbk(customer), gbk("2024年5月"));
}

TEST_F(DeliveryNoteTest, AStatementRowNamesItsDeliveryAndATotalNone) {
    record("东街饭店", "10");
    setDate("2024年5月", "9日");
    record("东街饭店", "05");
    const Statement s = statementOf(rt, "东街饭店");
    const std::vector<StatementRow> rows = statementRows(s);
    ASSERT_EQ(rows.size(), 4u);  // two deliveries, the month total, the running total
    const LoggedDelivery second{gbk("2024年5月9日"), "2024-03-05 09:30:02", gbk("东街饭店"), "05"};
    EXPECT_EQ(deliveryOfRow(s, 1), second);
    EXPECT_EQ(deliveryOfRow(s, 0)->quantity, "10");
    EXPECT_EQ(deliveryOfRow(s, 2), std::nullopt);
    EXPECT_EQ(deliveryOfRow(s, 3), std::nullopt);
    EXPECT_EQ(deliveryOfRow(s, 99), std::nullopt);

    // A day only the ledger knows has no log line to name it by.
    const Statement ledgerOnly = reconcileStatement(gbk("东街饭店"), gbk("2024年5月"),
                                                    {.total = 7, .days = {{gbk("2024年5月3日"), "7"}}}, {});
    EXPECT_EQ(deliveryOfRow(ledgerOnly, 0), std::nullopt);
}

// Every item on the sheet, 5 mm in from its edges (what printers leave
// unprinted), and every text within its box, for names of any length.
TEST(DeliveryNoteLayout, EveryItemLiesOnThePaperAndEveryTextInItsBox) {
    DeliveryNote n;
    n.businessName = gbk("城东新区幸福路蔬菜水果粮油副食品批发配送有限公司第二分部");
    n.businessPhone = gbk("0571-88886666 / 13900001111");
    n.number = "000123";
    n.delivery = {gbk("2024年12月31日"), "2024-12-31 23:59:59", gbk("东街饭店东街饭店东街饭店东街饭店东街饭店"),
                  "2147483647"};
    n.unitPrice = kMostPrice - 1;
    n.amount = kMostFen - 1;
    n.owed = -(kMostFen - 1);
    n.unpriced = 1234;
    n.reprint = true;
    const struct {
        Paper paper;
        double width, height;
    } papers[] = {{Paper::Form241x140, 241, 140}, {Paper::A5Landscape, 210, 148}, {Paper::A4Portrait, 210, 297}};
    for (const auto& p : papers) {
        const PageLayout page = deliveryNoteLayout(n, p.paper);
        SCOPED_TRACE(page.paperName);
        EXPECT_EQ(page.width, p.width);
        EXPECT_EQ(page.height, p.height);
        for (const PageItem& i : page.items) {
            SCOPED_TRACE(i.text);
            EXPECT_GE(std::min(i.x, i.x + i.width), 5);
            EXPECT_GE(std::min(i.y, i.y + i.height), 5);
            EXPECT_LE(std::max(i.x, i.x + i.width), p.width - 5);
            EXPECT_LE(std::max(i.y, i.y + i.height), p.height - 5);
            if (i.kind == PageItem::Kind::Text) {
                EXPECT_LE(estimatedTextWidth(i.text, i.points), i.width);
                EXPECT_LE(i.points * 25.4 / 72, i.height + 0.5);
            }
        }
    }
}

}  // namespace
}  // namespace songhuo
