// Backups taken while another copy of the program records deliveries in the
// same folder: every archive must show the files between two deliveries,
// never in the middle of one, so that its ledgers and day files agree.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>

#include "backup/operations.h"
#include "delivery/operations.h"
#include "forms/controls.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "program/forms.h"
#include "support/child_process.h"
#include "support/files.h"
#include "unzip.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace m = main_window;
using Files = std::map<std::string, std::string>;

const char* const kCustomers[] = {"东街饭店", "西湖酒家", "A店"};
const char* const kDays[] = {"1日", "2日", "3日", "4日"};

std::string gbk(const std::string& utf8) { return encodeGbk(utf8).value(); }

// Shared between the test and the other copy of the program.
struct Progress {
    std::atomic<int> stop{0};
    std::atomic<int> failed{0};
    std::atomic<long> deliveries{0};
    std::atomic<long> quantities{0};  // the sum of the quantities recorded
};

// The other copy of the program: records deliveries through the main window
// until told to stop, spread over the customers and days, some quantities
// typed with a leading zero.
void recordDeliveries(const ChildParams& params) {
    Progress& progress = *static_cast<Progress*>(SharedMemory::attach(params.at("progress"), sizeof(Progress)));
    MemoryHost host;
    host.folder = pathFromUtf8(params.at("folder"));
    host.show(MainWindow);
    Runtime rt{host};
    host.type(m::编辑框15, "2024年5月");
    for (long i = 0; !progress.stop; ++i) {
        const int quantity = 1 + static_cast<int>(i % 9);
        host.type(m::编辑框16, kDays[(i / 3) % 4]);
        host.type(m::编辑框1, kCustomers[i % 3]);
        host.type(m::编辑框13, (i % 5 == 0 ? "0" : "") + std::to_string(quantity));
        recordDelivery(rt);
        if (!host.messages.empty()) {
            progress.failed = 1;
            break;
        }
        progress.quantities += quantity;
        ++progress.deliveries;
    }
}
const bool recordDeliveriesRegistered = registerChildBody("record deliveries", recordDeliveries);

// The ledgers' running totals add up to the day files' day totals; each
// ledger's running total is its month total; each customer's day entry in
// the ledger is the customer's entry in the day file. The sum of the day
// totals goes to dayTotals.
::testing::AssertionResult consistent(const Files& files, long& dayTotals) {
    auto file = [&](const std::string& name) { return files.count(name) ? files.at(name) : std::string(); };
    long runningTotals = 0;
    dayTotals = 0;
    for (const char* customer : kCustomers) {
        const std::string ledger = file(std::string(customer) + ".ini");
        const long running = toInteger(readIniValue(ledger, gbk("总明细"), gbk("总")));
        const long month = toInteger(readIniValue(ledger, gbk("月明细"), gbk("2024年5月")));
        if (running != month) return ::testing::AssertionFailure() << customer << ": " << running << " != " << month;
        runningTotals += running;
        for (const char* day : kDays) {
            const std::string dayFile = file(std::string("2024年5月") + day + ".ini");
            const Text entry = readIniValue(ledger, gbk("////////2024年5月////////"), gbk(std::string("2024年5月") + day));
            const Text dayEntry = readIniValue(dayFile, gbk("明细"), gbk(customer));
            if (entry.empty() != dayEntry.empty() || toInteger(entry) != toInteger(dayEntry)) {
                return ::testing::AssertionFailure() << customer << " on " << day << ": ledger '" << entry
                                                     << "', day file '" << dayEntry << "'";
            }
        }
    }
    for (const char* day : kDays) {
        dayTotals += toInteger(readIniValue(file(std::string("2024年5月") + day + ".ini"), gbk("当日"), gbk("总")));
    }
    if (runningTotals != dayTotals) {
        return ::testing::AssertionFailure() << "running totals " << runningTotals << ", day totals " << dayTotals;
    }
    return ::testing::AssertionSuccess();
}

// The other copy of the program, in a process of its own; stopped and
// waited for however the test ends, and killed should the test die.
class OtherProgram {
public:
    explicit OtherProgram(const fs::path& folder)
        : progress_(new (shared_.data()) Progress),
          child_("record deliveries", {{"folder", utf8Of(folder)}, {"progress", shared_.name()}}) {}
    ~OtherProgram() { stop(); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    Progress& progress() { return *progress_; }
    // Whether it ended by itself, with exit code 0, once told to stop.
    bool stop() {
        progress_->stop = 1;
        return child_.wait() == 0;
    }

private:
    SharedMemory shared_{sizeof(Progress)};
    Progress* progress_;
    ChildProcess child_;
};

TEST(ConcurrentBackupTest, ABackupTakenWhileAnotherProgramRecordsDeliveriesIsConsistent) {
    TempDir dir;
    OtherProgram other(dir.path());
    Progress& progress = other.progress();

    MemoryHost host;
    host.folder = dir.path();
    host.clock = {2024, 5, 7, 12, 0, 0};
    Runtime rt{host};
    const fs::path archive = dir / u8"备份" / "2024-05-07.zip";
    const auto startedAt = std::chrono::steady_clock::now();
    while (progress.deliveries == 0 && !progress.failed &&
           std::chrono::steady_clock::now() - startedAt < std::chrono::seconds(30)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const long deliveriesBefore = progress.deliveries;
    long lastDayTotals = -1;
    int changed = 0;
    // Twenty backups at least, and on until the other program has recorded
    // twenty deliveries meanwhile (should this machine be slow for it).
    const auto goOn = [&](int i) {
        return i < 20 || (progress.deliveries - deliveriesBefore < 20 &&
                          std::chrono::steady_clock::now() - startedAt < std::chrono::seconds(60));
    };
    for (int i = 0; goOn(i) && !progress.failed; ++i) {
        SCOPED_TRACE(i);
        host.messages.clear();
        backupNow(rt);
        ASSERT_EQ(host.messages.size(), 1u);
        ASSERT_EQ(host.messages[0].title, "成功") << host.messages[0].text;
        long dayTotals = 0;
        ASSERT_TRUE(consistent(unzipContents(archive), dayTotals));
        changed += dayTotals != lastDayTotals;
        lastDayTotals = dayTotals;
    }
    const long deliveriesDuring = progress.deliveries - deliveriesBefore;
    EXPECT_TRUE(other.stop());
    EXPECT_EQ(progress.failed, 0) << "every delivery was recorded";
    EXPECT_GE(deliveriesDuring, 20) << "the deliveries went on while the backups were taken";
    EXPECT_GT(changed, 1) << "the archives caught the files at different moments";

    // Once the other program has stopped, the archive is the folder.
    host.messages.clear();
    backupNow(rt);
    const Files unpacked = unzipContents(archive);
    EXPECT_EQ(unpacked, snapshot(dir.path()));
    long dayTotals = 0;
    EXPECT_TRUE(consistent(unpacked, dayTotals));
    EXPECT_EQ(dayTotals, progress.quantities);
}

}  // namespace
}  // namespace songhuo
