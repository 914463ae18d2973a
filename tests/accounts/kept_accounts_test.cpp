// What is kept of the accounts' files between operations, held to the fen
// against a book that reads every file afresh, after each way the files can
// change between two operations: another copy of the program at work, hand
// edits, files replaced, restored or removed, commits cut short; of the
// payment files, the prices, the months' logs and the ledgers. The figures
// compared are every customer's owed at dates across the months, by age
// too, the months' statements with money, the receivables, what the main
// window and the payment window show after a delivery and a payment, and
// the delivery notes' figures.
#include "accounts/kept_accounts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <tuple>

#include "accounts/account_book.h"
#include "accounts/delivery_note.h"
#include "accounts/entry_windows.h"
#include "delivery/delivery_test.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace p = payment_window;

constexpr int kEnter = 13;

Fen fen(const char* yuan) { return parseYuan(yuan).value(); }
Text gbk(const std::string& utf8) { return encodeGbk(utf8).value(); }
Date date(const std::string& text) { return parseDate(gbk(text)).value(); }

const std::vector<std::string> kCustomers = {"东街饭店", "西街饭店", "南街饭店", "北街饭店"};
const std::vector<std::string> kDates = {"2024年2月29日", "2024年3月31日", "2024年4月11日", "2024年4月30日",
                                         "2024年5月6日", "2024年5月7日", "2024年6月30日"};
const std::vector<std::string> kMonths = {"2024年3月", "2024年4月", "2024年5月", "2024年6月"};

std::string paymentFile(const std::string& yearMonth) { return "账款/收款流水/" + yearMonth + ".csv"; }
std::string ledgerFile(const std::string& customer) { return customer + ".ini"; }

// The texts of a note's page, joined: every figure it shows.
std::string pageText(const PageLayout& page) {
    std::string all;
    for (const PageItem& i : page.items) all += i.text + "\n";
    return all;
}

// Its helpers are public: the table of changes below works with them.
class KeptAccountsTest : public DeliveryTest {
public:
    // Three months of two customers' deliveries and payments, a price
    // changed in the middle of April, and an opening balance.
    KeptAccountsTest() {
        host.clock = {2024, 5, 7, 17, 2, 11};
        otherHost.folder = dir.path();
        otherHost.clock = {2024, 5, 7, 18, 0, 0};
        otherHost.show(MainWindow);
        price(rt, "", "2024年3月1日", "2.00");
        price(rt, "东街饭店", "2024年4月10日", "3.50");
        deliverOn(host, "2024年3月", "5日", "东街饭店", "10");
        deliverOn(host, "2024年4月", "3日", "西街饭店", "8");
        deliverOn(host, "2024年4月", "12日", "东街饭店", "5");
        deliverOn(host, "2024年5月", "7日", "东街饭店", "5");
        EXPECT_EQ(pay(rt, "南街饭店", "2024年3月1日", "100.00", "期初欠款"), std::nullopt);
        EXPECT_EQ(pay(rt, "东街饭店", "2024年3月20日", "10.00"), std::nullopt);
        EXPECT_EQ(pay(rt, "东街饭店", "2024年4月20日", "20.00"), std::nullopt);
        EXPECT_EQ(pay(rt, "西街饭店", "2024年4月21日", "5.00", "微信"), std::nullopt);
        EXPECT_EQ(pay(rt, "东街饭店", "2024年5月6日", "3.00"), std::nullopt);
    }

    static void price(Runtime& r, const std::string& customer, const std::string& from, const char* yuan) {
        StagedFiles files = r.stageFiles();
        stagePrice(files, r.runDirectory(), gbk(customer), date(from), fen(yuan));
        ASSERT_EQ(files.commit(), std::nullopt);
    }
    // Through the files' services: a commit of another copy may be cut short.
    static std::optional<FileError> pay(Runtime& r, const std::string& customer, const std::string& on,
                                        const char* yuan, const std::string& way = "现金") {
        StagedFiles files = r.stageFiles();
        const PaymentEntry e{gbk(on), "2024-05-07 18:00:00", gbk(customer), fen(yuan), gbk(way), {}};
        if (auto error = stagePaymentEntry(files, r.runDirectory(), e)) return error;
        return files.commit();
    }
    static void deliverOn(MemoryHost& h, const std::string& yearMonth, const std::string& day,
                          const std::string& customer, const std::string& quantity) {
        h.type(m::编辑框15, yearMonth);
        h.type(m::编辑框16, day);
        h.type(m::编辑框1, customer);
        h.type(m::编辑框13, quantity);
        h.click(m::按钮4);
    }

    fs::path file(const std::string& name) const { return dir / name; }
    std::string bytesOf(const std::string& name) const { return readBytes(file(name)); }
    // A hand edit that keeps the file's size and puts its modification time
    // back, as a careful hand (or a tool) can.
    void editInPlace(const std::string& name, const std::string& from, const std::string& to) {
        ASSERT_EQ(from.size(), to.size());
        editKeepingTime(name, {{from, to}});
    }
    // Hand edits written into the file in place, as Notepad saves, its
    // modification time then put back.
    void editKeepingTime(const std::string& name, const std::vector<std::pair<std::string, std::string>>& edits) {
        const auto time = fs::last_write_time(file(name));
        std::string bytes = bytesOf(name);
        for (const auto& [from, to] : edits) {
            const std::size_t at = bytes.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            bytes.replace(at, from.size(), to);
        }
        std::fstream out(file(name), std::ios::binary | std::ios::in | std::ios::out);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        fs::resize_file(file(name), bytes.size());
        fs::last_write_time(file(name), time);
    }
    // A file written beside and renamed over the old one, as an editor
    // saves and a backup is restored.
    void replaceFile(const std::string& name, const std::string& bytes) {
        const fs::path beside = file(name + ".new");
        writeBytes(beside, bytes);
        fs::rename(beside, file(name));
    }
    void appendBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(file(name), std::ios::binary | std::ios::app) << bytes;
    }

    // Every figure from what is kept, beside the same from every file read
    // afresh, in one operation.
    void expectAsFullReading(const std::string& when) {
        SCOPED_TRACE(when);
        StagedFiles files = rt.stageFiles();
        // First, as last: the figures the operation before worked out, as
        // kept, must not outlive a change of what they came from.
        expectReceivablesAsFullReading(files, "2024年6月30日");
        KeptAccounts& kept = keptAccounts(rt);
        AccountBook fromKept(files, dir.path(), kept);
        AccountBook fresh(files, dir.path());
        for (const std::string& c : kCustomers) {
            const Text customer = gbk(c);
            SCOPED_TRACE(c);
            EXPECT_EQ(fromKept.hasAccounts(customer), fresh.hasAccounts(customer));
            EXPECT_EQ(kept.hasEntries(customer), !fresh.entriesOf(customer).empty());
            Fen opening = 0;
            for (const PaymentEntry& e : fresh.entriesOf(customer)) opening += e.isOpening() ? e.amount : 0;
            EXPECT_EQ(kept.openingSum(customer), opening);
            EXPECT_EQ(fromKept.entriesOf(customer), fresh.entriesOf(customer));
            for (const std::string& d : kDates) {
                const Owed a = fromKept.owedAt(customer, date(d)), b = fresh.owedAt(customer, date(d));
                EXPECT_EQ(a.owed, b.owed) << d;
                EXPECT_EQ(a.unpriced, b.unpriced) << d;
                EXPECT_EQ(a.lastPayment, b.lastPayment) << d;
                const Owed agedA = fromKept.agedAt(customer, date(d)), agedB = fresh.agedAt(customer, date(d));
                EXPECT_EQ(agedA.owed, b.owed) << d;
                EXPECT_EQ(agedA.byAge, agedB.byAge) << d;
            }
            for (const std::string& ym : kMonths) {
                Statement a = buildStatement(files, dir.path(), customer, gbk(ym));
                Statement b = a;
                fromKept.addMoney(a);
                fresh.addMoney(b);
                EXPECT_EQ(a.broughtForward, b.broughtForward) << ym;
                EXPECT_EQ(a.deliveredMoney, b.deliveredMoney) << ym;
                EXPECT_EQ(a.unpriced, b.unpriced) << ym;
                EXPECT_EQ(a.payments, b.payments) << ym;
                EXPECT_EQ(a.openingInMonth, b.openingInMonth) << ym;
                EXPECT_EQ(a.paidInMonth, b.paidInMonth) << ym;
                EXPECT_EQ(a.owedAtEnd, b.owedAtEnd) << ym;
            }
        }
        const std::vector<Text> all = fresh.customers();
        EXPECT_EQ(fromKept.customers(), all);
        expectReceivablesAsFullReading(files, "2024年4月11日");
        // Last, as first: what one operation works out, the next may use again.
        expectReceivablesAsFullReading(files, "2024年6月30日");
    }

    // The receivables' rows and totals, with their ages.
    void expectReceivablesAsFullReading(StagedFiles& files, const std::string& on) {
        SCOPED_TRACE("the receivables at " + on);
        const Receivables a = buildReceivables(files, dir.path(), keptAccounts(rt), date(on));
        const Receivables b = buildReceivables(files, dir.path(), date(on));
        EXPECT_EQ(a.total, b.total);
        EXPECT_EQ(a.byAge, b.byAge);
        EXPECT_EQ(a.credit, b.credit);
        EXPECT_EQ(a.unpriced, b.unpriced);
        ASSERT_EQ(a.rows.size(), b.rows.size());
        for (std::size_t i = 0; i < a.rows.size(); ++i) {
            EXPECT_EQ(a.rows[i].customer, b.rows[i].customer);
            EXPECT_EQ(a.rows[i].owed, b.rows[i].owed);
            EXPECT_EQ(a.rows[i].byAge, b.rows[i].byAge);
            EXPECT_EQ(a.rows[i].unpriced, b.rows[i].unpriced);
            EXPECT_EQ(a.rows[i].lastPayment, b.rows[i].lastPayment);
            EXPECT_EQ(a.rows[i].daysSincePayment, b.rows[i].daysSincePayment);
        }
    }

    // What a customer owes today, every file read afresh, as the windows show
    // it: a debt, or a balance in its favour.
    std::string freshOwed(const std::string& customer) {
        StagedFiles files = rt.stageFiles();
        AccountBook fresh(files, dir.path());
        const Fen owed = fresh.owedAt(gbk(customer), date("2024年5月7日")).owed;
        return decodeGbk(owedLine(owed, owed).text);
    }

    // The note of a delivery as 送货单… shows it, from the kept accounts,
    // beside the same note with every file read afresh.
    void expectNoteAsFullReading(const std::string& date, const std::string& customer, const std::string& quantity) {
        SCOPED_TRACE("the note of " + customer + "'s delivery of " + date);
        const LoggedDelivery delivery{gbk(date), "2024-05-07 17:02:11", gbk(customer), quantity};
        openDeliveryNote(rt, delivery);
        ASSERT_FALSE(host.deliveryNotes.empty());
        const std::string shown = pageText(host.deliveryNotes.back().papers.at(0));
        StagedFiles files = rt.stageFiles();
        DeliveryNote fresh = std::get<DeliveryNote>(makeDeliveryNote(files, dir.path(), delivery));
        fresh.reprint = shown.find("（补打）") != std::string::npos;  // the fresh one always is
        EXPECT_EQ(shown, pageText(deliveryNoteLayout(fresh, Paper::Form241x140)));
    }

    // The main window's delivery and the payment window's payment, as the
    // operator makes them, each showing what the customer then owes; and
    // the notes of a delivery of each ledger before them.
    void expectWindowsAsFullReading(const std::string& when) {
        SCOPED_TRACE(when);
        expectNoteAsFullReading("2024年5月7日", "东街饭店", "5");
        expectNoteAsFullReading("2024年4月3日", "西街饭店", "8");
        deliverOn(host, "2024年5月", "7日", "东街饭店", "2");
        EXPECT_EQ(shown(m::标签21), freshOwed("东街饭店"));
        host.click(m::按钮12);  // 送货单… of the delivery just made
        expectNoteAsFullReading("2024年5月7日", "东街饭店", "2");
        host.whileModal = [&](MemoryHost& h) {
            h.type(p::编辑框1, "西街饭店");
            h.pressKey(p::编辑框1, kEnter);
            h.pressKey(p::编辑框2, kEnter);
            h.type(p::编辑框3, "0.50");
            h.pressKey(p::编辑框3, kEnter);
            h.pressKey(p::编辑框4, kEnter);
            h.pressKey(p::编辑框5, kEnter);
            EXPECT_EQ(h.text(p::编辑框6), "已记录：西街饭店 现金 0.50。" + freshOwed("西街饭店"));
            h.requestClose(WindowId::Payment);
        };
        host.click(m::按钮9);
        host.whileModal = nullptr;
        EXPECT_TRUE(host.messages.empty());
    }

    MemoryHost otherHost;
    FailingDisk otherDisk;
    Runtime other{otherHost, otherDisk};
};

struct Change {
    std::string name;
    // Before the kept accounts are brought up to date; may be nothing.
    std::function<void(KeptAccountsTest&)> before;
    // Between that operation and the next.
    std::function<void(KeptAccountsTest&)> change;
};

// Each change met by what is kept taking the files' stamps for settled at
// once (so that only the stamps tell a file unchanged, and nothing of it is
// read), and by what is kept as the program keeps it (the files of the
// last two seconds read again each time).
// Each change with stamps settled at once or as the clock goes, and with
// the folders watched (on Linux) or every file's stamp looked at.
class KeptAccountsChangeTest : public KeptAccountsTest,
                               public ::testing::WithParamInterface<std::tuple<Change, bool, bool>> {
protected:
    KeptAccountsChangeTest() {
        if (std::get<1>(GetParam())) rt.accounts = std::make_shared<KeptAccounts>(std::chrono::nanoseconds(0));
        setFolderWatching(std::get<2>(GetParam()));
    }
    ~KeptAccountsChangeTest() override { setFolderWatching(true); }
};

void PrintTo(const std::tuple<Change, bool, bool>& c, std::ostream* os) {
    *os << std::get<0>(c).name << (std::get<1>(c) ? ", stamps settled at once" : "")
        << (std::get<2>(c) ? "" : ", stamps only");
}

using T = KeptAccountsTest;
const std::string kApril = paymentFile("2024年4月"), kMay = paymentFile("2024年5月");
const std::string kEast = ledgerFile("东街饭店"), kWest = ledgerFile("西街饭店");

// Backups of a file taken by a case before the kept accounts read it.
std::string gBackup;
fs::file_time_type gBackupTime;

const Change kChanges[] = {
    {"another copy records a payment", nullptr,
     [](T& t) { ASSERT_EQ(T::pay(t.other, "西街饭店", "2024年5月7日", "1.50"), std::nullopt); }},
    {"another copy records an opening balance", nullptr,
     [](T& t) { ASSERT_EQ(T::pay(t.other, "北街饭店", "2024年4月1日", "40.00", "期初欠款"), std::nullopt); }},
    {"another copy records a delivery", nullptr,
     [](T& t) { T::deliverOn(t.otherHost, "2024年5月", "6日", "西街饭店", "7"); }},
    {"another copy records a delivery in a month gone by", nullptr,
     [](T& t) { T::deliverOn(t.otherHost, "2024年4月", "11日", "东街饭店", "4"); }},
    {"the price file edited by hand, its size and time kept", nullptr,
     [](T& t) { t.editInPlace("账款/单价.ini", "3.50", "3.60"); }},
    {"a price entered late for an earlier date", nullptr,
     [](T& t) { T::price(t.other, "西街饭店", "2024年3月15日", "2.40"); }},
    {"a payment file edited by hand, its size and time kept", nullptr,
     [](T& t) { t.editInPlace(kApril, ",20.00,", ",29.00,"); }},
    {"a payment's date edited by hand into another month, its size and time kept", nullptr,
     [](T& t) { t.editInPlace(kApril, "2024年4月20日", "2024年5月20日"); }},
    {"a payment file edited inside and a line added", nullptr,
     [](T& t) {
         const auto time = fs::last_write_time(t.file(kApril));
         std::string bytes = t.bytesOf(kApril);
         bytes.replace(bytes.find(",20.00,"), 7, ",21.00,");
         t.replaceFile(kApril, bytes + "2024年4月25日,2024-04-25 10:00:00,西街饭店,2.00,现金,\r\n");
         fs::last_write_time(t.file(kApril), time);
     }},
    {"a payment file replaced by a shorter one", nullptr,
     [](T& t) {
         std::string bytes = t.bytesOf(kApril);
         bytes.resize(bytes.rfind("2024年4月21日"));
         t.replaceFile(kApril, bytes);
     }},
    {"a payment file restored from a backup",
     [](T& t) {
         gBackup = t.bytesOf(kMay);
         gBackupTime = fs::last_write_time(t.file(kMay));
         ASSERT_EQ(T::pay(t.other, "东街饭店", "2024年5月7日", "4.00"), std::nullopt);
     },
     [](T& t) {
         t.replaceFile(kMay, gBackup);
         fs::last_write_time(t.file(kMay), gBackupTime);
     }},
    {"a payment file restored from a backup of the same size",
     [](T& t) {
         gBackup = t.bytesOf(kMay);
         gBackupTime = fs::last_write_time(t.file(kMay));
         ASSERT_EQ(T::pay(t.other, "东街饭店", "2024年5月7日", "4.00"), std::nullopt);
     },
     [](T& t) {
         // The same lines with another amount of the same length.
         std::string bytes = t.bytesOf(kMay);
         bytes.replace(bytes.rfind(",4.00,"), 6, ",9.00,");
         t.replaceFile(kMay, bytes);
         fs::last_write_time(t.file(kMay), gBackupTime);
     }},
    {"a new month's payment file", nullptr,
     [](T& t) { ASSERT_EQ(T::pay(t.other, "东街饭店", "2024年6月1日", "6.00"), std::nullopt); }},
    {"a payment file removed", nullptr, [](T& t) { fs::remove(t.file(paymentFile("2024年3月"))); }},
    {"a payment file of a month named by hand", nullptr,
     [](T& t) { writeBytes(t.file(paymentFile("2024年05月")), t.bytesOf(kMay)); }},
    {"a last line without its line end, then a payment after it",
     [](T& t) { t.appendBytes(kMay, "2024年5月2日,2024-05-02 10:00:00,西街饭店,1.00,现金,"); },
     [](T& t) { ASSERT_EQ(T::pay(t.other, "西街饭店", "2024年5月7日", "1.50"), std::nullopt); }},
    {"a last line without its line end, then its end added by hand",
     [](T& t) { t.appendBytes(kMay, "2024年5月2日,2024-05-02 10:00:00,西街饭店,1.0"); },
     [](T& t) { t.appendBytes(kMay, "5,现金,\r\n"); }},
    {"a remark over two lines written by hand, its second line later",
     [](T& t) { t.appendBytes(kMay, "2024年5月2日,2024-05-02 10:00:00,西街饭店,1.00,现金,\"一\r\n"); },
     [](T& t) {
         t.appendBytes(kMay, "2024年5月3日,x,东街饭店,9.00,现金,\r\n二\"\r\n");
         ASSERT_EQ(T::pay(t.other, "东街饭店", "2024年5月7日", "0.10"), std::nullopt);
     }},
    {"the payment folder removed", nullptr, [](T& t) { fs::remove_all(t.file("账款/收款流水")); }},
    {"another copy's delivery to a new customer, its ledger made", nullptr,
     [](T& t) { T::deliverOn(t.otherHost, "2024年4月", "20日", "北街饭店", "6"); }},
    {"a new customer's ledger copied in by hand, its time a year back", nullptr,
     [](T& t) {
         writeBytes(t.file(ledgerFile("北街饭店")),
                    gbk("[总明细]\r\n总=7\r\n[月明细]\r\n2024年4月=7\r\n"
                        "[////////2024年4月////////]\r\n2024年4月2日=7\r\n"));
         const auto yearBack = fs::last_write_time(t.file(kEast)) - std::chrono::hours(24 * 365);
         fs::last_write_time(t.file(ledgerFile("北街饭店")), yearBack);
     }},
    {"a ledger's month total edited by hand, its size and time kept", nullptr,
     [](T& t) { t.editInPlace(kEast, gbk("2024年4月=5"), gbk("2024年4月=9")); }},
    {"a young month's day entry and total edited by hand, its size and time kept", nullptr,
     [](T& t) {
         t.editKeepingTime(kEast, {{gbk("2024年5月=5"), gbk("2024年5月=8")},  //
                                   {gbk("2024年5月7日=5"), gbk("2024年5月7日=8")}});
     }},
    {"a day added by hand to a young month, with its month total, the time kept", nullptr,
     [](T& t) {
         t.editKeepingTime(kEast, {{gbk("2024年5月=5"), gbk("2024年5月=9")},
                                   {gbk("2024年5月7日=5\r\n"), gbk("2024年5月7日=5\r\n2024年5月2日=4\r\n")}});
     }},
    {"a ledger restored from a backup of the same size",
     [](T& t) {
         gBackup = t.bytesOf(kEast);
         gBackupTime = fs::last_write_time(t.file(kEast));
         // 5 to 9 for the month, 20 to 24 in all, the day's 5 now 4.
         T::deliverOn(t.otherHost, "2024年5月", "7日", "东街饭店", "4");
     },
     [](T& t) {
         ASSERT_EQ(t.bytesOf(kEast).size(), gBackup.size());
         t.replaceFile(kEast, gBackup);
         fs::last_write_time(t.file(kEast), gBackupTime);
     }},
    {"a ledger removed", nullptr, [](T& t) { fs::remove(t.file(kEast)); }},
    {"a ledger that can no longer be read: a folder in its place", nullptr,
     [](T& t) {
         fs::remove(t.file(kWest));
         fs::create_directory(t.file(kWest));
     }},
    {"a delivery's date in the log edited by hand to before a price changed inside its month", nullptr,
     [](T& t) { t.editKeepingTime(logPath("2024年4月"), {{"2024年4月12日,", "2024年4月9日,"}}); }},
    {"a month's log completed by hand to its ledger's total",
     [](T& t) { t.editInPlace(kEast, gbk("2024年4月=5"), gbk("2024年4月=9")); },
     [](T& t) { t.appendBytes(logPath("2024年4月"), "2024年4月9日,2024-04-09 10:00:00,东街饭店,4\r\n"); }},
    {"a delivery line added by hand to the month's log", nullptr,
     [](T& t) { t.appendBytes(logPath("2024年5月"), "2024年5月6日,2024-05-06 10:00:00,东街饭店,3\r\n"); }},
    {"a log's last line without its line end, then the rest of it added by hand",
     [](T& t) { t.appendBytes(logPath("2024年5月"), "2024年5月6日,2024-05-06 10:00:00,东街饭店,3"); },
     [](T& t) { t.appendBytes(logPath("2024年5月"), "0\r\n"); }},
    {"the delivery log of the month cut shorter by hand", nullptr,
     [](T& t) {
         std::string bytes = t.bytesOf(logPath("2024年5月"));
         bytes.resize(bytes.find("\r\n") + 2);
         t.replaceFile(logPath("2024年5月"), bytes);
     }},
};

TEST_P(KeptAccountsChangeTest, EveryFigureIsTheFullReadingsAfterTheChange) {
    const Change& c = std::get<0>(GetParam());
    if (c.before) c.before(*this);
    expectAsFullReading("before the change");
    c.change(*this);
    expectAsFullReading("after the change");
    expectWindowsAsFullReading("after the change");
    expectAsFullReading("after the windows' delivery and payment");
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptAccountsChangeTest,
                         ::testing::Combine(::testing::ValuesIn(kChanges), ::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             return "Case" + std::to_string(info.index / 4) +
                                    (std::get<1>(info.param) ? "StampsSettledAtOnce" : "") +
                                    (std::get<2>(info.param) ? "" : "StampsOnly");
                         });

// Another copy's commit cut short at each of its steps in turn, the disk
// then standing as the process left it; the next operation here finishes
// or discards it under the lock before it looks at anything kept.
// On a file system or clock of coarse steps a change made within one step
// leaves a file's times as they were. A payment file or a ledger grown in
// place is then told by its size alone; one edited in place to the same
// size, where only the change time stands still, by its modification time.
TEST_F(KeptAccountsTest, FilesChangedWhileTheirTimesStandStillAreToldByTheOtherParts) {
    rt.accounts = std::make_shared<KeptAccounts>(std::chrono::nanoseconds(0));
    // The stamps alone: a watched folder is told of every change anyway.
    setFolderWatching(false);
    struct WatchingAgain {
        ~WatchingAgain() { setFolderWatching(true); }
    } watchingAgain;
    const std::string march = paymentFile("2024年3月");
    // Written into the file where it lies, its times left as the writes set them.
    const auto writeInPlace = [&](const std::string& name, const std::string& from, const std::string& to) {
        std::string bytes = bytesOf(name);
        const std::size_t at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, from.size(), to);
        std::fstream out(file(name), std::ios::binary | std::ios::in | std::ios::out);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    const auto times = [&](const std::string& name) {
        const FileStamp s = fileStamp(file(name));
        return std::tuple(s.modified, s.changed, s.size);
    };
    {
        const StampTimesStandStill still;
        expectAsFullReading("before the files grew");
        const auto paymentsBefore = times(march), ledgerBefore = times(kWest);
        appendBytes(march, "2024年3月25日,2024-03-25 18:00:00,东街饭店,7.00,现金,\r\n");
        editKeepingTime(kWest, {{gbk("2024年4月=8"), gbk("2024年4月=18")}, {gbk("4月3日=8"), gbk("4月3日=18")}});
        ASSERT_EQ(std::get<0>(times(march)), std::get<0>(paymentsBefore)) << "the times stood still";
        ASSERT_EQ(std::get<1>(times(kWest)), std::get<1>(ledgerBefore)) << "the times stood still";
        expectAsFullReading("grown in place, the times standing still");
    }
    {
        const StampTimesStandStill changeTimeStill(false);
        expectAsFullReading("before the files were edited");
        const auto paymentsBefore = times(march), ledgerBefore = times(kWest);
        writeInPlace(march, "东街饭店,10.00", "东街饭店,90.00");  // UTF-8, as the payment files are
        writeInPlace(kWest, gbk("2024年4月=18"), gbk("2024年4月=28"));
        writeInPlace(kWest, gbk("4月3日=18"), gbk("4月3日=28"));
        ASSERT_EQ(std::get<1>(times(march)), std::get<1>(paymentsBefore)) << "the change time stood still";
        ASSERT_EQ(std::get<2>(times(kWest)), std::get<2>(ledgerBefore)) << "the size stayed";
        expectAsFullReading("edited in place to the same size, the change time standing still");
    }
    // Where the payment folder is watched, an edit in place of the same size
    // while both times stand still, which no stamp tells, is seen as well.
    setFolderWatching(true);
    FolderWatch watch;
    watch.changesSince(file("账款/收款流水"));
    if (!watch.watching()) return;  // not on this file system, nor on Windows
    const StampTimesStandStill still;
    expectAsFullReading("watched, before the file was edited");
    const FileStamp before = fileStamp(file(march));
    writeInPlace(march, "东街饭店,90.00", "东街饭店,80.00");
    ASSERT_EQ(fileStamp(file(march)), before) << "no stamp tells the edit";
    expectAsFullReading("watched, edited in place to the same size, both times standing still");
}

// The hash that tells a grown file's bytes from others: the same however
// the bytes come in pieces (a file hashed whole, and its first records
// carried on with the records added since), and another for a byte changed
// anywhere or a zero byte more.
TEST(BytesHashTest, TheSameHoweverCutAndAnotherForAnyChange) {
    std::string bytes;
    for (int i = 0; i < 200; ++i) bytes += static_cast<char>(i * 37 + 11);
    auto hashOf = [](std::initializer_list<std::string_view> pieces) {
        BytesHash h;
        for (std::string_view piece : pieces) h.add(piece);
        return h.value();
    };
    const std::string_view all = bytes;
    const std::uint64_t whole = hashOf({all});
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        for (std::size_t second : {cut, std::min(bytes.size(), cut + 1), std::min(bytes.size(), cut + 33)}) {
            EXPECT_EQ(hashOf({all.substr(0, cut), all.substr(cut, second - cut), all.substr(second)}), whole)
                << cut << " " << second;
        }
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string changed = bytes;
        changed[at] ^= 1;
        EXPECT_NE(hashOf({changed}), whole) << at;
    }
    for (std::size_t length = 0; length < 70; ++length) {
        EXPECT_NE(hashOf({all.substr(0, length)}), hashOf({all.substr(0, length), std::string_view("\0", 1)}))
            << length;
    }
}

TEST_F(KeptAccountsTest, ACommitCutShortAtAnyStepIsSeenOnceRecovered) {
    rt.accounts = std::make_shared<KeptAccounts>(std::chrono::nanoseconds(0));
    expectAsFullReading("at first");
    auto otherDelivers = [&](const std::string& yearMonth, const std::string& day, const std::string& customer,
                             const std::string& quantity) -> std::optional<FileError> {
        otherHost.messages.clear();
        deliverOn(otherHost, yearMonth, day, customer, quantity);
        if (otherHost.messages.empty()) return std::nullopt;
        return FileError{};
    };
    const std::vector<std::pair<std::string, std::function<std::optional<FileError>()>>> commits = {
        {"a payment", [&] { return pay(other, "西街饭店", "2024年5月7日", "1.25"); }},
        {"a new month's payment", [&] { return pay(other, "东街饭店", "2024年6月2日", "2.25"); }},
        {"a delivery", [&] { return otherDelivers("2024年5月", "6日", "西街饭店", "3"); }},
        {"a delivery in a month gone by", [&] { return otherDelivers("2024年4月", "11日", "东街饭店", "4"); }},
        {"a new customer's first delivery", [&] { return otherDelivers("2024年4月", "20日", "北街饭店", "6"); }},
    };
    for (const auto& [what, commit] : commits) {
        for (int step = 1;; ++step) {
            SCOPED_TRACE(what + " cut at step " + std::to_string(step));
            otherDisk.calls = 0;
            otherDisk.deadFrom = step;
            const bool cut = commit().has_value();
            otherDisk.deadFrom = 0;
            expectAsFullReading("after the cut");
            if (!cut) break;
            ASSERT_LT(step, 40) << "a commit that never gets through";
        }
    }
    expectWindowsAsFullReading("after the cuts");
}

// A month whose days were never asked for before is read from the
// customer's own ledger, however many ledgers were read since. Ledgers from
// before the log began, so that their own days date what is owed: each
// month's days first asked for at a date where they fall in an older band
// than the month's last day.
TEST_F(KeptAccountsTest, AMonthAskedForTheFirstTimeIsReadFromItsOwnLedger) {
    rt.accounts = std::make_shared<KeptAccounts>(std::chrono::nanoseconds(0));
    price(rt, "", "2024年1月1日", "1.00");
    writeBytes(file(ledgerFile("北街饭店")),
               gbk("[总明细]\r\n总=9\r\n[月明细]\r\n2024年1月=4\r\n2024年2月=5\r\n"
                   "[////////2024年1月////////]\r\n2024年1月3日=4\r\n[////////2024年2月////////]\r\n2024年2月1日=5\r\n"));
    writeBytes(file(ledgerFile("南街饭店")),
               gbk("[总明细]\r\n总=8\r\n[月明细]\r\n2024年1月=6\r\n2024年2月=2\r\n"
                   "[////////2024年1月////////]\r\n2024年1月30日=6\r\n[////////2024年2月////////]\r\n2024年2月2日=2\r\n"));
    for (const char* on : {"2024年1月31日", "2024年4月15日", "2024年4月30日"}) {
        StagedFiles files = rt.stageFiles();
        expectReceivablesAsFullReading(files, on);
    }
}

// Two copies of the program taking turns, each with what it keeps: neither
// shows a figure the other's work has made stale.
TEST_F(KeptAccountsTest, TwoCopiesTakingTurnsEachSeeTheOthersWork) {
    rt.accounts = std::make_shared<KeptAccounts>(std::chrono::nanoseconds(0));
    other.accounts = std::make_shared<KeptAccounts>(std::chrono::nanoseconds(0));
    for (int round = 0; round < 3; ++round) {
        deliverOn(host, "2024年5月", "7日", "东街饭店", "1");
        EXPECT_EQ(shown(m::标签21), freshOwed("东街饭店"));
        ASSERT_EQ(pay(other, "东街饭店", "2024年5月7日", "0.70"), std::nullopt);
        deliverOn(otherHost, "2024年5月", "7日", "东街饭店", "1");
        EXPECT_EQ(otherHost.text(m::标签21), freshOwed("东街饭店"));
        deliverOn(host, "2024年5月", "7日", "东街饭店", "1");
        EXPECT_EQ(shown(m::标签21), freshOwed("东街饭店"));
    }
}

}  // namespace
}  // namespace songhuo
