// The guarantee of the staged files where it matters: real operations in
// processes of their own, killed at random moments, or two at once on one
// folder.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "delivery/delivery_log.h"
#include "forms/controls.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "money/payment_log.h"
#include "platform/numbers.h"
#include "platform/staged_files.h"
#include "program/forms.h"
#include "support/child_process.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace m = main_window;
namespace p = payment_window;

const char* const kCustomers[] = {"东街饭店", "西湖酒家", "Shop 7"};
struct Date {
    const char* yearMonth;
    const char* day;
};
const Date kDates[] = {{"2024年5月", "7日"}, {"2024年5月", "8日"}, {"2024年6月", "1日"}};
constexpr int kFirstCard = 1001, kCards = 12;
constexpr int kOpeningPoints = 500;

// The program as an operator works it: the main window open on the folder,
// each act one click of a button.
struct Operator {
    explicit Operator(const fs::path& folder) {
        host.folder = folder;
        host.show(MainWindow);
        rt.globals.vipIniPath = folder / "vip.ini";
        host.setText(m::标签17, "当前时间：2024年5月7日 14:03:09");
    }
    void deliver(const char* customer, const Date& date, int quantity) {
        host.type(m::编辑框15, date.yearMonth);
        host.type(m::编辑框16, date.day);
        host.type(m::编辑框1, customer);
        host.type(m::编辑框13, std::to_string(quantity));
        host.click(m::按钮4);
    }
    void registerCard(const std::string& card) {
        host.type(m::编辑框9, card);
        host.type(m::编辑框10, "张三");
        host.type(m::编辑框11, "13800138000");
        host.type(m::编辑框12, std::to_string(kOpeningPoints));
        host.click(m::按钮3);
    }
    // Redeems part of the card's balance, as the files hold it.
    void redeem(const std::string& card, std::mt19937& random) {
        StagedFiles files = rt.stageFiles();
        const int balance = toInteger(files.readIniItem(rt.globals.vipIniPath, card, "积分"_gbk));
        files.commit();
        if (balance <= 0) return;
        host.type(m::编辑框1, card);
        host.type(m::编辑框6, std::to_string(balance));
        host.type(m::编辑框7, std::to_string(1 + random() % std::min(balance, 50)));
        host.type(m::编辑框8, "毛巾");
        host.click(m::按钮2);
    }
    // A payment through the 收款 window, its remark numbering it.
    void pay(const char* customer, const Date& date, std::mt19937& random, long number) {
        const std::string amount = std::to_string(1 + random() % 9999) + "." + std::to_string(10 + random() % 90);
        const char* way = random() % 2 ? "现金" : "微信";
        host.whileModal = [&](MemoryHost& h) {
            h.type(p::编辑框1, customer);
            h.type(p::编辑框2, std::string(date.yearMonth) + date.day);
            h.type(p::编辑框3, amount);
            h.type(p::编辑框4, way);
            h.type(p::编辑框5, "第" + std::to_string(number) + "笔");
            h.click(p::按钮1);
            h.requestClose(WindowId::Payment);
        };
        host.click(m::按钮9);
    }
    MemoryHost host;
    Runtime rt{host};
};

// A folder in memory where there is one (Linux's /dev/shm): a process that
// is killed loses nothing that a flush would have saved, so these tests need
// no flush to wait for the disk. Windows has none.
fs::path memoryFolder() {
#ifdef _WIN32
    return fs::temp_directory_path();
#else
    std::error_code error;
    return fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
#endif
}

// What the working process shows its parent.
struct Progress {
    std::atomic<bool> started{false};
    std::atomic<long> done{0};  // operations
};

// Works deliveries, registrations and redemptions on the folder until
// killed.
void operateUntilKilled(const ChildParams& params) {
    auto* progress = static_cast<Progress*>(SharedMemory::attach(params.at("progress"), sizeof(Progress)));
    Operator op(pathFromUtf8(params.at("folder")));
    std::mt19937 random(static_cast<unsigned>(std::stoul(params.at("seed"))));
    progress->started = true;
    for (;;) {
        const std::string card = std::to_string(kFirstCard + random() % kCards);
        switch (random() % 5) {
            case 0:
            case 1: op.deliver(kCustomers[random() % 3], kDates[random() % 3], 1 + random() % 99); break;
            case 2: op.registerCard(card); break;
            case 3: op.pay(kCustomers[random() % 3], kDates[random() % 3], random, progress->done); break;
            default: op.redeem(card, random); break;
        }
        op.host.messages.clear();
        ++progress->done;
    }
}
const bool operateRegistered = registerChildBody("operate", operateUntilKilled);

constexpr int kEach = 500;

// One copy of the program delivering kEach times; exit code 1 on a failed
// save.
void deliverEach(const ChildParams& params) {
    Operator op(pathFromUtf8(params.at("folder")));
    for (int i = 0; i < kEach; ++i) {
        op.deliver(kCustomers[i % 2], kDates[0], i % 9 + 1);
        if (!op.host.messages.empty()) std::_Exit(1);
    }
}
const bool deliverRegistered = registerChildBody("deliver", deliverEach);

// An INI file of ours by section and key, GBK as on disk.
using Ini = std::map<std::string, std::map<std::string, std::string>>;

Ini readIni(const fs::path& path) {
    Ini ini;
    if (!fs::exists(path)) return ini;
    std::istringstream in(readBytes(path));
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            ini[section];
        } else if (const auto eq = line.find('='); eq != std::string::npos) {
            ini[section][line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return ini;
}

long number(const std::string& text) { return text.empty() ? 0 : std::stol(text); }

// Every way in which the folder's files disagree with each other, in words.
std::vector<std::string> violations(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = utf8Of(entry.path().filename());
        if (name == ".songhuo-journal" || (name.starts_with(".songhuo-") && name.ends_with(".tmp"))) {
            found.push_back("left behind: " + name);
        }
    }
    // Deliveries: the ledgers against the day files.
    long ledgerTotals = 0, dayTotals = 0;
    std::map<std::string, std::map<std::string, std::string>> ledgerEntries;  // date: customer: quantity
    for (const char* customer : kCustomers) {
        const Ini ledger = readIni(folder / pathFromUtf8(std::string(customer) + ".ini"));
        if (ledger.empty()) continue;
        const long total = number(ledger.count("总明细"_gbk) ? ledger.at("总明细"_gbk).at("总"_gbk) : "");
        long months = 0;
        if (ledger.count("月明细"_gbk)) {
            for (const auto& [month, value] : ledger.at("月明细"_gbk)) months += number(value);
        }
        if (months != total) found.push_back(std::string(customer) + ": month totals do not add up to the total");
        ledgerTotals += total;
        for (const auto& [section, keys] : ledger) {
            if (!section.starts_with("////////")) continue;
            for (const auto& [date, quantity] : keys) ledgerEntries[date][encodeGbk(customer).value()] = quantity;
        }
    }
    for (const Date& date : kDates) {
        const std::string name = std::string(date.yearMonth) + date.day;
        const Ini day = readIni(folder / pathFromUtf8(name + ".ini"));
        if (!day.empty()) dayTotals += number(day.at("当日"_gbk).at("总"_gbk));
        const auto entries = day.count("明细"_gbk) ? day.at("明细"_gbk) : std::map<std::string, std::string>{};
        if (entries != ledgerEntries[encodeGbk(name).value()]) {
            found.push_back(name + ": the day file's entries differ from the ledgers' day entries");
        }
    }
    // The delivery log: a month's lines of a customer add up to that month's
    // total in the customer's ledger.
    for (const char* yearMonth : {"2024年5月", "2024年6月"}) {
        StagedFiles files(folder, systemDisk());
        const std::vector<LoggedDelivery> logged = readDeliveryLog(files, folder, encodeGbk(yearMonth).value());
        (void)files.commit();
        for (const char* customer : kCustomers) {
            long sum = 0;
            for (const LoggedDelivery& d : logged) {
                if (d.customer == encodeGbk(customer).value()) sum += number(d.quantity);
            }
            const Ini ledger = readIni(folder / pathFromUtf8(std::string(customer) + ".ini"));
            const auto months = ledger.count("月明细"_gbk) ? ledger.at("月明细"_gbk) : std::map<std::string, std::string>{};
            const auto month = months.find(encodeGbk(yearMonth).value());
            if (sum != (month == months.end() ? 0 : number(month->second))) {
                found.push_back(std::string(customer) + " " + yearMonth +
                                ": the delivery log does not add up to the ledger's month total");
            }
        }
    }
    if (ledgerTotals != dayTotals) {
        found.push_back("the ledgers' totals (" + std::to_string(ledgerTotals) + ") differ from the day totals (" +
                        std::to_string(dayTotals) + ")");
    }
    // Payments: each month file its header and whole lines, each a payment
    // as the window wrote it, every one of them read back.
    const fs::path payments = folder / u8"账款" / u8"收款流水";
    if (fs::exists(payments)) {
        for (const auto& entry : fs::directory_iterator(payments)) {
            const std::string name = utf8Of(entry.path().filename());
            if (name.starts_with(".songhuo-")) continue;
            const std::string bytes = readBytes(entry.path());
            const std::string header = "\xEF\xBB\xBF日期,录入时间,客户,金额,方式,备注\r\n";
            if (!bytes.starts_with(header) || !bytes.ends_with("\r\n")) {
                found.push_back(name + ": not a whole payment file");
                continue;
            }
            std::size_t lines = 0;
            for (std::size_t at = header.size(); at < bytes.size(); ++lines) {
                const std::size_t end = bytes.find("\r\n", at);
                const std::string line = bytes.substr(at, end - at);
                at = end + 2;
                const std::regex whole(R"(2024年[56]月[0-9]+日,[-0-9: ]+,(东街饭店|西湖酒家|Shop 7),[0-9]+\.[0-9]{2},(现金|微信),第[0-9]+笔)");
                if (!std::regex_match(line, whole)) found.push_back(name + ": not a payment's line: " + line);
            }
            StagedFiles files(folder, systemDisk());
            const Text yearMonth = encodeGbk(name.substr(0, name.size() - 4)).value();
            if (readPaymentLog(files, folder, yearMonth).size() != lines) {
                found.push_back(name + ": lines the program does not read back");
            }
            (void)files.commit();
        }
    }
    // Members: each card with its log, each balance its opening less its costs.
    const Ini registry = readIni(folder / "vip.ini");
    for (int n = kFirstCard; n < kFirstCard + kCards; ++n) {
        const std::string card = std::to_string(n);
        const fs::path logPath = folder / (card + ".txt");
        const bool registered = registry.count(card) && !registry.at(card).at("积分"_gbk).empty();
        if (registered != fs::exists(logPath)) {
            found.push_back(card + (registered ? ": registered without a points log" : ": a log without a card"));
            continue;
        }
        if (!registered) continue;
        std::istringstream log(readBytes(logPath));
        std::string line;
        std::getline(log, line);
        long balance = number(line.substr(0, line.find('+')));
        while (std::getline(log, line)) balance -= number(line.substr(1, line.find(' ') - 1));
        if (balance != number(registry.at(card).at("积分"_gbk))) {
            found.push_back(card + ": the balance is not the opening points less the log's costs");
        }
    }
    return found;
}

// Takes the folder's lock, as the next operation or start-up does.
void recover(const fs::path& folder) {
    StagedFiles files(folder, systemDisk());
    files.readProblem(folder / "vip.ini");
    EXPECT_EQ(files.commit(), std::nullopt);
}

bool leftovers(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (utf8Of(entry.path().filename()).starts_with(".songhuo-")) return true;
    }
    return false;
}

int setting(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : otherwise;
}

// SONGHUO_CRASH_KILLS sets the number of kills (300 here); SONGHUO_CRASH_SEED
// takes the operations and kill delays of the run that printed that seed.
TEST(CrashTest, KilledAtRandomMomentsTheOperationsLeaveTheFolderWhole) {
    const int kills = setting("SONGHUO_CRASH_KILLS", 300);
    const unsigned seed =
        static_cast<unsigned>(setting("SONGHUO_CRASH_SEED", static_cast<int>(std::random_device{}() >> 1)));
    std::mt19937 random(seed);
    TempDir dir(memoryFolder());
    SharedMemory shared(sizeof(Progress));
    auto* progress = new (shared.data()) Progress;

    const auto start = std::chrono::steady_clock::now();
    int interrupted = 0, inconsistent = 0, kill = 0;
    for (; kill < kills && inconsistent < 5; ++kill) {
        progress->started = false;
        ChildProcess child("operate", {{"folder", utf8Of(dir.path())},
                                       {"seed", std::to_string(seed + static_cast<unsigned>(kill))},
                                       {"progress", shared.name()}});
        while (!progress->started && !child.ended()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        // Somewhere in the first few operations.
        if (progress->started) std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        ASSERT_TRUE(child.kill()) << "the operations ended on their own";

        interrupted += leftovers(dir.path());
        recover(dir.path());
        const auto found = violations(dir.path());
        for (const std::string& v : found) {
            ADD_FAILURE() << "after kill " << kill + 1 << " (seed " << seed << "): " << v;
        }
        inconsistent += !found.empty();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d kills (seed %u), %ld operations, %d kills left a commit to recover, %d left the folder "
                "inconsistent, %.1f s\n",
                kill, seed, progress->done.load(), interrupted, inconsistent, seconds);
    EXPECT_GT(interrupted, 0);
    EXPECT_TRUE(fs::exists(dir / u8"账款" / u8"收款流水")) << "payments were recorded among the operations";
}

// Two copies of the program deliver at the same time: the folder's lock
// lets none of the 1,000 deliveries go lost.
TEST(TwoCopies, OfTheProgramDeliveringAtOnceLoseNoDelivery) {
    TempDir dir(memoryFolder());
    {
        ChildProcess first("deliver", {{"folder", utf8Of(dir.path())}});
        ChildProcess second("deliver", {{"folder", utf8Of(dir.path())}});
        EXPECT_EQ(first.wait(), 0);
        EXPECT_EQ(second.wait(), 0);
    }
    long expected[2] = {0, 0};
    for (int i = 0; i < kEach; ++i) expected[i % 2] += 2 * (i % 9 + 1);
    for (int c = 0; c < 2; ++c) {
        const Ini ledger = readIni(dir / (std::string(kCustomers[c]) + ".ini"));
        EXPECT_EQ(number(ledger.at("总明细"_gbk).at("总"_gbk)), expected[c]) << kCustomers[c];
        EXPECT_EQ(number(ledger.at("月明细"_gbk).at("2024年5月"_gbk)), expected[c]) << kCustomers[c];
    }
    const Ini day = readIni(dir / u8"2024年5月7日.ini");
    EXPECT_EQ(number(day.at("当日"_gbk).at("总"_gbk)), expected[0] + expected[1]);
    EXPECT_TRUE(violations(dir.path()).empty());
}

}  // namespace
}  // namespace songhuo
