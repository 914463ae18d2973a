// Speed of the accounts on ten years of a large business (ten_years.h).
// Each benchmark stands beside the time to read the files it needs, once
// each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "accounts/account_book.h"
#include "accounts/entry_forms.h"
#include "accounts/ten_years.h"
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

using namespace songhuo::bench;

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
    TenYears& t = settledTenYears();
    state.counters["MB"] = static_cast<double>(t.bytesRead) / 1e6;
    KeptAccounts kept;
    {
        StagedFiles files(t.path, systemDisk());
        buildReceivables(files, t.path, kept, {2024, 12, 31});  // the first look, outside the timing
    }
    for (auto _ : state) {
        StagedFiles files(t.path, systemDisk());
        const Receivables r = buildReceivables(files, t.path, kept, {2024, 12, 31});
        if (r.rows.size() != kCustomers) state.SkipWithError("customers missing");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(ReceivablesOf2000CustomersOverTenYears)->Unit(benchmark::kMillisecond);

// The first look of a program's run: every payment file, ledger and month
// log the receivables need read and kept.
void ReceivablesOf2000CustomersFirstLookOfTheRun(benchmark::State& state) {
    TenYears& t = settledTenYears();
    for (auto _ : state) {
        KeptAccounts kept;
        StagedFiles files(t.path, systemDisk());
        const Receivables r = buildReceivables(files, t.path, kept, {2024, 12, 31});
        if (r.rows.size() != kCustomers) state.SkipWithError("customers missing");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(ReceivablesOf2000CustomersFirstLookOfTheRun)->Unit(benchmark::kMillisecond);

void ReceivablesFloorReadingTheirFiles(benchmark::State& state) {
    TenYears& t = tenYears();
    readAll(t.filesTheReceivablesRead(), state, t.path);
}
BENCHMARK(ReceivablesFloorReadingTheirFiles)->Unit(benchmark::kMillisecond);

// The month of a mid-month price change, for a customer with a price of
// its own changed then: every day priced, ten years brought forward; from
// the kept accounts, as the statement window gets it.
void StatementWithMoneyOfOneMonth(benchmark::State& state) {
    TenYears& t = settledTenYears();
    const Text month = yearMonthText(monthOf(kMidMonthChanges[1]));
    KeptAccounts kept;
    {
        StagedFiles files(t.path, systemDisk());
        buildAccountStatement(files, t.path, kept, customer(100), month);  // the first look, outside the timing
    }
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
    MainWindowOn w(settledTenYears().path);
    deliver(state, w.host, "应收："_gbk);
    deliverUntil(state, w.host, "应收："_gbk);
}
BENCHMARK(BM_DeliveryWithAccounts)->Unit(benchmark::kMillisecond);

// The same with its delivery note (送货单… after each delivery): the note's
// number and record line committed, its figures from the kept accounts.
void BM_DeliveryWithItsNote(benchmark::State& state) {
    namespace m = main_window;
    MainWindowOn w(settledTenYears().path);
    auto deliverAndNote = [&] {
        deliver(state, w.host, "应收："_gbk);
        const std::size_t notes = w.host.deliveryNotes.size();
        w.host.click(m::按钮12);
        if (w.host.deliveryNotes.size() != notes + 1 || !w.host.messages.empty()) state.SkipWithError("the note");
    };
    deliverAndNote();  // the first look at the accounts, outside the timing
    for (auto _ : state) deliverAndNote();
}
BENCHMARK(BM_DeliveryWithItsNote)->Unit(benchmark::kMillisecond);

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

// A payment as the operator records it in 收款… (customer, date, amount,
// way typed, 确定收款 clicked), on the real disk, in the last month of the
// ten years: the line committed, then what the customer now owes in the
// window's line. Its floor is the same line staged and committed alone,
// without the accounts' check or the owed figure.
void BM_PaymentWithItsLine(benchmark::State& state) {
    namespace p = payment_window;
    MainWindowOn w(settledTenYears().path);
    w.host.show(PaymentWindow);
    int next = 0;
    auto pay = [&] {
        next = (next + 1) % 199;
        w.host.type(p::编辑框1, decodeGbk(customer(next * 10 + 3)));
        w.host.type(p::编辑框2, "2024年12月16日");
        w.host.type(p::编辑框3, "12.50");
        w.host.type(p::编辑框4, "现金");
        w.host.click(p::按钮1);
        if (!w.host.messages.empty() || !w.host.text(p::编辑框6).starts_with("已记录：")) {
            state.SkipWithError("the payment failed");
        }
    };
    pay();  // the first look at the accounts, outside the timing
    for (auto _ : state) pay();
}
BENCHMARK(BM_PaymentWithItsLine)->Unit(benchmark::kMillisecond);

void BM_PaymentCommittedAlone(benchmark::State& state) {
    TenYears& t = tenYears();
    int next = 0;
    for (auto _ : state) {
        next = (next + 1) % 199;
        StagedFiles files(t.path, systemDisk());
        const PaymentEntry e{"2024年12月16日"_gbk, "2024-12-16 10:00:00", customer(next * 10 + 3), 1250, "现金"_gbk, {}};
        if (stagePaymentEntry(files, t.path, e) || files.commit()) state.SkipWithError("the payment failed");
    }
}
BENCHMARK(BM_PaymentCommittedAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songhuo
