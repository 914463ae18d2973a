// Speed of the delivery log and the statement in a busy month: 200
// customers, three deliveries each a day, every day of the month, so a log
// of 18,600 lines (about 0.9 MB). Recording a delivery reads the month's
// log whole before it appends its line; a statement reads the log and one
// ledger; the chart reads the month's 31 day files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "delivery/delivery_files.h"
#include "delivery/delivery_log.h"
#include "platform/csv.h"
#include "platform/file_system.h"
#include "platform/numbers.h"
#include "statement/month_chart.h"
#include "statement/statement.h"
#include "support/bench_folder.h"

namespace songhuo {
namespace {

namespace fs = std::filesystem;

const Text kMonth = "2024年5月"_gbk;

Text customer(int n) { return "客户"_gbk + numberToText(std::int64_t{n}); }

struct BusyMonth {
    fs::path path;
    BusyMonth() {
        path = bench::newBenchFolder();
        fs::create_directory(path / pathFromUtf8("送货流水"));
        std::string log = std::string(kUtf8Bom) + "日期,录入时间,客户,数量\r\n";
        std::string ledger = "[总明细]\r\n总=2790\r\n[月明细]\r\n"_gbk + kMonth + "=2790\r\n[" + monthSection(kMonth) + "]\r\n";
        for (int day = 1; day <= 31; ++day) {
            const Text date = kMonth + numberToText(std::int64_t{day}) + "日"_gbk;
            for (int round = 0; round < 3; ++round) {
                for (int c = 0; c < 200; ++c) {
                    log += csvLine({decodeGbk(date), "2024-05-07 09:30:00", decodeGbk(customer(c)), "30"}) + "\r\n";
                }
            }
            ledger += date + "=30\r\n";
            std::ofstream(dayFilePath(path, kMonth, numberToText(std::int64_t{day}) + "日"_gbk), std::ios::binary)
                << "[当日]\r\n总=18000\r\n"_gbk;
        }
        std::ofstream(deliveryLogPath(path, kMonth), std::ios::binary) << log;
        std::ofstream(customerLedgerPath(path, customer(7)).value(), std::ios::binary) << ledger;
    }
    ~BusyMonth() { fs::remove_all(path); }
};

BusyMonth& month() {
    static BusyMonth m;
    return m;
}

// One line appended and committed; the log grows by it each time, as it does.
void AppendOneLineToTheMonthsLog(benchmark::State& state) {
    BusyMonth& m = month();
    state.counters["bytes"] = static_cast<double>(fs::file_size(deliveryLogPath(m.path, kMonth)));
    const LoggedDelivery line{kMonth + "7日"_gbk, "2024-05-07 09:30:00", customer(7), "0"};
    for (auto _ : state) {
        StagedFiles files(m.path, systemDisk());
        if (stageDeliveryLogLine(files, m.path, kMonth, line) || files.commit()) state.SkipWithError("not saved");
    }
}
BENCHMARK(AppendOneLineToTheMonthsLog)->Unit(benchmark::kMillisecond);

void StatementOfOneCustomer(benchmark::State& state) {
    BusyMonth& m = month();
    for (auto _ : state) {
        StagedFiles files(m.path, systemDisk());
        benchmark::DoNotOptimize(buildStatement(files, m.path, customer(7), kMonth));
    }
}
BENCHMARK(StatementOfOneCustomer)->Unit(benchmark::kMillisecond);

void ChartOfTheMonth(benchmark::State& state) {
    BusyMonth& m = month();
    for (auto _ : state) {
        StagedFiles files(m.path, systemDisk());
        benchmark::DoNotOptimize(monthDayTotals(files, m.path, kMonth));
        benchmark::DoNotOptimize(customerDailySums(files, m.path, customer(7), kMonth));
    }
}
BENCHMARK(ChartOfTheMonth)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songhuo
