// The month's end on ten years of a large business (accounts/ten_years.h):
// every customer's statement of a month, read and laid out on its pages as
// 全部对账单… does before it prints, beside the time to read its files once.
#include <benchmark/benchmark.h>

#include "accounts/kept_accounts.h"
#include "accounts/ten_years.h"
#include "month_end/month_statements.h"

namespace songhuo {
namespace {

using namespace songhuo::bench;

// 2024年6月: 2,000 customers, each with three deliveries and a payment.
const Text& june() {
    static const Text month = yearMonthText({2024, 6});
    return month;
}

// The accounts kept between operations as the program has them after its
// first look at the folder: the payment files read whole once.
void warmUp(TenYears& t, KeptAccounts& kept) {
    StagedFiles files(t.path, systemDisk());
    buildMonthStatements(files, t.path, kept, june());
}

// As the window does it: the statements from the accounts kept since the
// first look, then each customer's pages.
void MonthStatementsOf2000Customers(benchmark::State& state) {
    TenYears& t = settledTenYears();
    KeptAccounts kept;
    warmUp(t, kept);
    std::size_t pages = 0;
    for (auto _ : state) {
        StagedFiles files(t.path, systemDisk());
        const MonthStatements m = buildMonthStatements(files, t.path, kept, june());
        if (m.statements.size() != kCustomers) state.SkipWithError("customers missing");
        pages = 0;
        for (const Statement& s : m.statements) pages += statementPages(s, m.businessName, m.businessPhone).size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(MonthStatementsOf2000Customers)->Unit(benchmark::kMillisecond);

// Reading the statements alone, without their pages.
void MonthStatementsOf2000CustomersRead(benchmark::State& state) {
    TenYears& t = settledTenYears();
    KeptAccounts kept;
    warmUp(t, kept);
    for (auto _ : state) {
        StagedFiles files(t.path, systemDisk());
        benchmark::DoNotOptimize(buildMonthStatements(files, t.path, kept, june()));
    }
}
BENCHMARK(MonthStatementsOf2000CustomersRead)->Unit(benchmark::kMillisecond);

// The files it needs, once each: the prices, every payment file (what is
// owed at the month's start), every ledger and the month's log.
void MonthStatementsFloorReadingTheirFiles(benchmark::State& state) {
    TenYears& t = tenYears();
    std::vector<fs::path> paths = t.paymentAndPriceFiles();
    for (int c = 0; c < kCustomers; ++c) paths.push_back(customerLedgerPath(t.path, customer(c)).value());
    paths.push_back(deliveryLogPath(t.path, june()));
    for (auto _ : state) {
        StagedFiles files(t.path, systemDisk());
        std::size_t bytes = 0;
        for (const fs::path& p : paths) bytes += wholeFileText(files, p).size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(MonthStatementsFloorReadingTheirFiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songhuo
