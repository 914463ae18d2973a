// The phones' server beside the counter: a phone's delivery from request to
// reply through a real socket on this computer, beside the same delivery
// typed at the counter; the counter's delivery while twenty phones each send
// deliveries (none lost, none booked twice, the program's memory the same
// after as before); and what fifty idle connections hold. The program's
// thread is the benchmark's own where the counter is timed, and a thread of
// its own where a phone is.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "delivery/delivery_files.h"
#include "delivery/delivery_log.h"
#include "forms/controls.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "phones/json.h"
#include "phones/phone_hub.h"
#include "phones/secrets.h"
#include "platform/csv.h"
#include "program/customer_list.h"
#include "program/forms.h"
#include "support/bench_folder.h"
#include "support/http_client.h"

namespace songhuo {
namespace {

namespace m = main_window;
namespace fs = std::filesystem;
using testing::HttpConnection;
using testing::httpRequest;

// The program's resident memory, in MB (Linux; 0 elsewhere).
double residentMB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * 4096 / 1e6;
}

struct Program {
    fs::path folder = bench::newBenchFolder("songhuo-phones-bench");
    MemoryHost host;
    Runtime rt{host};
    std::string key;
    int port = 0;

    Program() {
        host.folder = folder;
        host.clock = {2024, 5, 7, 9, 30, 0};
        host.show(MainWindow);
        loadCustomerNames(rt);
        host.type(m::编辑框15, "2024年5月");
        host.type(m::编辑框16, "7日");
        if (phoneHub(rt).start("127.0.0.1", 0)) std::abort();
        port = phoneHub(rt).port();
        key = pairDriver();
    }
    ~Program() {
        rt.phones.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Paired and approved, as at the counter.
    std::string pairDriver() {
        const std::string token = phoneHub(rt).service().newPairingToken();
        std::string body;
        serveWhile([&] {
            HttpConnection c(port);
            c.send(httpRequest("POST", "/api/pair", JsonObject().text("token", token).text("name", "手机").str()));
            body = c.receive().body;
        });
        const std::string k = body.substr(8, 64);
        for (const PairedPhone& p : phoneHub(rt).service().phones()) {
            if (p.keyHash == sha256Hex(k)) phoneHub(rt).service().setRole(p.keyHash, PhoneRole::Driver);
        }
        return k;
    }
    // The client's work on a thread of its own while this, the program's
    // thread, runs what the server hands in.
    void serveWhile(const std::function<void()>& work) {
        std::atomic<bool> done{false};
        std::thread client([&] {
            work();
            done = true;
        });
        while (!done) host.waitHandedIn(std::chrono::milliseconds(1));
        client.join();
        host.runHandedIn();
    }
    void counterDelivery(const std::string& customer) {
        host.type(m::编辑框1, customer);
        host.type(m::编辑框13, "5");
        host.click(m::按钮4);
    }
};

std::string deliveryBody(const std::string& id, const std::string& customer) {
    return JsonObject()
        .text("id", id)
        .text("stamp", "2024-05-07 09:30:00")
        .text("customer", customer)
        .text("quantity", "5")
        .str();
}

// The counter's delivery to one of twenty customers, typed and clicked.
void BM_CounterDelivery(benchmark::State& state) {
    Program p;
    int n = 0;
    for (auto _ : state) p.counterDelivery("客户" + std::to_string(n++ % 20));
}
BENCHMARK(BM_CounterDelivery)->Unit(benchmark::kMillisecond);

// The same delivery from a phone on this computer, from the request sent
// to the reply read, on a connection kept open as a browser keeps it.
void BM_PhoneDelivery(benchmark::State& state) {
    Program p;
    std::atomic<bool> stop{false};
    std::thread program([&] {
        while (!stop) p.host.waitHandedIn(std::chrono::milliseconds(1));
    });
    HttpConnection c(p.port);
    int n = 0;
    for (auto _ : state) {
        c.send(httpRequest("POST", "/api/delivery", deliveryBody("b" + std::to_string(n), "客户" + std::to_string(n % 20)), p.key));
        ++n;
        if (c.receive().status != 200) state.SkipWithError("not booked");
    }
    stop = true;
    program.join();
}
BENCHMARK(BM_PhoneDelivery)->Unit(benchmark::kMillisecond)->UseRealTime();

// The counter's delivery while phones send theirs: each of range(0) phones a
// delivery a second (20 phones, as the shop's busiest hour), for as long as
// the benchmark's counter types; beside it the same run without phones, the
// server on, as many counter deliveries into files as large. Afterwards every
// phone's delivery is in the log once, none lost, none twice, and the
// program's memory is told before and after.
void BM_CounterDeliveryWhilePhonesDeliver(benchmark::State& state) {
    const int phoneCount = static_cast<int>(state.range(0));
    const auto interval = std::chrono::milliseconds(1000);
    Program p;
    for (int i = 0; i < 50; ++i) p.counterDelivery("客户" + std::to_string(i % 20));  // settled first
    const double before = residentMB();
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0}, booked{0}, refused{0};
    std::vector<std::thread> phones;
    for (int phone = 0; phone < phoneCount; ++phone) {
        phones.emplace_back([&, phone] {
            HttpConnection c(p.port);
            for (int i = 0; !stop; ++i) {
                const auto next = std::chrono::steady_clock::now() + interval;
                const std::string id = "p" + std::to_string(phone) + "-" + std::to_string(i);
                ++sent;
                c.send(httpRequest("POST", "/api/delivery", deliveryBody(id, "手机客户" + std::to_string(phone)), p.key));
                if (c.receive().status == 200) ++booked;
                else ++refused;
                std::this_thread::sleep_until(next);
            }
        });
    }
    int n = 0;
    for (auto _ : state) {
        p.counterDelivery("客户" + std::to_string(n++ % 20));
        p.host.runHandedIn();  // the phones' requests among the counter's clicks
    }
    stop = true;
    while (sent != booked + refused) p.host.waitHandedIn(std::chrono::milliseconds(1));
    for (std::thread& t : phones) t.join();
    p.host.runHandedIn();
    // Every phone's delivery in the log, once.
    StagedFiles files = p.rt.stageFiles();
    int logged = 0;
    for (const CsvRecord& r : parseCsv(wholeFileText(files, deliveryLogPath(p.folder, "2024年5月"_gbk)))) {
        if (r.size() == 5) ++logged;
    }
    state.counters["phone_deliveries"] = booked.load();
    state.counters["lost"] = sent.load() - booked.load();
    state.counters["booked_twice"] = logged - booked.load();
    state.counters["MB_before"] = before;
    state.counters["MB_after"] = residentMB();
}
// A minute of the counter's deliveries at its pace here, the same count in both.
BENCHMARK(BM_CounterDeliveryWhilePhonesDeliver)
    ->Arg(20)
    ->Arg(0)
    ->Iterations(36000)
    ->Unit(benchmark::kMillisecond);

// The server's memory with fifty connections opened and left idle.
void BM_ServerWith50IdleConnections(benchmark::State& state) {
    Program p;
    for (auto _ : state) {
        const double before = residentMB();
        std::vector<std::unique_ptr<HttpConnection>> idle;
        for (int i = 0; i < 50; ++i) idle.push_back(std::make_unique<HttpConnection>(p.port));
        while (phoneHub(p.rt).connections() < std::min<std::size_t>(50, PhoneServerLimits{}.connections)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        state.counters["MB_idle_connections"] = residentMB() - before;
        state.counters["connections_kept"] = static_cast<double>(phoneHub(p.rt).connections());
    }
}
BENCHMARK(BM_ServerWith50IdleConnections)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songhuo
