// Bringing in a spreadsheet of 5,000 customers, each with an opening balance
// and a price (about 0.2 MB of CSV), into an empty data folder: the preview
// (the file's encoding, every row checked, the books read under the lock)
// and the commit of every row (one payment file and the price file, through
// the journal), each on the real disk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "accounts/kept_accounts.h"
#include "import/spreadsheet_import.h"
#include "platform/disk.h"
#include "support/bench_folder.h"

namespace songhuo {
namespace {

namespace fs = std::filesystem;

constexpr int kRows = 5000;

std::string sheetOf5000() {
    std::string sheet = "\xEF\xBB\xBF客户,期初欠款,单价,起始日期\r\n";
    for (int i = 1; i <= kRows; ++i) {
        sheet += "客户" + std::to_string(i) + "," + std::to_string(i % 900 + 10) + ".50," + std::to_string(i % 7 + 2) +
                 ".00,2024/5/1\r\n";
    }
    return sheet;
}

fs::path emptyFolder() {
    return bench::newBenchFolder();
}

const Date kToday{2024, 5, 20};

void BM_ImportPreviewOf5000Rows(benchmark::State& state) {
    const std::string bytes = sheetOf5000();
    const fs::path folder = emptyFolder();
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
    const std::string bytes = sheetOf5000();
    Disk& disk = systemDisk();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = emptyFolder();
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

}  // namespace
}  // namespace songhuo
