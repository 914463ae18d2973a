// A registration as the operator makes it (the member area filled, 添加会员
// clicked), on the real disk: the card looked up in vip.ini, its section
// added, its points log made with the opening points. On a registry of 1,000
// cards and on one of 100,000 (about 5.5 MB): the new section goes after the
// registry's last line end in place, so the two should cost nearly the same.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "forms/controls.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "membership/operations.h"
#include "program/forms.h"

namespace songhuo {
namespace {

namespace fs = std::filesystem;
namespace m = main_window;

struct DataFolder {
    fs::path path;
    std::uintmax_t registrySize = 0;
    explicit DataFolder(int cards) {
        std::random_device random;
        path = fs::temp_directory_path() / ("songhuo-bench-" + std::to_string(random()));
        if (!fs::create_directory(path)) std::abort();
        std::string ini = "[999999]\r\n"_gbk + "密码=admin\r\n"_gbk;
        const Text name = "姓名="_gbk + "欧阳明月\r\n"_gbk, phone = "手机=13800138000\r\n"_gbk, points = "积分="_gbk;
        for (int card = 100000; card < 100000 + cards; ++card) {
            ini.append("[").append(std::to_string(card)).append("]\r\n").append(name).append(phone).append(points);
            ini.append(std::to_string(card % 90000 + 10000)).append("\r\n");
        }
        std::ofstream(path / "vip.ini", std::ios::binary) << ini;
        registrySize = ini.size();
    }
    ~DataFolder() { fs::remove_all(path); }
};

DataFolder& folder(int cards) {
    static std::map<int, DataFolder> folders;
    return folders.try_emplace(cards, cards).first->second;
}

void BM_Registration(benchmark::State& state) {
    DataFolder& f = folder(static_cast<int>(state.range(0)));
    MemoryHost host;
    Runtime rt{host};
    host.folder = f.path;
    host.show(MainWindow);
    rt.globals.vipIniPath = f.path / "vip.ini";
    state.counters["bytes"] = static_cast<double>(fs::file_size(f.path / "vip.ini"));
    for (auto _ : state) {
        host.type(m::编辑框9, "300000");
        host.type(m::编辑框10, "李四");
        host.type(m::编辑框11, "13900139000");
        host.type(m::编辑框12, "100");
        host.messages.clear();
        addMember(rt);
        if (host.messages.size() != 1 || host.messages.back().text != "添加会员成功！") {
            state.SkipWithError("the registration failed");
        }
        // The folder as it was, untimed: each registration meets the same
        // registry and the same number of files (every operation lists the
        // folder for what a crash may have left).
        state.PauseTiming();
        fs::resize_file(f.path / "vip.ini", f.registrySize);
        fs::remove(f.path / "300000.txt");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Registration)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songhuo
