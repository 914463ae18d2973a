// The INI engine on one section of many keys, as the price file holds one
// date's prices of every customer after an import: the keys laid out into
// it at once (all new, then all replaced), and every value of the file read
// in one pass; and as many new sections laid out at once as the file holds.
// Each at three sizes, which should grow in step with them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/ini.h"
#include "platform/numbers.h"

namespace songhuo {
namespace {

Text keyOf(int i) { return "客户"_gbk + numberToText(std::int64_t{i}); }

std::vector<IniWrite> pricesOf(int keys, const Text& price) {
    std::vector<IniWrite> writes;
    for (int i = 1; i <= keys; ++i) writes.push_back({"2024年5月1日"_gbk, keyOf(i), price});
    return writes;
}

std::string fileWith(int keys) {
    std::string content = "[默认单价]\r\n2024年5月1日=3.50\r\n"_gbk;
    writeIniValues(content, pricesOf(keys, "4.00"));
    return content;
}

// Every key new, in a section the file already holds.
void IniNewKeysIntoOneSection(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const std::vector<IniWrite> writes = pricesOf(keys, "4.00");
    const std::string before = "[默认单价]\r\n2024年5月1日=3.50\r\n[2024年5月1日]\r\n"_gbk;
    for (auto _ : state) {
        std::string content = before;
        writeIniValues(content, writes);
        benchmark::DoNotOptimize(content);
    }
}
BENCHMARK(IniNewKeysIntoOneSection)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every key there already, each value replaced by one of another length.
void IniReplaceEveryKeyOfOneSection(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const std::vector<IniWrite> writes = pricesOf(keys, "12.00");
    const std::string before = fileWith(keys);
    for (auto _ : state) {
        std::string content = before;
        writeIniValues(content, writes);
        benchmark::DoNotOptimize(content);
    }
}
BENCHMARK(IniReplaceEveryKeyOfOneSection)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every value of the file in one pass, as the price book reads it.
void IniEveryValueOfOneSection(benchmark::State& state) {
    const std::string content = fileWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t n = 0;
        forEachIniValue(content, [&](std::string_view, std::string_view, std::string_view) { ++n; });
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(IniEveryValueOfOneSection)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

// As many new sections as the file holds already, each named by a date,
// as prices of as many dates go into a price file of as many.
void IniNewSectionsIntoAFileOfAsMany(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    const auto dated = [](int n) {
        return numberToText(std::int64_t{2000 + n / 400}) + "年"_gbk + numberToText(std::int64_t{n % 400}) + "日"_gbk;
    };
    std::vector<IniWrite> old, writes;
    for (int i = 0; i < sections; ++i) {
        old.push_back({dated(2 * i), "客户1"_gbk, "4.00"});
        writes.push_back({dated(2 * i + 1), "客户1"_gbk, "4.50"});
    }
    std::string before = "[默认单价]\r\n2024年5月1日=3.50\r\n"_gbk;
    writeIniValues(before, old);
    before += "  ";  // not after a line end: laid out, not appended
    for (auto _ : state) {
        std::string content = before;
        writeIniValues(content, writes);
        benchmark::DoNotOptimize(content);
    }
}
BENCHMARK(IniNewSectionsIntoAFileOfAsMany)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songhuo
