// The part of Google Benchmark's interface that the benchmarks use, for the
// Windows build, where Google Benchmark is not packaged: the benchmark bodies
// stay one source. As Google Benchmark does, each benchmark (and each of its
// arguments) runs until it has taken its minimum time (half a second unless
// told; at least one iteration), its wall and CPU time measured apart, the
// time between PauseTiming and ResumeTiming left out; the options that the
// figures' commands use are taken: --benchmark_filter (a regular
// expression searched in the name, BM_Registration/1000),
// --benchmark_repetitions, --benchmark_min_time (seconds) and
// --benchmark_report_aggregates_only. The report is Google Benchmark's
// console report: a line per run, and with repetitions the mean, the median
// and the standard deviation.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace benchmark {

enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

namespace internal {

// The CPU time this thread has taken, user and kernel, in seconds.
inline double threadCpuSeconds() {
    FILETIME created, exited, kernel, user;
    if (!::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
    auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
}

inline double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace internal

class State {
public:
    State(std::int64_t iterations, std::vector<std::int64_t> args) : left_(iterations), args_(std::move(args)) {}
    std::map<std::string, double> counters;

    std::int64_t range(std::size_t i = 0) const { return i < args_.size() ? args_[i] : 0; }
    std::int64_t iterations() const { return done_; }
    void SkipWithError(const char* message) {
        error_ = message;
        left_ = 0;
    }
    void PauseTiming() { stop(); }
    void SetBytesProcessed(std::int64_t bytes) { counters["bytes_per_second"] = static_cast<double>(bytes) / wall_; }
    void ResumeTiming() { start(); }

    // What the loop variable holds: nothing (and of a type the compiler
    // does not call unused).
    struct Value {
        Value() {}
        ~Value() {}
    };
    struct Iterator {
        State* state;
        bool operator!=(const Iterator&) const {
            if (state->left_ > 0) return true;
            state->stop();
            return false;
        }
        void operator++() { --state->left_, ++state->done_; }
        Value operator*() const { return {}; }
    };
    Iterator begin() {
        start();
        return {this};
    }
    Iterator end() { return {this}; }

    double wall() const { return wall_; }
    double cpu() const { return cpu_; }
    const std::string& error() const { return error_; }

private:
    void start() {
        if (running_) return;
        running_ = true;
        wallFrom_ = internal::wallSeconds();
        cpuFrom_ = internal::threadCpuSeconds();
    }
    void stop() {
        if (!running_) return;
        running_ = false;
        wall_ += internal::wallSeconds() - wallFrom_;
        cpu_ += internal::threadCpuSeconds() - cpuFrom_;
    }

    std::int64_t left_ = 0, done_ = 0;
    std::vector<std::int64_t> args_;
    std::string error_;
    bool running_ = false;
    double wallFrom_ = 0, cpuFrom_ = 0, wall_ = 0, cpu_ = 0;
};

template <class T>
void DoNotOptimize(const T& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}
inline void ClobberMemory() { asm volatile("" : : : "memory"); }

namespace internal {

struct Benchmark {
    std::string name;
    std::function<void(State&)> body;
    TimeUnit unit = kNanosecond;
    std::vector<std::int64_t> args;  // one run each; none: one run
    std::int64_t iterations = 0;     // fixed, where given
    double minTime = 0;              // seconds, where given
    int repetitions = 0;             // where given
    Benchmark* Unit(TimeUnit u) {
        unit = u;
        return this;
    }
    Benchmark* Arg(std::int64_t a) {
        args.push_back(a);
        return this;
    }
    Benchmark* Iterations(std::int64_t n) {
        iterations = n;
        return this;
    }
    Benchmark* MinTime(double seconds) {
        minTime = seconds;
        return this;
    }
    Benchmark* Repetitions(int n) {
        repetitions = n;
        return this;
    }
    Benchmark* UseRealTime() { return this; }
};

inline std::vector<Benchmark*>& registered() {
    static std::vector<Benchmark*> all;
    return all;
}

inline Benchmark* add(std::string name, std::function<void(State&)> body) {
    Benchmark* b = new Benchmark;
    b->name = std::move(name);
    b->body = std::move(body);
    registered().push_back(b);
    return b;
}

struct Options {
    std::string filter = ".";
    int repetitions = 1;
    double minTime = 0.5;
    bool aggregatesOnly = false;
};

inline Options options(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* flag) -> const char* {
            const std::size_t n = std::strlen(flag);
            return a.compare(0, n, flag) == 0 && a.size() > n && a[n] == '=' ? a.c_str() + n + 1 : nullptr;
        };
        if (const char* v = value("--benchmark_filter")) {
            o.filter = v;
        } else if (const char* v = value("--benchmark_repetitions")) {
            o.repetitions = std::max(1, std::atoi(v));
        } else if (const char* v = value("--benchmark_min_time")) {
            o.minTime = std::atof(v);  // "1" or "1s"
        } else if (const char* v = value("--benchmark_report_aggregates_only")) {
            o.aggregatesOnly = std::strcmp(v, "true") == 0 || std::strcmp(v, "1") == 0;
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            std::exit(2);
        }
    }
    return o;
}

struct Run {
    double wall = 0, cpu = 0;  // of one iteration, in seconds
    std::int64_t iterations = 0;
    std::map<std::string, double> counters;
};

inline void report(const std::string& name, TimeUnit unit, const Run& r) {
    static const char* const units[] = {"ns", "us", "ms", "s"};
    static const double scale[] = {1e9, 1e6, 1e3, 1};
    // Three or four figures, as Google Benchmark shows them.
    auto figure = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, v >= 100 ? "%.0f" : v >= 10 ? "%.1f" : v >= 1 ? "%.2f" : "%.3f", v);
        return std::string(text);
    };
    std::printf("%-50s %10s %-2s %10s %-2s %10lld", name.c_str(), figure(r.wall * scale[unit]).c_str(), units[unit],
                figure(r.cpu * scale[unit]).c_str(), units[unit], static_cast<long long>(r.iterations));
    for (const auto& [counter, value] : r.counters) std::printf(" %s=%g", counter.c_str(), value);
    std::printf("\n");
    std::fflush(stdout);
}

// One run of the benchmark with the argument: one iteration to see how long
// one takes, then as many as fill the minimum time.
inline bool run(const Benchmark& b, const std::vector<std::int64_t>& args, double minTime, Run& out,
                std::string& error) {
    std::int64_t iterations = b.iterations;
    if (iterations <= 0) {
        State probe(1, args);
        b.body(probe);
        if (!probe.error().empty()) {
            error = probe.error();
            return false;
        }
        const double each = probe.wall();
        iterations = each > 0 ? static_cast<std::int64_t>(std::ceil(minTime / each)) : 1000000;
        iterations = std::clamp<std::int64_t>(iterations, 1, 1000000000);
    }
    State state(iterations, args);
    b.body(state);
    if (!state.error().empty()) {
        error = state.error();
        return false;
    }
    const double n = static_cast<double>(state.iterations() ? state.iterations() : 1);
    out = {state.wall() / n, state.cpu() / n, state.iterations(), state.counters};
    return true;
}

inline int runAll(int argc, char** argv) {
    const Options o = options(argc, argv);
    std::regex filter;
    try {
        filter = std::regex(o.filter);
    } catch (const std::regex_error&) {
        std::fprintf(stderr, "not a regular expression: %s\n", o.filter.c_str());
        return 2;
    }
    std::printf("%-50s %13s %13s %10s\n", "Benchmark", "Time", "CPU", "Iterations");
    std::printf("%s\n", std::string(89, '-').c_str());
    for (const Benchmark* b : registered()) {
        std::vector<std::vector<std::int64_t>> argSets;
        for (std::int64_t a : b->args) argSets.push_back({a});
        if (argSets.empty()) argSets.push_back({});
        for (const auto& args : argSets) {
            const std::string name = b->name + (args.empty() ? "" : "/" + std::to_string(args[0]));
            if (!std::regex_search(name, filter)) continue;
            const int repetitions = b->repetitions > 0 ? b->repetitions : o.repetitions;
            std::vector<Run> runs;
            std::string error;
            for (int r = 0; r < repetitions; ++r) {
                Run one;
                if (!run(*b, args, b->minTime > 0 ? b->minTime : o.minTime, one, error)) break;
                if (!(o.aggregatesOnly && repetitions > 1)) report(name, b->unit, one);
                runs.push_back(std::move(one));
            }
            if (!error.empty()) {
                std::printf("%-50s ERROR: %s\n", name.c_str(), error.c_str());
                continue;
            }
            if (runs.size() < 2) continue;
            auto aggregate = [&](const char* suffix, auto of) {
                Run a;
                a.wall = of([](const Run& r) { return r.wall; });
                a.cpu = of([](const Run& r) { return r.cpu; });
                a.iterations = static_cast<std::int64_t>(runs.size());
                report(name + suffix, b->unit, a);
            };
            auto mean = [&](auto field) {
                double sum = 0;
                for (const Run& r : runs) sum += field(r);
                return sum / static_cast<double>(runs.size());
            };
            aggregate("_mean", mean);
            aggregate("_median", [&](auto field) {
                std::vector<double> v;
                for (const Run& r : runs) v.push_back(field(r));
                std::sort(v.begin(), v.end());
                const std::size_t m = v.size() / 2;
                return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
            });
            aggregate("_stddev", [&](auto field) {
                const double mu = mean(field);
                double sum = 0;
                for (const Run& r : runs) sum += (field(r) - mu) * (field(r) - mu);
                return std::sqrt(sum / static_cast<double>(runs.size() - 1));
            });
        }
    }
    return 0;
}

}  // namespace internal
}  // namespace benchmark

#define SONGHUO_BENCHMARK_CONCAT2(a, b) a##b
#define SONGHUO_BENCHMARK_CONCAT(a, b) SONGHUO_BENCHMARK_CONCAT2(a, b)
#define BENCHMARK(body)                                                                              \
    [[maybe_unused]] static ::benchmark::internal::Benchmark* SONGHUO_BENCHMARK_CONCAT(benchmark_, \
                                                                                      __LINE__) =  \
        ::benchmark::internal::add(#body, body)
#define BENCHMARK_CAPTURE(body, label, ...)                                                          \
    [[maybe_unused]] static ::benchmark::internal::Benchmark* SONGHUO_BENCHMARK_CONCAT(benchmark_, \
                                                                                      __LINE__) =  \
        ::benchmark::internal::add(#body "/" #label,                                             \
                                   [](::benchmark::State& state) { body(state, __VA_ARGS__); })
#define BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return ::benchmark::internal::runAll(argc, argv); }
