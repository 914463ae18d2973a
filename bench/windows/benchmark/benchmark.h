// The part of Google Benchmark's interface that the benchmarks use, for the
// Windows build, where Google Benchmark is not packaged: the benchmark bodies
// stay one source. Each benchmark runs until it has taken half a second (at
// least one iteration, at most 10,000), and one line per benchmark tells the
// mean time of an iteration, wall and the process's CPU, and the counters,
// as Google Benchmark's console report does. --benchmark_filter=REGEX runs
// those whose name the expression finds something in.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace benchmark {

// The CPU time the process has taken so far, user and kernel (main.cpp).
double processCpuSeconds();

enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

class State {
public:
    explicit State(long iterations) : left_(iterations) {}
    std::map<std::string, double> counters;
    void SkipWithError(const char* message) {
        error_ = message;
        left_ = 0;
    }
    // What the loop variable holds: nothing (and of a type the compiler
    // does not call unused).
    struct Value {
        Value() {}
        ~Value() {}
    };
    struct Iterator {
        State* state;
        bool operator!=(const Iterator&) const { return state->left_ > 0; }
        void operator++() { --state->left_, ++state->done_; }
        Value operator*() const { return {}; }
    };
    Iterator begin() {
        start_ = std::chrono::steady_clock::now();
        cpuStart_ = processCpuSeconds();
        return {this};
    }
    Iterator end() {
        return {this};
    }
    // What is done between these is left out of the times.
    void PauseTiming() {
        pausedAt_ = std::chrono::steady_clock::now();
        cpuPausedAt_ = processCpuSeconds();
    }
    void ResumeTiming() {
        paused_ += std::chrono::steady_clock::now() - pausedAt_;
        cpuPaused_ += processCpuSeconds() - cpuPausedAt_;
    }
    long done() const { return done_; }
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_ - paused_).count();
    }
    double cpuSeconds() const { return processCpuSeconds() - cpuStart_ - cpuPaused_; }
    const std::string& error() const { return error_; }

private:
    long left_ = 0, done_ = 0;
    std::string error_;
    std::chrono::steady_clock::time_point start_, pausedAt_;
    std::chrono::steady_clock::duration paused_{};
    double cpuStart_ = 0, cpuPausedAt_ = 0, cpuPaused_ = 0;
};

template <class T>
void DoNotOptimize(const T& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}

namespace internal {

struct Benchmark {
    const char* name;
    void (*body)(State&);
    TimeUnit unit = kNanosecond;
    Benchmark* Unit(TimeUnit u) {
        unit = u;
        return this;
    }
};

inline std::vector<Benchmark*>& registered() {
    static std::vector<Benchmark*> all;
    return all;
}

inline Benchmark* add(const char* name, void (*body)(State&)) {
    registered().push_back(new Benchmark{name, body});
    return registered().back();
}

inline int runAll(int argc, char** argv) {
    std::regex filter(".");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i], option = "--benchmark_filter=";
        if (arg.rfind(option, 0) == 0) filter = std::regex(arg.substr(option.size()));
    }
    std::printf("%-45s %14s %14s %12s\n", "Benchmark", "Time", "CPU", "Iterations");
    for (Benchmark* b : registered()) {
        if (!std::regex_search(b->name, filter)) continue;
        // One iteration to see how long one takes, then as many as fill
        // half a second.
        State probe(1);
        b->body(probe);
        long iterations = probe.seconds() > 0 ? static_cast<long>(0.5 / probe.seconds()) : 10000;
        iterations = iterations < 1 ? 1 : iterations > 10000 ? 10000 : iterations;
        State state(iterations);
        b->body(state);
        if (!state.error().empty()) {
            std::printf("%-45s ERROR: %s\n", b->name, state.error().c_str());
            continue;
        }
        static const char* const units[] = {"ns", "us", "ms", "s"};
        static const double scale[] = {1e9, 1e6, 1e3, 1};
        const double runs = static_cast<double>(state.done() ? state.done() : 1);
        const double each = state.seconds() / runs, cpu = state.cpuSeconds() / runs;
        std::printf("%-45s %11.3f %s %11.3f %s %12ld", b->name, each * scale[b->unit], units[b->unit],
                    cpu * scale[b->unit], units[b->unit], state.done());
        for (const auto& [name, value] : state.counters) std::printf(" %s=%.0f", name.c_str(), value);
        std::printf("\n");
        std::fflush(stdout);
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
#define BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return ::benchmark::internal::runAll(argc, argv); }
