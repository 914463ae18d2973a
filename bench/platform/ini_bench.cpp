// Speed of the INI services on files of the size the business reaches:
// a member registry of 100,000 cards (about 5.6 MB), a customer ledger of
// ten years of daily deliveries (about 74 KB) and a day file of 30 customers.
// Beside them, the floors: each file of an operation read once and written
// once atomically, which any staged operation on those files must pay. And
// the registry as an editor saves it in Unicode (UTF-16 LE with its mark),
// which is converted whole on every use.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/file_system.h"
#include "platform/numbers.h"
#include "platform/staged_files.h"
#include "support/bench_folder.h"

namespace songhuo {
namespace {

namespace fs = std::filesystem;

struct DataFolder {
    fs::path path;
    fs::path registry, ledger, day, unicodeRegistry;
    DataFolder() {
        path = bench::newBenchFolder();
        registry = path / "vip.ini";
        ledger = dataFilePath(path, "东街饭店"_gbk, ".ini");
        std::ofstream(registry, std::ios::binary) << makeRegistry();
        std::ofstream(ledger, std::ios::binary) << makeLedger();
        day = dataFilePath(path, "2024年12月31日"_gbk, ".ini");
        std::ofstream(day, std::ios::binary) << makeDayFile();
        unicodeRegistry = path / "vip-utf16.ini";
        std::ofstream(unicodeRegistry, std::ios::binary) << "\xFF\xFE" << toUtf16Le(decodeGbk(makeRegistry()));
    }

    static std::string toUtf16Le(const std::string& utf8) {
        std::string out;
        for (std::size_t i = 0; i < utf8.size();) {
            const auto b = static_cast<unsigned char>(utf8[i]);
            const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
            for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            i += static_cast<std::size_t>(n);
            const auto unit = [&](char32_t u) {
                out += static_cast<char>(u & 0xFF);
                out += static_cast<char>(u >> 8);
            };
            if (c < 0x10000) {
                unit(c);
            } else {
                unit(0xD800 + ((c - 0x10000) >> 10));
                unit(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
        }
        return out;
    }
    ~DataFolder() { fs::remove_all(path); }

    static std::string makeRegistry() {
        std::string ini = "[999999]\r\n"_gbk + "密码=admin\r\n"_gbk;
        const Text name = "姓名="_gbk + "欧阳明月\r\n"_gbk, phone = "手机=13800138000\r\n"_gbk,
                   points = "积分="_gbk;
        for (int card = 100000; card < 200000; ++card) {
            // Appended piece by piece: GCC 12 at -O3 warns falsely about "[" + string.
            ini.append("[").append(std::to_string(card)).append("]\r\n").append(name).append(phone).append(points);
            ini.append(std::to_string(card % 90000 + 10000)).append("\r\n");
        }
        return ini;
    }

    // 30 customers, the first of them 东街饭店.
    static std::string makeDayFile() {
        std::string entries = "东街饭店=5\r\n"_gbk;
        for (int customer = 1; customer < 30; ++customer) entries += "客户"_gbk + std::to_string(customer) + "=5\r\n";
        return "[当日]\r\n总=150\r\n[明细]\r\n"_gbk + entries;
    }

    // Ten years, 2015 to 2024, one delivery a day.
    static std::string makeLedger() {
        std::string months, days;
        int total = 0;
        for (int year = 2015; year < 2025; ++year) {
            for (int month = 1; month <= 12; ++month) {
                const Text ym = numberToText(std::int64_t{year}) + "年"_gbk + numberToText(std::int64_t{month}) + "月"_gbk;
                days += "[////////" + ym + "////////]\r\n";
                const int count = month == 2 ? 28 : (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31;
                for (int day = 1; day <= count; ++day) {
                    const int quantity = day % 20 * 10 + 5;
                    days += ym + numberToText(std::int64_t{day}) + "日="_gbk + std::to_string(quantity) + "\r\n";
                    total += quantity;
                }
                months += ym + "=" + std::to_string(count * 10) + "\r\n";
            }
        }
        return "[总明细]\r\n总="_gbk + std::to_string(total) + "\r\n" + "[月明细]\r\n"_gbk + months + days;
    }
};

DataFolder& folder() {
    static DataFolder f;
    return f;
}

void ReadOneItemFromRegistry(benchmark::State& state) {
    DataFolder& f = folder();
    state.counters["bytes"] = static_cast<double>(fs::file_size(f.registry));
    for (auto _ : state) {
        StagedFiles files(f.path, systemDisk());
        benchmark::DoNotOptimize(files.readIniItem(f.registry, "199999", "积分"_gbk));
    }
}
BENCHMARK(ReadOneItemFromRegistry)->Unit(benchmark::kMillisecond);

void ReadOneItemFromLedger(benchmark::State& state) {
    DataFolder& f = folder();
    state.counters["bytes"] = static_cast<double>(fs::file_size(f.ledger));
    for (auto _ : state) {
        StagedFiles files(f.path, systemDisk());
        benchmark::DoNotOptimize(files.readIniItem(f.ledger, "月明细"_gbk, "2024年12月"_gbk));
    }
}
BENCHMARK(ReadOneItemFromLedger)->Unit(benchmark::kMillisecond);

// A registration's worth: one read and three writes, committed. The new
// section goes after the registry's last line end in place.
void OneReadThreeWritesOnRegistry(benchmark::State& state) {
    DataFolder& f = folder();
    static int card = 300000;  // a new card in every run, as a registration's is
    for (auto _ : state) {
        StagedFiles files(f.path, systemDisk());
        const Text section = std::to_string(card++);
        benchmark::DoNotOptimize(files.readIniItem(f.registry, section, "积分"_gbk));
        files.writeIniItem(f.registry, section, "姓名"_gbk, "李四"_gbk);
        files.writeIniItem(f.registry, section, "手机"_gbk, "13900139000");
        files.writeIniItem(f.registry, section, "积分"_gbk, "100");
        if (files.commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(OneReadThreeWritesOnRegistry)->Unit(benchmark::kMillisecond);

// A redemption's worth (the password's hash is the same, in the first
// section): a member's balance read and written, committed. The file is
// rewritten whole, as the section stands inside it.
void OneReadOneWriteOnRegistry(benchmark::State& state) {
    DataFolder& f = folder();
    int points = 0;
    for (auto _ : state) {
        StagedFiles files(f.path, systemDisk());
        benchmark::DoNotOptimize(files.readIniItem(f.registry, "150000", "积分"_gbk));
        files.writeIniItem(f.registry, "150000", "积分"_gbk, std::to_string(points++ % 90000 + 10000));
        if (files.commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(OneReadOneWriteOnRegistry)->Unit(benchmark::kMillisecond);

void ReadOneItemFromUtf16Registry(benchmark::State& state) {
    DataFolder& f = folder();
    state.counters["bytes"] = static_cast<double>(fs::file_size(f.unicodeRegistry));
    for (auto _ : state) {
        StagedFiles files(f.path, systemDisk());
        benchmark::DoNotOptimize(files.readIniItem(f.unicodeRegistry, "199999", "积分"_gbk));
    }
}
BENCHMARK(ReadOneItemFromUtf16Registry)->Unit(benchmark::kMillisecond);

void OneReadThreeWritesOnUtf16Registry(benchmark::State& state) {
    DataFolder& f = folder();
    int card = 300000;
    for (auto _ : state) {
        StagedFiles files(f.path, systemDisk());
        const Text section = std::to_string(card++);
        benchmark::DoNotOptimize(files.readIniItem(f.unicodeRegistry, section, "积分"_gbk));
        files.writeIniItem(f.unicodeRegistry, section, "姓名"_gbk, "李四"_gbk);
        files.writeIniItem(f.unicodeRegistry, section, "手机"_gbk, "13900139000");
        files.writeIniItem(f.unicodeRegistry, section, "积分"_gbk, "100");
        if (files.commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(OneReadThreeWritesOnUtf16Registry)->Unit(benchmark::kMillisecond);

// Reads a file once and writes it once atomically: temporary file, flush,
// rename, flush the folder (each as the system's Disk does it).
void readOnceWriteOnceAtomically(const fs::path& folder, const fs::path& file) {
    std::string content;
    if (readWholeFile(file, content) != 0) std::abort();
    const fs::path temp = folder / ".floor.tmp";
    Disk& disk = systemDisk();
    const int fd = disk.createFile(temp, 0666);
    if (fd < 0 || !disk.writeAll(fd, content) || !disk.flush(fd)) std::abort();
    disk.close(fd);
    if (!disk.rename(temp, file) || !disk.flushFolder(folder)) std::abort();
}

// The floor of a registry operation: the registry read once and written
// once atomically.
void FloorReadOnceWriteOnceAtomically(benchmark::State& state) {
    DataFolder& f = folder();
    for (auto _ : state) readOnceWriteOnceAtomically(f.path, f.registry);
}
BENCHMARK(FloorReadOnceWriteOnceAtomically)->Unit(benchmark::kMillisecond);

// The floor of a delivery: the ledger and the day file, each read once and
// written once atomically.
void FloorDeliveryReadOnceWriteOnceAtomically(benchmark::State& state) {
    DataFolder& f = folder();
    state.counters["bytes"] = static_cast<double>(fs::file_size(f.ledger) + fs::file_size(f.day));
    for (auto _ : state) {
        readOnceWriteOnceAtomically(f.path, f.ledger);
        readOnceWriteOnceAtomically(f.path, f.day);
    }
}
BENCHMARK(FloorDeliveryReadOnceWriteOnceAtomically)->Unit(benchmark::kMillisecond);

// A delivery's reads and writes on the ledger and its day file.
void DeliveryOnTenYearLedger(benchmark::State& state) {
    DataFolder& f = folder();
    const fs::path& day = f.day;
    const Text ym = "2024年12月"_gbk, customer = "东街饭店"_gbk;
    for (auto _ : state) {
        StagedFiles files(f.path, systemDisk());
        const auto month = toInteger(files.readIniItem(f.ledger, "月明细"_gbk, ym));
        const auto total = toInteger(files.readIniItem(f.ledger, "总明细"_gbk, "总"_gbk));
        files.writeIniItem(f.ledger, "总明细"_gbk, "总"_gbk, numberToText(std::int64_t{total} + 1));
        files.writeIniItem(f.ledger, "月明细"_gbk, ym, numberToText(std::int64_t{month} + 1));
        files.writeIniItem(f.ledger, "////////"_gbk + ym + "////////"_gbk, ym + "31日"_gbk, "1");
        benchmark::DoNotOptimize(files.readIniItem(f.ledger, "月明细"_gbk, ym));
        benchmark::DoNotOptimize(files.readIniItem(f.ledger, "总明细"_gbk, "总"_gbk));
        benchmark::DoNotOptimize(files.readAllText(files.openFile(f.ledger)));
        const auto dayTotal = toInteger(files.readIniItem(day, "当日"_gbk, "总"_gbk));
        files.writeIniItem(day, "当日"_gbk, "总"_gbk, numberToText(std::int64_t{dayTotal} + 1));
        files.writeIniItem(day, "明细"_gbk, customer, "1");
        if (files.commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(DeliveryOnTenYearLedger)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songhuo
