// Speed of the accounts on ten years of a large business: 2,000 customers,
// each delivered every tenth day (a different day for each) from 2015年1月
// to 2024年12月, 730,000 deliveries in 120 month logs and 2,000 ledgers; a
// payment from every customer every month (240,000 lines in 120 payment
// files); opening balances; and a price file with a default price changed
// three times (once in the middle of a month) and 200 customers' own
// prices, some of them changed in the middle of a month too. Each benchmark
// stands beside the time to read the files it needs, once each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "accounts/account_book.h"
#include "accounts/kept_accounts.h"
#include "delivery/delivery_files.h"
#include "delivery/delivery_log.h"
#include "forms/controls.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "program/forms.h"
#include "money/payment_log.h"
#include "money/price_book.h"
#include "platform/csv.h"
#include "platform/numbers.h"

namespace songhuo {
namespace {

namespace fs = std::filesystem;

constexpr int kCustomers = 2000;
constexpr int kFirstYear = 2015, kYears = 10;
constexpr int kQuantity = 30;

Text customer(int n) { return "客户"_gbk + numberToText(std::int64_t{n}); }

// The months where some price changes after the 1st: their logs are read.
const Date kMidMonthChanges[] = {{2018, 3, 15}, {2023, 10, 10}};

struct TenYears {
    fs::path path;
    std::uintmax_t bytesRead = 0;  // of the files the receivables read
    std::chrono::steady_clock::time_point madeAt;

    TenYears() {
        std::string pattern = (fs::temp_directory_path() / "songhuo-accounts-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
        fs::create_directories(path / "送货流水");
        fs::create_directories(paymentLogFolder(path));

        std::vector<std::string> ledgers(kCustomers);
        std::vector<std::int64_t> totals(kCustomers, 0);
        std::vector<std::string> monthTotals(kCustomers);
        for (int year = kFirstYear; year < kFirstYear + kYears; ++year) {
            for (int month = 1; month <= 12; ++month) {
                const YearMonth ym{year, month};
                const Text yearMonth = yearMonthText(ym);
                std::string log = std::string(kUtf8Bom) + "日期,录入时间,客户,数量\r\n";
                std::vector<std::string> days(kCustomers);
                std::vector<std::int64_t> sums(kCustomers, 0);
                for (int day = 1; day <= daysInMonth(ym); ++day) {
                    const Text date = dateText({year, month, day});
                    const std::string dateUtf8 = decodeGbk(date);
                    for (int c = (dayNumber({year, month, day}) % 10); c < kCustomers; c += 10) {
                        log += csvLine({dateUtf8, "2024-05-07 09:30:00", decodeGbk(customer(c)), "30"}) + "\r\n";
                        days[static_cast<std::size_t>(c)] += date + "=30\r\n";
                        sums[static_cast<std::size_t>(c)] += kQuantity;
                    }
                }
                std::ofstream(deliveryLogPath(path, yearMonth), std::ios::binary) << log;
                for (int c = 0; c < kCustomers; ++c) {
                    const auto i = static_cast<std::size_t>(c);
                    if (sums[i] == 0) continue;
                    // Appended piece by piece: GCC 12 warns falsely of
                    // overlapping copies in "[" + std::string under -O3.
                    ledgers[i] += '[';
                    ledgers[i] += monthSection(yearMonth);
                    ledgers[i] += "]\r\n";
                    ledgers[i] += days[i];
                    monthTotals[i] += yearMonth + "=" + numberToText(sums[i]) + "\r\n";
                    totals[i] += sums[i];
                }
                // A payment from every customer on the 20th of the month.
                std::string payments = std::string(kUtf8Bom) + "日期,录入时间,客户,金额,方式,备注\r\n";
                const std::string dateUtf8 = decodeGbk(dateText({year, month, 20}));
                for (int c = 0; c < kCustomers; ++c) {
                    payments += csvLine({dateUtf8, "2024-05-20 17:02:11", decodeGbk(customer(c)), "80.00",
                                         c % 3 == 0 ? "现金" : "微信", ""}) +
                                "\r\n";
                }
                std::ofstream(paymentLogPath(path, yearMonth), std::ios::binary) << payments;
            }
        }
        for (int c = 0; c < kCustomers; ++c) {
            const auto i = static_cast<std::size_t>(c);
            std::ofstream(customerLedgerPath(path, customer(c)), std::ios::binary)
                << "[总明细]\r\n总="_gbk + numberToText(totals[i]) + "\r\n[" + monthTotalSection() + "]\r\n" +
                       monthTotals[i] + ledgers[i];
        }

        // The prices and the opening balances, through the program's own writes.
        StagedFiles files(path, systemDisk());
        stagePrice(files, path, {}, {2015, 1, 1}, 250);
        stagePrice(files, path, {}, kMidMonthChanges[0], 280);
        stagePrice(files, path, {}, {2021, 7, 1}, 300);
        for (int c = 0; c < kCustomers; c += 10) {
            stagePrice(files, path, customer(c), {2016, 1, 1}, 320);
            if (c % 100 == 0) stagePrice(files, path, customer(c), kMidMonthChanges[1], 350);
        }
        for (int c = 0; c < kCustomers; c += 4) {
            const PaymentEntry opening{dateText({kFirstYear, 1, 1}), "2015-01-01 08:00:00", customer(c), 123456,
                                       openingBalanceWay(), "开始记账前"_gbk};
            if (stagePaymentEntry(files, path, opening)) std::abort();
        }
        if (files.commit()) std::abort();

        // What the program reads back is what was written.
        StagedFiles check(path, systemDisk());
        if (readPaymentLog(check, path, "2020年6月"_gbk).size() != kCustomers) std::abort();
        for (const fs::path& p : filesTheReceivablesRead()) bytesRead += fs::file_size(p);
        madeAt = std::chrono::steady_clock::now();
    }
    ~TenYears() { fs::remove_all(path); }

    std::vector<fs::path> paymentAndPriceFiles() const {
        std::vector<fs::path> paths{priceBookPath(path)};
        for (const auto& entry : fs::directory_iterator(paymentLogFolder(path))) paths.push_back(entry.path());
        return paths;
    }
    std::vector<fs::path> filesTheReceivablesRead() const {
        std::vector<fs::path> paths = paymentAndPriceFiles();
        for (int c = 0; c < kCustomers; ++c) paths.push_back(customerLedgerPath(path, customer(c)));
        for (const Date& d : kMidMonthChanges) paths.push_back(deliveryLogPath(path, yearMonthText(monthOf(d))));
        // The months younger than the oldest age at 2024年12月31日, whose
        // deliveries are aged day by day (money/aging.h).
        for (int month : {10, 11, 12}) paths.push_back(deliveryLogPath(path, yearMonthText({2024, month})));
        return paths;
    }
    std::vector<fs::path> filesTheStatementReads(const Text& yearMonth) const {
        std::vector<fs::path> paths = paymentAndPriceFiles();
        paths.push_back(customerLedgerPath(path, customer(100)));
        paths.push_back(deliveryLogPath(path, yearMonth));
        return paths;
    }
};

TenYears& tenYears() {
    static TenYears t;
    return t;
}

// Every file once, whole, under the operation's lock: the least any report
// of these files pays.
void readAll(const std::vector<fs::path>& paths, benchmark::State& state, const fs::path& folder) {
    for (auto _ : state) {
        StagedFiles files(folder, systemDisk());
        std::size_t bytes = 0;
        for (const fs::path& p : paths) bytes += wholeFileText(files, p).size();
        benchmark::DoNotOptimize(bytes);
    }
}

// As the window gets them: from the accounts kept between operations
// (accounts/kept_accounts.h), checked against the files each time, which
// the first look read whole.
void ReceivablesOf2000CustomersOverTenYears(benchmark::State& state) {
    TenYears& t = tenYears();
    state.counters["MB"] = static_cast<double>(t.bytesRead) / 1e6;
    KeptAccounts kept;
    for (auto _ : state) {
        StagedFiles files(t.path, systemDisk());
        const Receivables r = buildReceivables(files, t.path, kept, {2024, 12, 31});
        if (r.rows.size() != kCustomers) state.SkipWithError("customers missing");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(ReceivablesOf2000CustomersOverTenYears)->Unit(benchmark::kMillisecond);

void ReceivablesFloorReadingTheirFiles(benchmark::State& state) {
    TenYears& t = tenYears();
    readAll(t.filesTheReceivablesRead(), state, t.path);
}
BENCHMARK(ReceivablesFloorReadingTheirFiles)->Unit(benchmark::kMillisecond);

// The month of a mid-month price change, for a customer with a price of
// its own changed then: every day priced, ten years brought forward; from
// the kept accounts, as the statement window gets it.
void StatementWithMoneyOfOneMonth(benchmark::State& state) {
    TenYears& t = tenYears();
    const Text month = yearMonthText(monthOf(kMidMonthChanges[1]));
    KeptAccounts kept;
    for (auto _ : state) {
        StagedFiles files(t.path, systemDisk());
        const Statement s = buildAccountStatement(files, t.path, kept, customer(100), month);
        if (!s.hasMoney || s.days.empty()) state.SkipWithError("no money");
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(StatementWithMoneyOfOneMonth)->Unit(benchmark::kMillisecond);

void StatementWithMoneyFloorReadingItsFiles(benchmark::State& state) {
    TenYears& t = tenYears();
    readAll(t.filesTheStatementReads(yearMonthText(monthOf(kMidMonthChanges[1]))), state, t.path);
}
BENCHMARK(StatementWithMoneyFloorReadingItsFiles)->Unit(benchmark::kMillisecond);

// A delivery as the operator makes it in the main window (customer and
// quantity typed, 数量增加 clicked), on the real disk, in the middle of the
// last month of the ten years: the ledger, the day file and the month's log
// written and committed, then what the customer owes shown beside the
// totals. The same delivery with 账款 moved out of the folder is its floor:
// the owed figure should cost little beside the delivery itself. The files
// are not put back between deliveries: they grow by one log line each, as
// they do in a day's work.
void deliver(benchmark::State& state, MemoryHost& host, const Text& owedPrefix) {
    namespace m = main_window;
    // Each to another customer in turn, as a day's deliveries go; all of
    // them priced by the default price.
    static int next = 0;
    next = (next + 1) % 199;
    host.type(m::编辑框15, "2024年12月");
    host.type(m::编辑框16, "16日");
    host.type(m::编辑框1, decodeGbk(customer(next * 10 + 7)));
    host.type(m::编辑框13, "30");
    host.click(m::按钮4);
    if (!host.messages.empty()) state.SkipWithError("the delivery failed");
    if (!host.text(m::标签21).starts_with(decodeGbk(owedPrefix))) state.SkipWithError("the owed label");
}

void deliverUntil(benchmark::State& state, MemoryHost& host, const Text& owedPrefix) {
    for (auto _ : state) deliver(state, host, owedPrefix);
}

struct MainWindowOn {
    MemoryHost host;
    Runtime rt{host};
    explicit MainWindowOn(const fs::path& folder) {
        host.folder = folder;
        host.clock = {2024, 12, 16, 10, 0, 0};
        host.show(MainWindow);
    }
};

// The deliveries after the first of the program's run: what the first read
// of the accounts is kept, and each delivery checks it against the files.
void BM_DeliveryWithAccounts(benchmark::State& state) {
    // Files older than a file system's coarsest time step, as a business's
    // are: a stamp within it is no proof that nothing changed.
    std::this_thread::sleep_until(tenYears().madeAt + std::chrono::milliseconds(2500));
    MainWindowOn w(tenYears().path);
    deliver(state, w.host, "应收："_gbk);
    deliverUntil(state, w.host, "应收："_gbk);
}
BENCHMARK(BM_DeliveryWithAccounts)->Unit(benchmark::kMillisecond);

// The first delivery of the program's run: every payment file read whole.
void BM_FirstDeliveryWithAccounts(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<MainWindowOn>(tenYears().path);
        state.ResumeTiming();
        deliver(state, w->host, "应收："_gbk);
    }
}
BENCHMARK(BM_FirstDeliveryWithAccounts)->Unit(benchmark::kMillisecond);

void BM_DeliveryWithoutAccounts(benchmark::State& state) {
    TenYears& t = tenYears();
    const fs::path accounts = accountsFolder(t.path), aside = t.path.string() + "-accounts";
    fs::rename(accounts, aside);
    {
        MainWindowOn w(t.path);
        deliver(state, w.host, {});
        deliverUntil(state, w.host, {});
    }
    fs::rename(aside, accounts);
}
BENCHMARK(BM_DeliveryWithoutAccounts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songhuo
