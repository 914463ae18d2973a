// Speed of the customer box's list at the size a busy counter reaches: 2,000
// customers with a ledger, ten years of day files and 100,000 registered
// cards. Building the list is what start-up pays once (listing the folder,
// reading vip.ini whole, the pinyin of every name); a keystroke pays a match,
// which must stay well under a millisecond, and one look at the folder's
// change time; only after the folder changed (a delivery, another copy of
// the program making a ledger) is the folder listed again.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "delivery/customer_box.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "lookup/name_index.h"
#include "platform/file_system.h"
#include "platform/staged_files.h"
#include "program/customer_list.h"
#include "support/bench_folder.h"

namespace songhuo {
namespace {

namespace fs = std::filesystem;

constexpr int kCustomers = 2000, kCards = 100000;

// Names of two to five characters drawn from characters common in shop
// names, the same on every run.
std::vector<std::string> customerNames() {
    static const std::vector<std::string> characters = [] {
        const std::string pool =
            "东西南北中街路湖山海天华兴隆盛发达富贵祥和平安福寿喜乐美食饭店酒家馆楼阁轩居园记坊铺行号"
            "金银玉宝龙凤春夏秋冬江河月星光明新老大小王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋"
            "唐许韩冯邓曹彭曾肖田董袁潘蔡蒋余杜叶程魏苏吕丁任沈姚卢姜崔钟谭陆汪范廖石金韦贾夏付方邹熊";
        std::vector<std::string> out;
        for (std::size_t i = 0; i < pool.size(); i += 3) out.push_back(pool.substr(i, 3));  // UTF-8
        return out;
    }();
    // Beside the names a typical keystroke finds.
    std::set<std::string> names{"东街饭店", "东街饭馆", "西湖酒家", "张三丰小吃"};
    unsigned seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
    while (names.size() < kCustomers) {
        std::string name;
        for (unsigned n = 2 + next() % 4; n > 0; --n) name += characters[next() % characters.size()];
        names.insert(name);
    }
    return {names.begin(), names.end()};
}

struct DataFolder {
    fs::path path;
    DataFolder() {
        path = bench::newBenchFolder();
        const std::string ledger = "[总明细]\r\n总=10\r\n"_gbk;
        for (const std::string& name : customerNames()) std::ofstream(path / pathFromUtf8(name + ".ini"), std::ios::binary) << ledger;
        std::string registry = "[999999]\r\n"_gbk + "密码=admin\r\n"_gbk;
        const Text name = "姓名="_gbk + "欧阳明月\r\n"_gbk, phone = "手机=13800138000\r\n"_gbk, points = "积分="_gbk;
        for (int card = 100000; card < 100000 + kCards; ++card) {
            registry += '[';  // not "[" + ...: GCC 12 at -O3 takes that for an overlapping copy (-Wrestrict)
            registry += std::to_string(card) + "]\r\n" + name + phone + points + std::to_string(card % 900) + "\r\n";
        }
        std::ofstream(path / "vip.ini", std::ios::binary) << registry;
        const std::string dayFile = "[当日]\r\n总=10\r\n"_gbk;
        for (int year = 2015; year < 2025; ++year) {
            for (int month = 1; month <= 12; ++month) {
                for (int day = 1; day <= 30; ++day) {
                    const std::string name = std::to_string(year) + "年" + std::to_string(month) + "月" +
                                             std::to_string(day) + "日.ini";
                    std::ofstream(path / pathFromUtf8(name), std::ios::binary) << dayFile;
                }
            }
        }
    }
    ~DataFolder() { fs::remove_all(path); }
};

DataFolder& folder() {
    static DataFolder f;
    return f;
}

struct Program {
    MemoryHost host;
    Runtime rt{host};
    Program() {
        host.folder = folder().path;
        rt.globals.vipIniPath = folder().path / "vip.ini";
    }
};

void BM_BuildTheListAtStartUp(benchmark::State& state) {
    Program program;
    for (auto _ : state) {
        loadCustomerNames(program.rt);
        benchmark::DoNotOptimize(program.rt.names.get());
    }
    state.counters["customers"] = static_cast<double>(program.rt.names->customerCount());
    state.counters["cards"] = static_cast<double>(program.rt.names->cardCount());
}
BENCHMARK(BM_BuildTheListAtStartUp)->Unit(benchmark::kMillisecond);

// One keystroke: the match of the text typed so far, ten rows at most.
void BM_MatchPerKeystroke(benchmark::State& state, const char* typed) {
    static Program program;
    if (!program.rt.names) loadCustomerNames(program.rt);
    const Text text = encodeGbk(typed).value();
    std::size_t rows = 0;
    for (auto _ : state) rows = program.rt.names->match(text, 10).size();
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK_CAPTURE(BM_MatchPerKeystroke, d, "d")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MatchPerKeystroke, djfd, "djfd")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MatchPerKeystroke, dongjie, "dongjie")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MatchPerKeystroke, zhangsan, "zhangsanfeng")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MatchPerKeystroke, hanzi, "饭店")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MatchPerKeystroke, digit, "1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MatchPerKeystroke, card, "123456")->Unit(benchmark::kMicrosecond);

// A keystroke as the customer box pays it: the look at the folder's change
// time (takeNewLedgers), then the match. The folder unchanged since it was
// listed: nothing is listed.
void BM_KeystrokeWithTheFolderUnchanged(benchmark::State& state) {
    Program program;
    fs::last_write_time(folder().path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    loadCustomerNames(program.rt);
    const Text text = encodeGbk("djfd").value();
    std::size_t rows = 0;
    for (auto _ : state) {
        takeNewLedgers(program.rt);
        rows = program.rt.names->match(text, 10).size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_KeystrokeWithTheFolderUnchanged)->Unit(benchmark::kMicrosecond);

// The look at the change time alone.
void BM_LookAtTheFolderUnchanged(benchmark::State& state) {
    Program program;
    fs::last_write_time(folder().path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    loadCustomerNames(program.rt);
    for (auto _ : state) takeNewLedgers(program.rt);
}
BENCHMARK(BM_LookAtTheFolderUnchanged)->Unit(benchmark::kMicrosecond);

// The first keystroke after the folder changed: the folder is listed again
// (about 5,600 files), and the names found are known already.
void BM_KeystrokeAfterTheFolderChanged(benchmark::State& state) {
    Program program;
    fs::last_write_time(folder().path, fs::file_time_type::clock::now() - std::chrono::hours(2));
    loadCustomerNames(program.rt);
    const Text text = encodeGbk("djfd").value();
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        static int changes = 0;
        fs::last_write_time(folder().path,
                            fs::file_time_type::clock::now() - std::chrono::hours(1) + std::chrono::seconds(++changes));
        state.ResumeTiming();
        takeNewLedgers(program.rt);
        rows = program.rt.names->match(text, 10).size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_KeystrokeAfterTheFolderChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace songhuo
