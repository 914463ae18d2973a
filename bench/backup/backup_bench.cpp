// Speed of a backup of a data folder of ten years of business: 3,650 day
// files of 20 customers each, 50 customer ledgers of ten years, a member
// registry of 10,000 cards and 2,000 points logs (about 5 MB in all). The
// snapshot (the files copied to the spool) is the time the folder's lock is
// held, during which the operator (and any other copy of the program) waits;
// the compression and the write run in the background. The memory and the
// lock time on a large business's books: bench/memory/backup_peak.cpp.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backup/backup_files.h"
#include "platform/file_system.h"
#include "platform/numbers.h"
#include "support/bench_folder.h"

namespace songhuo {
namespace {

namespace fs = std::filesystem;

struct TenYears {
    fs::path path;
    TenYears() {
        path = bench::newBenchFolder();
        auto write = [&](const Text& baseName, const char* extension, const std::string& bytes) {
            std::ofstream(dataFilePath(path, baseName, extension), std::ios::binary) << bytes;
        };
        std::string ledger = "[总明细]\r\n总=36500\r\n[月明细]\r\n"_gbk;
        for (int day = 1; day <= 3650; ++day) {
            ledger += "2015年1月"_gbk + numberToText(std::int64_t{day}) + "日=10\r\n"_gbk;
        }
        for (int c = 0; c < 50; ++c) write("客户"_gbk + numberToText(std::int64_t{c}), ".ini", ledger);
        std::string dayFile = "[当日]\r\n总=200\r\n[明细]\r\n"_gbk;
        for (int c = 0; c < 20; ++c) dayFile += "客户"_gbk + numberToText(std::int64_t{c}) + "=10\r\n";
        for (int day = 0; day < 3650; ++day) {
            write(numberToText(std::int64_t{2015 + day / 365}) + "年"_gbk + numberToText(std::int64_t{1 + day % 12}) +
                      "月"_gbk + numberToText(std::int64_t{1 + day % 28}) + "日"_gbk + numberToText(std::int64_t{day}),
                  ".ini", dayFile);
        }
        std::string registry = "[999999]\r\n密码=admin\r\n"_gbk;
        for (int card = 100000; card < 110000; ++card) {
            registry += '[';
            registry += std::to_string(card);
            registry += "]\r\n"_gbk + "姓名=欧阳明月\r\n手机=13800138000\r\n积分=500\r\n"_gbk;
        }
        write("vip", ".ini", registry);
        const std::string log = "500+500积分 \r\n"_gbk + "-30 物品：毛巾当前时间：2024年5月7日 14:03:09\r\n"_gbk;
        for (int card = 100000; card < 102000; ++card) write(numberToText(std::int64_t{card}), ".txt", log);
    }
    ~TenYears() { fs::remove_all(path); }
};

TenYears& folder() {
    static TenYears tenYears;
    return tenYears;
}

Snapshot snapshotOf(const fs::path& path) {
    StagedFiles files(path, systemDisk());
    Snapshot snapshot = std::get<Snapshot>(takeSnapshot(files, path, largeTemporaryFolder(), systemDisk()));
    (void)files.commit();
    return snapshot;
}

void BM_SnapshotUnderTheLock(benchmark::State& state) {
    folder();  // made before the clock runs
    std::uint64_t bytes = 0;
    std::size_t count = 0;
    for (auto _ : state) {
        const Snapshot snapshot = snapshotOf(folder().path);
        bytes = 0;
        for (const SnapshotFile& f : snapshot.files()) bytes += f.size;
        count = snapshot.files().size();
        benchmark::DoNotOptimize(snapshot.files().data());
    }
    state.counters["files"] = static_cast<double>(count);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SnapshotUnderTheLock)->Unit(benchmark::kMillisecond);

void BM_CompressAndWriteInTheBackground(benchmark::State& state) {
    const Snapshot snapshot = snapshotOf(folder().path);
    const fs::path archive = folder().path / pathFromUtf8("备份") / "2024-05-07.zip";
    for (auto _ : state) {
        if (writeBackup(snapshot, archive, systemDisk())) state.SkipWithError("no archive");
    }
    state.counters["archive_bytes"] = static_cast<double>(fs::file_size(archive));
}
BENCHMARK(BM_CompressAndWriteInTheBackground)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songhuo
