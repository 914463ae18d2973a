// What every operation pays before it reads anything: the folder's lock
// taken and the folder looked over for what a crash may have left (a
// journal, temporary files), in a data folder of 100,000 members, whose
// points logs are 100,000 files beside the ledgers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/disk.h"
#include "platform/staged_files.h"
#include "support/bench_folder.h"

namespace songhuo {
namespace {

namespace fs = std::filesystem;

struct FolderOfMembers {
    fs::path path = bench::newBenchFolder();
    FolderOfMembers() {
        for (int card = 100000; card < 200000; ++card) {
            std::ofstream(path / (std::to_string(card) + ".txt"), std::ios::binary) << "100\r\n";
        }
    }
    ~FolderOfMembers() { fs::remove_all(path); }
};

void BM_LockAndRecoveryAmong100000PointsLogs(benchmark::State& state) {
    static FolderOfMembers folder;
    for (auto _ : state) {
        StagedFiles files(folder.path, systemDisk());
        files.holdLock();
    }
}
BENCHMARK(BM_LockAndRecoveryAmong100000PointsLogs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songhuo
