// A delivery to a customer whose deliveries go out in containers and who
// holds tickets, beside the same delivery to the same ten years without any
// (BM_DeliveryWithoutContainersOrTickets): the containers' and the tickets'
// part of a delivery, its two lines, their checks and the figures after it,
// should cost little beside the delivery and its owed figure. Measured side
// by side in one run, their repetitions interleaved:
//   songhuo_bench --benchmark_filter='ContainersOrTickets|ContainersAndTickets'
//     --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "accounts/ten_years.h"
#include "containers/container_settings.h"
#include "containers/movement_logs.h"
#include "forms/controls.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "program/forms.h"

namespace songhuo::bench {
namespace {

// The ten years' containers and tickets, made once beside the ten years'
// folder and moved into it only while a delivery with them is measured:
// every customer's deliveries go out in containers, a line each (730,000 in
// 120 month files, as many as the delivery log's); every other customer of
// those delivered to below holds tickets from the start, 100,000 each, and
// each of its deliveries used 30 (182,500 lines); a deposit from everyone.
struct Holdings {
    fs::path aside;

    Holdings() {
        TenYears& t = tenYears();
        aside = t.path.string() + "-holdings";
        fs::create_directories(aside / "桶流水");
        fs::create_directories(aside / "水票流水");
        auto holdsTickets = [](int c) { return c % 20 == 7; };
        std::string settings = "[桶]\r\n名称=桶\r\n每桶押金=30.00\r\n[用桶客户]\r\n";
        for (int c = 0; c < kCustomers; ++c) settings += decodeGbk(customer(c)) + "=是\r\n";
        std::ofstream(aside / "桶.ini", std::ios::binary) << encodeGbk(settings).value();
        for (int year = kFirstYear; year < kFirstYear + kYears; ++year) {
            for (int month = 1; month <= 12; ++month) {
                const YearMonth ym{year, month};
                std::string containers = std::string(kUtf8Bom) + "日期,录入时间,客户,项目,送出,收回,押金,备注\r\n";
                std::string tickets = std::string(kUtf8Bom) + "日期,录入时间,客户,项目,张数,赠送,金额,方式,备注\r\n";
                for (int day = 1; day <= daysInMonth(ym); ++day) {
                    const std::string date = decodeGbk(dateText({year, month, day}));
                    if (year == kFirstYear && month == 1 && day == 1) {
                        for (int c = 0; c < kCustomers; ++c) {
                            const std::string who = decodeGbk(customer(c));
                            containers += date + ",2015-01-01 08:00:00," + who + ",期初,30,0,900.00,\r\n";
                            if (holdsTickets(c)) tickets += date + ",2015-01-01 08:00:00," + who + ",期初,100000,0,0.00,,\r\n";
                        }
                    }
                    for (int c = (dayNumber({year, month, day}) % 10); c < kCustomers; c += 10) {
                        const std::string who = decodeGbk(customer(c));
                        containers += date + ",2024-05-07 09:30:00," + who + ",送货,30,30,0.00,\r\n";
                        if (holdsTickets(c)) tickets += date + ",2024-05-07 09:30:00," + who + ",使用,30,0,0.00,,\r\n";
                    }
                }
                const std::string name = decodeGbk(yearMonthText(ym)) + ".csv";
                std::ofstream(aside / "桶流水" / pathFromUtf8(name), std::ios::binary) << containers;
                std::ofstream(aside / "水票流水" / pathFromUtf8(name), std::ios::binary) << tickets;
            }
        }
    }
    ~Holdings() { fs::remove_all(aside); }

    // Into the ten years' 账款, and back out.
    void moveIn() const { move(aside, accountsFolder(tenYears().path)); }
    void moveOut() const { move(accountsFolder(tenYears().path), aside); }

private:
    static void move(const fs::path& from, const fs::path& to) {
        for (const char* name : {"桶.ini", "桶流水", "水票流水"}) fs::rename(from / pathFromUtf8(name), to / pathFromUtf8(name));
    }
};

Holdings& holdings() {
    static Holdings h;
    return h;
}

struct MainWindow2024 {
    MemoryHost host;
    Runtime rt{host};
    explicit MainWindow2024(const fs::path& folder) {
        host.folder = folder;
        host.clock = {2024, 12, 16, 10, 0, 0};
        host.show(MainWindow);
    }
};

// The delivery of BM_DeliveryWithAccounts: 30 to another customer each
// time, in the middle of the last month; the figures after it shown.
void deliver(benchmark::State& state, MemoryHost& host, bool held) {
    namespace m = main_window;
    static int next = 0;
    next = (next + 1) % 199;
    host.type(m::编辑框15, "2024年12月");
    host.type(m::编辑框16, "16日");
    host.type(m::编辑框1, decodeGbk(customer(next * 10 + 7)));
    host.type(m::编辑框13, "30");
    host.click(m::按钮4);
    if (!host.messages.empty()) state.SkipWithError("the delivery failed");
    if (host.text(m::标签21).empty()) state.SkipWithError("the owed label");
    if (held != !host.text(m::标签23).empty()) state.SkipWithError("the containers' label");
}

void measure(benchmark::State& state, bool held) {
    Holdings& h = holdings();
    if (held) h.moveIn();
    {
        // The files settled, as a business's are, before the first look.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        MainWindow2024 w(settledTenYears().path);
        deliver(state, w.host, held);  // the first look of the run, outside the timing
        for (auto _ : state) deliver(state, w.host, held);
    }
    if (held) h.moveOut();
}

void BM_DeliveryWithContainersAndTickets(benchmark::State& state) { measure(state, true); }
BENCHMARK(BM_DeliveryWithContainersAndTickets)->Unit(benchmark::kMillisecond);

void BM_DeliveryWithoutContainersOrTickets(benchmark::State& state) { measure(state, false); }
BENCHMARK(BM_DeliveryWithoutContainersOrTickets)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songhuo::bench
