// Bringing in a spreadsheet of customers, each with an opening balance and a
// price, into an empty data folder, on the real disk: the preview (the
// file's encoding, every row checked, the books read under the lock) and the
// commit of every row (one payment file and the price file, through the
// journal). Then the whole import as 导入 makes it, at three sizes, which
// should grow in step with the rows; and the first delivery of a program's
// run after such an import, whose price file then holds one date's prices of
// every customer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "accounts/kept_accounts.h"
#include "forms/controls.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "import/spreadsheet_import.h"
#include "money/price_book.h"
#include "platform/disk.h"
#include "platform/numbers.h"
#include "program/forms.h"
#include "support/bench_folder.h"

namespace songhuo {
namespace {

namespace fs = std::filesystem;

std::string sheetOf(int rows) {
    std::string sheet = "\xEF\xBB\xBF客户,期初欠款,单价,起始日期\r\n";
    for (int i = 1; i <= rows; ++i) {
        sheet += "客户" + std::to_string(i) + "," + std::to_string(i % 900 + 10) + ".50," + std::to_string(i % 7 + 2) +
                 ".00,2024/5/1\r\n";
    }
    return sheet;
}

constexpr int kRows = 5000;

const Date kToday{2024, 5, 20};

void BM_ImportPreviewOf5000Rows(benchmark::State& state) {
    const std::string bytes = sheetOf(kRows);
    const fs::path folder = bench::newBenchFolder();
    Disk& disk = systemDisk();
    for (auto _ : state) {
        KeptAccounts kept;
        const SheetDecoding decoding = sheetEncodings(bytes);
        StagedFiles files(folder, disk);
        const ImportPreview preview =
            previewImport(files, folder, kept, sheetText(bytes, decoding.possible.at(0)), kToday);
        if (preview.acceptedCount() != kRows) state.SkipWithError("rows refused");
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_ImportPreviewOf5000Rows)->Unit(benchmark::kMillisecond);

void BM_ImportCommitOf5000Rows(benchmark::State& state) {
    const std::string bytes = sheetOf(kRows);
    Disk& disk = systemDisk();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = bench::newBenchFolder();
        KeptAccounts kept;
        ImportPreview preview;
        {
            StagedFiles files(folder, disk);
            preview = previewImport(files, folder, kept, sheetText(bytes, SheetEncoding::Utf8WithMark), kToday);
        }
        state.ResumeTiming();
        StagedFiles files(folder, disk);
        if (commitImport(files, folder, preview, kToday, "2024-05-20 10:00:00")) state.SkipWithError("not written");
        state.PauseTiming();
        fs::remove_all(folder);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportCommitOf5000Rows)->Unit(benchmark::kMillisecond);

// The whole of 导入… on a sheet of n rows: the encoding told, the preview,
// then, under the commit's lock, every row checked again and committed.
void BM_ImportOfRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string bytes = sheetOf(rows);
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    Disk& disk = systemDisk();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = bench::newBenchFolder();
        state.ResumeTiming();
        KeptAccounts kept;
        const SheetDecoding decoding = sheetEncodings(bytes);
        const std::string text = sheetText(bytes, decoding.possible.at(0));
        {
            StagedFiles files(folder, disk);
            if (previewImport(files, folder, kept, text, kToday).acceptedCount() != rows) {
                state.SkipWithError("rows refused");
            }
        }
        StagedFiles files(folder, disk);
        const ImportPreview now = previewImport(files, folder, kept, text, kToday);
        if (commitImport(files, folder, now, kToday, "2024-05-20 10:00:00")) state.SkipWithError("not written");
        state.PauseTiming();
        fs::remove_all(folder);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportOfRows)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The first delivery after the program starts, on a data folder whose
// 账款/单价.ini holds one date's prices of 30,000 customers (as an import of
// them leaves it): the price file read whole for the first time.
void BM_FirstDeliveryAfterAStartWith30000Prices(benchmark::State& state) {
    namespace m = main_window;
    const fs::path folder = bench::newBenchFolder();
    fs::create_directories(accountsFolder(folder));
    {
        std::string prices = "[默认单价]\r\n2024年5月1日=3.50\r\n[2024年5月1日]\r\n"_gbk;
        for (int i = 1; i <= 30000; ++i) prices += "客户"_gbk + numberToText(std::int64_t{i}) + "=4.00\r\n";
        std::ofstream(priceBookPath(folder), std::ios::binary) << prices;
    }
    state.counters["MB"] = static_cast<double>(fs::file_size(priceBookPath(folder))) / 1e6;
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<MemoryHost>();
        host->folder = folder;
        host->clock = {2024, 5, 20, 10, 0, 0};
        auto rt = std::make_unique<Runtime>(*host);
        host->show(MainWindow);
        next = next % 30000 + 7;
        state.ResumeTiming();
        host->type(m::编辑框15, "2024年5月");
        host->type(m::编辑框16, "20日");
        host->type(m::编辑框1, "客户" + std::to_string(next));
        host->type(m::编辑框13, "30");
        host->click(m::按钮4);
        if (!host->messages.empty()) state.SkipWithError("the delivery failed");
        state.PauseTiming();
        rt.reset();
        host.reset();
        state.ResumeTiming();
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_FirstDeliveryAfterAStartWith30000Prices)->Unit(benchmark::kMillisecond);

// 导入… given a sheet of 64 MB holding 22 million short rows: refused for
// its rows once the first of its megabytes is read, with little memory
// (its peak: /usr/bin/time -v on this benchmark alone, docs/performance.md).
void BM_ImportRefusesASheetOf22MillionRows(benchmark::State& state) {
    const fs::path folder = bench::newBenchFolder();
    const fs::path sheet = folder / "sheet.csv";
    {
        std::ofstream out(sheet, std::ios::binary);
        out << "客户,单价\r\n";
        const std::string rows(3u << 20, 'x');
        std::string piece;
        for (std::size_t i = 0; i < rows.size() / 3; ++i) piece += "a,\n";
        for (int i = 0; i < 21; ++i) out << piece;
    }
    state.counters["MB"] = static_cast<double>(fs::file_size(sheet)) / 1e6;
    MemoryHost host;
    host.folder = folder;
    Runtime rt(host);
    host.show(MainWindow);
    for (auto _ : state) {
        host.messages.clear();
        host.filesToOpen = {sheet};
        host.click(main_window::按钮13);
        if (host.messages.size() != 1 || host.messages[0].title != "错误") state.SkipWithError("not refused");
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_ImportRefusesASheetOf22MillionRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songhuo
