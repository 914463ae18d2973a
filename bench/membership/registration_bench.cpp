// Registrations as the operator makes them, one after another (the member
// area filled, 添加会员 clicked), on the real disk: each a new card looked up
// in vip.ini, its section added after the last, its points log made with
// the opening points; the registry grows by a section each time. On a
// registry of 1,000 cards and on one of 100,000 (about 5.5 MB). The first
// registration of the program's run reads the registry whole
// (BM_FirstRegistration); the later ones find it as the program kept it and
// read none of it (membership/kept_registry.h), so the two sizes should cost
// nearly the same.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "forms/controls.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "membership/kept_registry.h"
#include "membership/operations.h"
#include "program/forms.h"
#include "support/bench_folder.h"

namespace songhuo {
namespace {

namespace fs = std::filesystem;
namespace m = main_window;

struct DataFolder {
    fs::path path;
    int nextCard = 300000;  // a new card for each registration
    explicit DataFolder(int cards) {
        path = bench::newBenchFolder();
        std::string ini = "[999999]\r\n"_gbk + "密码=admin\r\n"_gbk;
        const Text name = "姓名="_gbk + "欧阳明月\r\n"_gbk, phone = "手机=13800138000\r\n"_gbk, points = "积分="_gbk;
        for (int card = 100000; card < 100000 + cards; ++card) {
            ini.append("[").append(std::to_string(card)).append("]\r\n").append(name).append(phone).append(points);
            ini.append(std::to_string(card % 90000 + 10000)).append("\r\n");
        }
        std::ofstream(path / "vip.ini", std::ios::binary) << ini;
    }
    ~DataFolder() { fs::remove_all(path); }
};

// The program on the folder, as start-up leaves it.
struct Program {
    MemoryHost host;
    Runtime rt{host};
    explicit Program(const DataFolder& f) {
        host.folder = f.path;
        host.show(MainWindow);
        rt.globals.vipIniPath = f.path / "vip.ini";
    }
};

// Registers the folder's next card; false where it failed.
bool registerNextCard(Program& p, DataFolder& f) {
    const std::string card = std::to_string(f.nextCard++);
    p.host.type(m::编辑框9, card);
    p.host.type(m::编辑框10, "李四");
    p.host.type(m::编辑框11, "13900139000");
    p.host.type(m::编辑框12, "100");
    p.host.messages.clear();
    addMember(p.rt);
    return p.host.messages.size() == 1 && p.host.messages.back().text == "添加会员成功！";
}

// Its points log removed again: every operation lists the folder for what
// a crash may have left, and a run's thousands of new logs would make that
// listing the measure.
void removeLastLog(const DataFolder& f) { fs::remove(f.path / (std::to_string(f.nextCard - 1) + ".txt")); }

// Registrations one after another, the program's first before the timing.
// Each run on a registry of its own, so that the registry grows by no more
// than its 500 registrations (2.5 % of 1,000 cards' 55 KB each).
void BM_Registration(benchmark::State& state) {
    DataFolder f(static_cast<int>(state.range(0)));
    Program p(f);
    if (!registerNextCard(p, f)) state.SkipWithError("the registration failed");
    removeLastLog(f);
    state.counters["bytes"] = static_cast<double>(fs::file_size(f.path / "vip.ini"));
    for (auto _ : state) {
        const bool registered = registerNextCard(p, f);
        state.PauseTiming();
        if (!registered) state.SkipWithError("the registration failed");
        removeLastLog(f);
        state.ResumeTiming();
    }
    // The registry read whole: once, by the first registration, untimed.
    state.counters["reads"] = keptRegistry(p.rt).wholeReadings();
}
BENCHMARK(BM_Registration)->Arg(1000)->Arg(100000)->Iterations(500)->Unit(benchmark::kMillisecond);

// The first registration after the program starts, which reads the
// registry whole and keeps what it read.
void BM_FirstRegistration(benchmark::State& state) {
    DataFolder f(static_cast<int>(state.range(0)));
    std::optional<Program> p;
    for (auto _ : state) {
        state.PauseTiming();
        p.emplace(f);  // the windows made, not timed
        state.ResumeTiming();
        const bool registered = registerNextCard(*p, f);
        state.PauseTiming();
        if (!registered) state.SkipWithError("the registration failed");
        removeLastLog(f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstRegistration)->Arg(1000)->Arg(100000)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songhuo
