// Containers and their deposits, and prepaid tickets: their files byte for
// byte, and every figure to the unit and the fen, on deliveries recorded
// through the main window.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "accounts/account_book.h"
#include "accounts/accounts_test.h"
#include "accounts/delivery_note.h"
#include "accounts/holdings_view.h"
#include "accounts/kept_accounts.h"
#include "accounts/receivables_view.h"
#include "containers/bookings.h"
#include "containers/kept_movements.h"
#include "import/spreadsheet_import.h"
#include "platform/folder_watch.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

constexpr const char* kBom = "\xEF\xBB\xBF";
const std::string kContainerHeader = std::string(kBom) + "日期,录入时间,客户,项目,送出,收回,押金,备注\r\n";
const std::string kTicketHeader = std::string(kBom) + "日期,录入时间,客户,项目,张数,赠送,金额,方式,备注\r\n";

class ContainersTest : public AccountsFolderTest {
protected:
    // Containers for the customers, at the deposit each.
    void useContainers(const std::vector<std::string>& customers, const char* depositEach = "30.00") {
        StagedFiles files = rt.stageFiles();
        stageContainerSettings(files, dir.path(), defaultContainerName(), fen(depositEach));
        for (const std::string& c : customers) stageContainersFor(files, dir.path(), gbk(c), true);
        ASSERT_EQ(files.commit(), std::nullopt);
    }
    KeptMovements kept() {
        StagedFiles files = rt.stageFiles();
        KeptMovements k;
        k.update(files, dir.path());
        return k;
    }
    // A line booked as the windows book it: refused where the figures say
    // so, with the refusal given back.
    std::optional<std::string> book(const ContainerMove& m) {
        StagedFiles files = rt.stageFiles();
        KeptMovements k;
        k.update(files, dir.path());
        if (auto why = containerMoveRefusal(k, m)) return decodeGbk(*why);
        EXPECT_EQ(stageContainerMove(files, dir.path(), m), std::nullopt);
        EXPECT_EQ(files.commit(), std::nullopt);
        return std::nullopt;
    }
    std::optional<std::string> book(const TicketMove& m) {
        StagedFiles files = rt.stageFiles();
        KeptMovements k;
        k.update(files, dir.path());
        if (auto why = ticketMoveRefusal(k, m)) return decodeGbk(*why);
        EXPECT_EQ(stageTicketBooking(files, dir.path(), m), std::nullopt);
        EXPECT_EQ(files.commit(), std::nullopt);
        return std::nullopt;
    }
    static ContainerMove back(const std::string& on, const std::string& customer, int count, const char* deposit = "0") {
        return {gbk(on), "2024-05-20 17:02:11", gbk(customer), ContainerItem::Return, 0, count, fen(deposit), {}};
    }
    static ContainerMove deposit(const std::string& on, const std::string& customer, const char* yuan) {
        return {gbk(on), "2024-05-20 17:02:11", gbk(customer), ContainerItem::Deposit, 0, 0, fen(yuan), {}};
    }
    static TicketMove sale(const std::string& on, const std::string& customer, int count, int free, const char* yuan,
                           const std::string& way = "现金") {
        return {gbk(on), "2024-05-20 17:02:11", gbk(customer), TicketItem::Sale, count, free, fen(yuan), gbk(way), {}};
    }
    static TicketMove refund(const std::string& on, const std::string& customer, int count, const char* yuan,
                             const std::string& way = "现金") {
        return {gbk(on), "2024-05-20 17:02:11", gbk(customer), TicketItem::Refund, count, 0, fen(yuan), gbk(way), {}};
    }
    Owed owed(const std::string& customer, const std::string& on) {
        StagedFiles files = rt.stageFiles();
        AccountBook book(files, dir.path());
        return book.owedAt(gbk(customer), date(on));
    }
    void deliverOn(const std::string& yearMonth, const std::string& day, const std::string& customer,
                   const std::string& quantity, const std::string& returned = "") {
        setDate(yearMonth, day);
        host.type(m::编辑框18, returned);
        deliver(customer, quantity);
    }
};

TEST_F(ContainersTest, TheWorkedExampleOfTicketsToTheFen) {
    price("东街饭店", "2024年5月1日", "3.50");
    ASSERT_EQ(book(sale("2024年5月7日", "东街饭店", 20, 2, "70.00")), std::nullopt);
    EXPECT_EQ(owed("东街饭店", "2024年5月7日").owed, 0);
    EXPECT_EQ(kept().ticketsAt(gbk("东街饭店"), date("2024年5月7日")).left, 22);

    deliver("东街饭店", "5");
    EXPECT_EQ(shown(m::标签21), "应收：0.00");
    EXPECT_EQ(shown(m::标签23), "水票余 17 张");
    EXPECT_EQ(owed("东街饭店", "2024年5月7日").owed, 0);

    deliver("东街饭店", "18");
    EXPECT_EQ(shown(m::标签21), "应收：3.50");
    EXPECT_EQ(shown(m::标签23), "水票余 0 张");
    EXPECT_EQ(owed("东街饭店", "2024年5月7日").owed, fen("3.50"));
    const TicketFigures t = kept().ticketsAt(gbk("东街饭店"), date("2024年5月7日"));
    EXPECT_EQ(t, (TicketFigures{22, 22, 0, 0}));

    // The sale's line, its payment, and a line per delivery that used
    // tickets: the second used the 17 left, its 18th unit is priced.
    const Files files = folder();
    EXPECT_EQ(files.at("账款/水票流水/2024年5月.csv"),
              kTicketHeader + "2024年5月7日,2024-05-20 17:02:11,东街饭店,购买,20,2,70.00,现金,\r\n"
                              "2024年5月7日,2024-03-05 09:30:00,东街饭店,使用,5,0,0.00,,\r\n"
                              "2024年5月7日,2024-03-05 09:30:00,东街饭店,使用,17,0,0.00,,\r\n");
    EXPECT_EQ(files.at("账款/收款流水/2024年5月.csv"),
              std::string(kBom) + "日期,录入时间,客户,金额,方式,备注\r\n"
                                  "2024年5月7日,2024-05-20 17:02:11,东街饭店,70.00,现金,水票\r\n");
    EXPECT_FALSE(files.contains("账款/桶流水/2024年5月.csv"));

    // The month's statement: the tickets' money, and the units they paid for.
    StagedFiles session = rt.stageFiles();
    const Statement s = buildAccountStatement(session, dir.path(), gbk("东街饭店"), gbk("2024年5月"));
    EXPECT_EQ(s.deliveredMoney, fen("80.50"));  // 23 x 3.50
    EXPECT_EQ(s.ticketMoneyInMonth, fen("70.00"));
    EXPECT_EQ(s.ticketsUsedMoney, fen("77.00"));  // 22 x 3.50
    EXPECT_EQ(s.paidInMonth, fen("70.00"));
    EXPECT_EQ(s.owedAtEnd, fen("3.50"));
    ASSERT_TRUE(s.tickets);
    EXPECT_EQ(*s.tickets, (TicketMonth{0, 22, 22, 0, 0}));
}

// The note of a delivery that used tickets keeps quantity × price in its
// table, as the statement's rows do; where it shows prices, its tickets'
// line says what they paid of that amount, so that it is not read as owed.
// Without prices, or without a price, the line says the tickets only; a
// reprint says what the first print said, whatever the price is since.
TEST_F(ContainersTest, TheNoteSaysWhatItsTicketsPaid) {
    price("东街饭店", "2024年5月1日", "3.50");
    ASSERT_EQ(book(sale("2024年5月7日", "东街饭店", 20, 2, "70.00")), std::nullopt);
    ASSERT_EQ(book(sale("2024年5月7日", "西街面馆", 10, 0, "20.00")), std::nullopt);  // no price of its own

    const struct {
        const char* customer;
        const char* quantity;
        const char* shown;   // with prices
        const char* hidden;  // 显示单价和金额 cleared
        std::optional<Fen> amount, owed;
    } cases[] = {
        {"东街饭店", "5", "本次用水票 5 张，抵 17.50 元，水票余 17 张", "本次用水票 5 张，水票余 17 张", fen("17.50"),
         fen("0.00")},
        // The 18th unit beyond the tickets left is what is owed.
        {"东街饭店", "18", "本次用水票 17 张，抵 59.50 元，水票余 0 张", "本次用水票 17 张，水票余 0 张", fen("63.00"),
         fen("3.50")},
        {"西街面馆", "4", "本次用水票 4 张，水票余 6 张", "本次用水票 4 张，水票余 6 张", std::nullopt, fen("0.00")},
    };
    std::vector<LoggedDelivery> delivered;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.customer) + " " + c.quantity);
        ++host.clock.second;  // each delivery its own time recorded, as typed
        deliver(c.customer, c.quantity);
        const Globals::Delivery& d = rt.globals.lastDelivery.value();
        delivered.push_back({d.date, d.time, d.customer, d.quantity});
        StagedFiles files = rt.stageFiles();
        const DeliveryNote note = std::get<DeliveryNote>(makeDeliveryNote(files, dir.path(), delivered.back()));
        EXPECT_FALSE(note.reprint);
        EXPECT_EQ(note.amount, c.amount);
        EXPECT_EQ(note.owed, c.owed);
        EXPECT_EQ(decodeGbk(deliveryNoteTicketsLine(note)), c.shown);
        for (const PageLayout& paper : deliveryNotePage(note).papers) {
            bool found = false;
            for (const PageItem& item : paper.items) found = found || item.text == c.shown;
            EXPECT_TRUE(found) << paper.paperName;
        }
        DeliveryNote cleared = note;  // as the preview's box lays it out anew
        cleared.showPrices = false;
        EXPECT_EQ(decodeGbk(deliveryNoteTicketsLine(cleared)), c.hidden);
    }

    // Reprinted after the price changed: each delivery's own tickets at the
    // first print's 3.50 (水票余 is what is left at the end of the booked
    // day); and with the customer's choice cleared, the tickets alone.
    price("东街饭店", "2024年5月1日", "5.00");
    const char* reprinted[][2] = {
        {"本次用水票 5 张，抵 17.50 元，水票余 0 张", "本次用水票 5 张，水票余 0 张"},
        {cases[1].shown, cases[1].hidden},
    };
    for (const bool show : {true, false}) {
        {
            StagedFiles files = rt.stageFiles();
            ASSERT_EQ(keepNotesShowPrices(files, dir.path(), gbk("东街饭店"), show), std::nullopt);
        }
        for (std::size_t i = 0; i < 2; ++i) {
            StagedFiles files = rt.stageFiles();
            const DeliveryNote again = std::get<DeliveryNote>(makeDeliveryNote(files, dir.path(), delivered[i]));
            EXPECT_TRUE(again.reprint);
            EXPECT_EQ(decodeGbk(deliveryNoteTicketsLine(again)), reprinted[i][show ? 0 : 1]);
        }
    }
}

TEST_F(ContainersTest, ContainersGoOutWithTheDeliveriesAndComeBackAsTyped) {
    useContainers({"东街饭店"});
    // A swap leaves 收回 empty: as many back as went out, but for the first
    // delivery, to a customer holding none yet.
    deliverOn("2024年5月", "7日", "东街饭店", "3", "0");
    EXPECT_EQ(shown(m::标签23), "在外 3 桶，押金 0.00，欠桶 3");
    EXPECT_EQ(shown(m::标签24), "");
    ASSERT_EQ(book(deposit("2024年5月7日", "东街饭店", "90.00")), std::nullopt);
    deliverOn("2024年5月", "8日", "东街饭店", "3");  // a swap
    EXPECT_EQ(shown(m::标签23), "在外 3 桶，押金 90.00");
    deliverOn("2024年5月", "9日", "东街饭店", "4", "2");  // two more stay
    EXPECT_EQ(shown(m::标签23), "在外 5 桶，押金 90.00，欠桶 2");
    // Empties back without a delivery, then a correction of that return.
    ASSERT_EQ(book(back("2024年5月10日", "东街饭店", 3)), std::nullopt);
    ASSERT_EQ(book(back("2024年5月10日", "东街饭店", -1)), std::nullopt);
    // The deposit refunded for the containers back.
    ASSERT_EQ(book(deposit("2024年5月10日", "东街饭店", "-30.00")), std::nullopt);
    // A customer without containers: its deliveries book none, and its
    // labels stay empty.
    deliverOn("2024年5月", "10日", "西街面馆", "6");
    EXPECT_EQ(shown(m::标签23), "");
    EXPECT_EQ(shown(m::标签24), "");

    const KeptMovements k = kept();
    EXPECT_EQ(k.containersAt(gbk("东街饭店"), date("2024年5月9日")), (ContainerFigures{5, fen("90.00"), 2}));
    EXPECT_EQ(k.containersAt(gbk("东街饭店"), date("2024年5月10日")), (ContainerFigures{3, fen("60.00"), 1}));
    EXPECT_EQ(k.containersAt(gbk("东街饭店"), date("2024年5月6日")), (ContainerFigures{}));
    EXPECT_FALSE(k.hasContainerLines(gbk("西街面馆")));
    EXPECT_EQ(k.containersIn(gbk("东街饭店"), {2024, 5}), (ContainerMonth{0, 10, 7, 3, fen("60.00")}));
    // Neither a deposit nor its refund is any of what the customer owes.
    EXPECT_EQ(owed("东街饭店", "2024年5月31日").owed, 0);

    EXPECT_EQ(folder().at("账款/桶流水/2024年5月.csv"),
              kContainerHeader + "2024年5月7日,2024-03-05 09:30:00,东街饭店,送货,3,0,0.00,\r\n"
                                 "2024年5月7日,2024-05-20 17:02:11,东街饭店,押金,0,0,90.00,\r\n"
                                 "2024年5月8日,2024-03-05 09:30:00,东街饭店,送货,3,3,0.00,\r\n"
                                 "2024年5月9日,2024-03-05 09:30:00,东街饭店,送货,4,2,0.00,\r\n"
                                 "2024年5月10日,2024-05-20 17:02:11,东街饭店,回桶,0,3,0.00,\r\n"
                                 "2024年5月10日,2024-05-20 17:02:11,东街饭店,回桶,0,-1,0.00,\r\n"
                                 "2024年5月10日,2024-05-20 17:02:11,东街饭店,押金,0,0,-30.00,\r\n");
    EXPECT_EQ(folder().at("账款/桶.ini"), gbk("[桶]\r\n名称=桶\r\n每桶押金=30.00\r\n[用桶客户]\r\n东街饭店=是\r\n"));
}

TEST_F(ContainersTest, MoreBackThanHeldOrADepositBeyondTheOneHeldIsRefusedAndNothingWritten) {
    useContainers({"东街饭店"});
    deliverOn("2024年5月", "7日", "东街饭店", "3", "0");
    ASSERT_EQ(book(deposit("2024年5月7日", "东街饭店", "60.00")), std::nullopt);
    const Files before = folder();
    EXPECT_EQ(book(back("2024年5月8日", "东街饭店", 4)), "东街饭店现有 3 桶，收回不能多于 3 桶。");
    // Held at the line's date counts, and after every line too.
    EXPECT_EQ(book(back("2024年5月6日", "东街饭店", 1)), "东街饭店现有 0 桶，收回不能多于 0 桶。");
    EXPECT_EQ(book(deposit("2024年5月8日", "东街饭店", "-90.00")), "东街饭店的押金只有 60.00，不能退 90.00。");

    // Through the main window: the box 收回 named, nothing written.
    deliverOn("2024年5月", "8日", "东街饭店", "2", "6");
    EXPECT_EQ(host.messages.back(), error("东街饭店现有 3 桶，收回不能多于 5 桶。"));
    EXPECT_EQ(host.focus(), m::编辑框18);
    deliverOn("2024年5月", "8日", "东街饭店", "2", "1.5");
    EXPECT_EQ(host.messages.back(), error("收回的数量必须是整数。"));
    EXPECT_EQ(host.focus(), m::编辑框18);
    EXPECT_EQ(folder(), before);
    EXPECT_EQ(shown(m::编辑框3), "3");  // the month total as stored
}

TEST_F(ContainersTest, TicketsUsedAcrossAMonthsEndAndRefunded) {
    price("东街饭店", "2024年5月1日", "3.00");
    ASSERT_EQ(book(sale("2024年5月30日", "东街饭店", 10, 0, "30.00", "记账")), std::nullopt);
    EXPECT_EQ(owed("东街饭店", "2024年5月30日").owed, fen("30.00"));  // sold, not paid
    deliverOn("2024年5月", "31日", "东街饭店", "4");
    deliverOn("2024年6月", "1日", "东街饭店", "3");
    EXPECT_EQ(shown(m::标签23), "水票余 3 张");
    EXPECT_EQ(book(refund("2024年6月2日", "东街饭店", 4, "12.00")), "东街饭店只有 3 张水票，不能退 4 张。");
    ASSERT_EQ(book(refund("2024年6月2日", "东街饭店", 2, "6.00")), std::nullopt);
    deliverOn("2024年6月", "3日", "东街饭店", "2");  // one ticket, one unit priced

    const KeptMovements k = kept();
    EXPECT_EQ(k.ticketsIn(gbk("东街饭店"), {2024, 5}), (TicketMonth{0, 10, 4, 0, 6}));
    EXPECT_EQ(k.ticketsIn(gbk("东街饭店"), {2024, 6}), (TicketMonth{6, 0, 4, 2, 0}));
    // 30.00 owed for the tickets; the refund's 6.00 paid out in cash is a
    // payment with a minus sign, which the refund's own 6.00 offsets; the
    // one unit priced.
    EXPECT_EQ(owed("东街饭店", "2024年5月31日").owed, fen("30.00"));
    EXPECT_EQ(owed("东街饭店", "2024年6月3日").owed, fen("33.00"));
    StagedFiles session = rt.stageFiles();
    const Statement june = buildAccountStatement(session, dir.path(), gbk("东街饭店"), gbk("2024年6月"));
    EXPECT_EQ(june.broughtForward, fen("30.00"));
    EXPECT_EQ(june.ticketMoneyInMonth, fen("-6.00"));
    EXPECT_EQ(june.ticketsUsedMoney, fen("12.00"));
    EXPECT_EQ(june.paidInMonth, fen("-6.00"));
    EXPECT_EQ(june.owedAtEnd, fen("33.00"));
    EXPECT_EQ(folder().at("账款/水票流水/2024年6月.csv"),
              kTicketHeader + "2024年6月1日,2024-03-05 09:30:00,东街饭店,使用,3,0,0.00,,\r\n"
                              "2024年6月2日,2024-05-20 17:02:11,东街饭店,退票,2,0,6.00,现金,\r\n"
                              "2024年6月3日,2024-03-05 09:30:00,东街饭店,使用,1,0,0.00,,\r\n");
}

TEST_F(ContainersTest, ABusinessWithNeitherKeepsItsFilesAsTheyWere) {
    host.type(m::编辑框18, "");
    deliver("东街饭店", "10");
    deliver("东街饭店", "05");
    Files expected = toGbk(kExample);
    expected[logPath("2024年5月")] =
        newLog({{{"2024年5月7日", "东街饭店", "10"}}, {{"2024年5月7日", "东街饭店", "05"}}});
    EXPECT_EQ(folder(), expected);
    EXPECT_EQ(shown(m::标签23), "");
    EXPECT_EQ(shown(m::标签24), "");
}

// The same figures wherever they are shown: the receivables' columns, the
// statement's lines and balance, the delivery note, the lists 桶账 and 水票.
TEST_F(ContainersTest, EveryReportShowsTheSameFigures) {
    useContainers({"东街饭店"});
    price("东街饭店", "2024年5月1日", "3.50");
    price("西街面馆", "2024年5月1日", "2.00");
    ASSERT_EQ(book(sale("2024年5月6日", "东街饭店", 20, 2, "70.00")), std::nullopt);
    ASSERT_EQ(book(deposit("2024年5月6日", "东街饭店", "90.00")), std::nullopt);
    deliverOn("2024年5月", "7日", "东街饭店", "3", "0");
    deliverOn("2024年5月", "7日", "西街面馆", "4");

    StagedFiles files = rt.stageFiles();
    KeptAccounts& kept = keptAccounts(rt);
    const Receivables r = buildReceivables(files, dir.path(), kept, date("2024年5月7日"));
    EXPECT_EQ(receivablesCsv(r),
              std::string(kBom) +
                  "应收款\r\n日期：2024年5月7日\r\n"
                  "客户,应收金额,30天内,31–60天,61–90天,90天以上,预存余额,最后收款日,距今天数,未计价送货,在外桶数,押金,"
                  "水票余\r\n"
                  "西街面馆,8.00,8.00,,,,,,,,,,\r\n"
                  "东街饭店,0.00,,,,,,2024年5月6日,1,,3,90.00,19\r\n"
                  "合计,8.00,8.00,0.00,0.00,0.00,0.00,,,,3,90.00,19\r\n");

    const Statement s = buildAccountStatement(files, dir.path(), kept, gbk("东街饭店"), gbk("2024年5月"));
    const std::vector<Text> heading = statementHeading(s);
    ASSERT_GE(heading.size(), 5u);
    EXPECT_EQ(decodeGbk(heading[heading.size() - 2]), "桶：月初在外 0，本月送出 3，收回 0，月末在外 3，押金 90.00");
    EXPECT_EQ(decodeGbk(heading.back()), "水票：月初 0 张，本月购买 22 张，使用 3 张，退票 0 张，月末余 19 张");
    std::vector<std::string> balance;
    for (const StatementRow& row : statementRows(s)) {
        if (row[0] == gbk("本月水票金额") || row[0] == gbk("水票抵扣") || row[0] == gbk("月末结欠")) {
            // The balance's amount, in whichever column it stands.
            Text amount;
            for (std::size_t c = 1; c < row.size(); ++c) amount += row[c];
            balance.push_back(decodeGbk(row[0] + "="_gbk + amount));
        }
    }
    EXPECT_EQ(balance, (std::vector<std::string>{"本月水票金额=70.00", "水票抵扣=-10.50", "月末结欠=0.00"}));

    const LoggedDelivery first{gbk("2024年5月7日"), "2024-03-05 09:30:00", gbk("东街饭店"), "3"};
    const auto note = makeDeliveryNote(files, dir.path(), kept, first);
    ASSERT_TRUE(std::holds_alternative<DeliveryNote>(note));
    EXPECT_EQ(decodeGbk(std::get<DeliveryNote>(note).containers), "本次送出 3 桶，收回 0 桶，在外 3 桶，押金 90.00");
    EXPECT_EQ(decodeGbk(deliveryNoteTicketsLine(std::get<DeliveryNote>(note))), "本次用水票 3 张，抵 10.50 元，水票余 19 张");

    StagedFiles again = rt.stageFiles();
    const ReportView containers = containerListView(buildContainerList(again, dir.path(), kept, date("2024年5月7日")));
    EXPECT_EQ(reportViewCsv(containers), std::string(kBom) + "桶账\r\n日期：2024年5月7日\r\n客户,在外桶数,押金,欠桶\r\n"
                                                               "东街饭店,3,90.00,0\r\n合计,3,90.00,0\r\n");
    const ReportView tickets = ticketListView(buildTicketList(again, dir.path(), kept, date("2024年5月7日")));
    EXPECT_EQ(reportViewCsv(tickets), std::string(kBom) + "水票\r\n日期：2024年5月7日\r\n客户,购买,已用,退票,水票余\r\n"
                                                            "东街饭店,22,3,0,19\r\n合计,22,3,0,19\r\n");
    // Before any line: nobody in either list.
    EXPECT_EQ(containerListView(buildContainerList(again, dir.path(), kept, date("2024年5月5日"))).rows.size(), 1u);
}

// 导入… takes the containers held and the tickets left as opening counts,
// once: the counts' lines, the customer's containers turned on.
TEST_F(ContainersTest, TheImportTakesOpeningCountsOnce) {
    auto import = [&](const std::string& sheet) {
        StagedFiles files = rt.stageFiles();
        return previewImport(files, dir.path(), keptAccounts(rt), sheet, date("2024年5月20日"));
    };
    auto outcomes = [](const ImportPreview& p) {
        std::vector<std::string> all;
        for (const ImportRow& r : p.rows) all.push_back(r.accepted() ? r.doing : r.refusal);
        return all;
    };
    const ImportPreview p = import("客户,在外桶数,水票余,单价\r\n东街饭店,3,17,3.50\r\n西街面馆,,5,\r\n"
                                   "南山食堂,2.5,,\r\n北门超市,-1,,\r\n");
    EXPECT_EQ(outcomes(p), (std::vector<std::string>{"东街饭店：单价 3.50 自 2024年5月1日；在外桶数 3；水票余 17 张",
                                                     "西街面馆：水票余 5 张", "第4行 在外桶数：“2.5”不是不为负数的整数，例如 3",
                                                     "第5行 在外桶数：“-1”不是不为负数的整数，例如 3"}));
    {
        StagedFiles files = rt.stageFiles();
        ASSERT_EQ(commitImport(files, dir.path(), p, date("2024年5月20日"), "2024-05-20 10:00:00"), std::nullopt);
    }
    const Files after = folder();
    EXPECT_EQ(after.at("账款/桶流水/2024年5月.csv"),
              kContainerHeader + "2024年5月20日,2024-05-20 10:00:00,东街饭店,期初,3,0,0.00,\r\n");
    EXPECT_EQ(after.at("账款/水票流水/2024年5月.csv"),
              kTicketHeader + "2024年5月20日,2024-05-20 10:00:00,东街饭店,期初,17,0,0.00,,\r\n"
                              "2024年5月20日,2024-05-20 10:00:00,西街面馆,期初,5,0,0.00,,\r\n");
    EXPECT_EQ(after.at("账款/桶.ini"), gbk("[用桶客户]\r\n东街饭店=是\r\n"));
    EXPECT_EQ(kept().ticketsAt(gbk("东街饭店"), date("2024年5月20日")).left, 17);
    EXPECT_EQ(outcomes(import("客户,在外桶数,水票余\r\n东街饭店,1,1\r\n")),
              std::vector<std::string>{"第2行 在外桶数：东街饭店已有桶账，不能再导入"});
}

// The looks at the logs between operations, where their folders are
// watched (on Linux) and where they are not (every file's stamp looked at).
class KeptContainersTest : public ContainersTest, public ::testing::WithParamInterface<bool> {
protected:
    KeptContainersTest() { setFolderWatching(GetParam()); }
    ~KeptContainersTest() override { setFolderWatching(true); }
};

INSTANTIATE_TEST_SUITE_P(Looks, KeptContainersTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FoldersWatched" : "StampsOnly"; });

// What is kept between operations is checked against the files each time:
// stamps taken for settled at once, so that nothing but the check can tell
// a change.
TEST_P(KeptContainersTest, KeptFiguresFollowEveryChangeOfTheFiles) {
    useContainers({"东街饭店"});
    deliverOn("2024年5月", "7日", "东街饭店", "3", "0");
    ASSERT_EQ(book(sale("2024年5月7日", "东街饭店", 10, 0, "30.00")), std::nullopt);
    KeptMovements k(std::chrono::nanoseconds(0));
    auto look = [&] {
        StagedFiles files = rt.stageFiles();
        k.update(files, dir.path());
        return std::pair(k.containersAt(gbk("东街饭店"), date("2024年5月31日")).held,
                         k.ticketsAt(gbk("东街饭店"), date("2024年5月31日")).left);
    };
    EXPECT_EQ(look(), (std::pair<std::int64_t, std::int64_t>(3, 10)));
    const fs::path containers = dir / u8"账款" / u8"桶流水" / u8"2024年5月.csv";
    const fs::path tickets = dir / u8"账款" / u8"水票流水" / u8"2024年5月.csv";
    const std::string containerBytes = readBytes(containers);
    // Another copy's line; a last line not ended yet; the file edited
    // inside to the same size; cut back; a month added; a file removed.
    writeBytes(containers, containerBytes + "2024年5月8日,2024-05-08 10:00:00,东街饭店,回桶,0,1,0.00,\r\n");
    EXPECT_EQ(look().first, 2);
    writeBytes(containers, readBytes(containers) + "2024年5月8日,2024-05-08 10:00:00,东街饭店,回桶,0,1,0.00,");
    EXPECT_EQ(look().first, 1);
    std::string edited = readBytes(containers);
    edited.replace(edited.find(",送货,3,"), std::string(",送货,3,").size(), ",送货,5,");
    writeBytes(containers, edited);
    EXPECT_EQ(look().first, 3);
    writeBytes(containers, containerBytes);
    EXPECT_EQ(look().first, 3);
    writeBytes(dir / u8"账款" / u8"桶流水" / u8"2024年4月.csv",
               kContainerHeader + "2024年4月1日,2024-04-01 10:00:00,东街饭店,期初,4,0,120.00,\r\n");
    EXPECT_EQ(look().first, 7);
    fs::remove(tickets);
    EXPECT_EQ(look(), (std::pair<std::int64_t, std::int64_t>(7, 0)));
    EXPECT_EQ(k.containersAt(gbk("东街饭店"), date("2024年5月31日")).deposit, fen("120.00"));
    // A month's folder replaced by a copy, as a restore puts it back.
    const fs::path folder = dir / u8"账款" / u8"桶流水";
    fs::copy(folder, dir / u8"桶流水-copy", fs::copy_options::recursive);
    writeBytes(dir / u8"桶流水-copy" / u8"2024年4月.csv",
               kContainerHeader + "2024年4月1日,2024-04-01 10:00:00,东街饭店,期初,6,0,120.00,\r\n");
    fs::remove_all(folder);
    fs::rename(dir / u8"桶流水-copy", folder);
    EXPECT_EQ(look().first, 9);
}

// Where the log folders are watched, a past month's file edited in place to
// the same size while its times stand still, which no stamp can tell, is
// seen all the same.
TEST_F(ContainersTest, AWatchedLogEditedInPlaceUnstampedIsSeen) {
    useContainers({"东街饭店"});
    deliverOn("2024年4月", "7日", "东街饭店", "3", "0");
    deliverOn("2024年5月", "7日", "东街饭店", "2", "0");
    FolderWatch watch;
    watch.changesSince(dir / u8"账款" / u8"桶流水");
    if (!watch.watching()) GTEST_SKIP() << "no folder of this file system is watched (nor any on Windows)";
    KeptMovements k(std::chrono::nanoseconds(0));
    auto held = [&] {
        StagedFiles files = rt.stageFiles();
        k.update(files, dir.path());
        return k.containersAt(gbk("东街饭店"), date("2024年5月31日")).held;
    };
    const StampTimesStandStill still;
    EXPECT_EQ(held(), 5);
    const fs::path april = dir / u8"账款" / u8"桶流水" / u8"2024年4月.csv";
    const FileStamp before = fileStamp(april);
    std::string bytes = readBytes(april);
    bytes.replace(bytes.find(",送货,3,"), std::string(",送货,3,").size(), ",送货,8,");
    std::fstream(april, std::ios::binary | std::ios::in | std::ios::out).write(bytes.data(), bytes.size());
    ASSERT_EQ(fileStamp(april), before) << "no stamp tells the edit";
    EXPECT_EQ(held(), 10);
}

// A delivery's line goes at the end of its month file at the size the
// delivery's own look found, the file unread, and the kept figures take it
// on without reading it again; whatever else changes the file, before, in
// the same hold of the lock or right after, is still seen.
TEST_P(KeptContainersTest, ALineAppendedUnreadLeavesNoOtherChangeOfItsFileUnseen) {
    useContainers({"东街饭店"});
    deliverOn("2024年5月", "7日", "东街饭店", "3", "0");
    const fs::path containers = dir / u8"账款" / u8"桶流水" / u8"2024年5月.csv";
    // Edited by hand to end inside a line: the next line starts one of its own.
    const std::string byHand = "2024年5月8日,2024-05-08 10:00:00,东街饭店,回桶,0,1,0.00,";
    writeBytes(containers, readBytes(containers) + byHand);
    deliverOn("2024年5月", "9日", "东街饭店", "2", "0");
    EXPECT_EQ(shown(m::标签23), "在外 4 桶，押金 0.00，欠桶 4");
    EXPECT_EQ(readBytes(containers), kContainerHeader + "2024年5月7日,2024-03-05 09:30:00,东街饭店,送货,3,0,0.00,\r\n" +
                                         byHand + "\r\n" + "2024年5月9日,2024-03-05 09:30:00,东街饭店,送货,2,0,0.00,\r\n");
    {
        // One hold of the lock: the look, the line at the size it found, a
        // line by another hand after the commit; the look after it sees both.
        StagedFiles files = rt.stageFiles();
        KeptMovements k;
        k.update(files, dir.path());
        const ContainerMove m = back("2024年5月10日", "东街饭店", 1);
        const std::optional<std::uint64_t> size = k.appendableSize(files, logPathOf(dir.path(), m));
        ASSERT_EQ(size, readBytes(containers).size());
        ASSERT_EQ(stageContainerMove(files, dir.path(), m, size), std::nullopt);
        ASSERT_EQ(files.commitKeepingLock(), std::nullopt);
        writeBytes(containers, readBytes(containers) + "2024年5月10日,2024-05-10 10:00:00,东街饭店,回桶,0,1,0.00,\r\n");
        k.update(files, dir.path());
        EXPECT_EQ(k.containersAt(gbk("东街饭店"), date("2024年5月31日")).held, 2);
    }
    // Right after the program's own line, whose stamp is fresh: an edit by
    // hand of the same size a moment later is seen by the next delivery.
    deliverOn("2024年5月", "11日", "东街饭店", "1", "1");
    EXPECT_EQ(shown(m::标签23), "在外 2 桶，押金 0.00，欠桶 2");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // past a step of the file system's clock
    std::string edited = readBytes(containers);
    edited.replace(edited.find(",送货,2,0,"), std::string(",送货,2,0,").size(), ",送货,5,0,");
    writeBytes(containers, edited);
    deliverOn("2024年5月", "12日", "东街饭店", "1", "1");
    EXPECT_EQ(shown(m::标签23), "在外 5 桶，押金 0.00，欠桶 5");
}

// The box 收回 follows the quantity by the settings as their file stands at
// each keystroke: turned off by another copy, then on again by hand in place
// (the same size) a moment later, each is seen at the next key.
TEST_F(ContainersTest, TheReturnedBoxFollowsTheSettingsAsTheirFileStands) {
    useContainers({"东街饭店"});
    host.type(m::编辑框1, "东街饭店");
    host.type(m::编辑框13, "3");
    EXPECT_EQ(shown(m::编辑框18), "3");
    {
        StagedFiles files = rt.stageFiles();
        stageContainersFor(files, dir.path(), gbk("东街饭店"), false);
        ASSERT_EQ(files.commit(), std::nullopt);
    }
    host.type(m::编辑框13, "4");
    EXPECT_EQ(shown(m::编辑框18), "");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // past a step of the file system's clock
    const fs::path settings = dir / u8"账款" / u8"桶.ini";
    std::string bytes = readBytes(settings);
    bytes.replace(bytes.find(gbk("东街饭店=否")), gbk("东街饭店=否").size(), gbk("东街饭店=是"));
    writeBytes(settings, bytes);
    host.type(m::编辑框13, "5");
    EXPECT_EQ(shown(m::编辑框18), "5");
}

}  // namespace
}  // namespace songhuo
