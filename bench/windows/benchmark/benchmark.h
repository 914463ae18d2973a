// The part of Google Benchmark's interface that the benchmarks use, for the
// Windows build, where Google Benchmark is not packaged: the benchmark bodies
// stay one source. Each benchmark (each of its arguments, as name/argument)
// runs its fixed iterations, or until it has taken half a second (at least
// one iteration, at most 10,000), and one line per run tells the mean wall
// and CPU time of an iteration and the counters, as Google Benchmark's
// console report does.
// Its options: --benchmark_filter=REGEX (the names to run, searched as an
// ECMAScript expression) and --benchmark_repetitions=N (N runs of each, then
// their medians, as name_median). CPU time is the process's, in the steps
// the system counts it in (under Wine a hundredth of a second), so it means
// something over a run, not over one iteration.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace benchmark {

enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

namespace internal {

// The process's CPU time so far, user and kernel, in seconds.
inline double cpuSeconds() {
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    const auto ticks = [](const FILETIME& t) {
        return static_cast<double>((std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) / 1e7;
}

}  // namespace internal

class State {
public:
    State(long iterations, long argument) : left_(iterations), argument_(argument) {}
    std::map<std::string, double> counters;
    void SkipWithError(const char* message) {
        error_ = message;
        left_ = 0;
    }
    std::int64_t range(int) const { return argument_; }
    void PauseTiming() {
        pausedAt_ = std::chrono::steady_clock::now();
        pausedCpuAt_ = internal::cpuSeconds();
    }
    void ResumeTiming() {
        paused_ += std::chrono::steady_clock::now() - pausedAt_;
        pausedCpu_ += internal::cpuSeconds() - pausedCpuAt_;
    }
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
        start_ = std::chrono::steady_clock::now();
        startCpu_ = internal::cpuSeconds();
        return {this};
    }
    Iterator end() { return {this}; }
    long done() const { return done_; }
    double seconds() const { return std::chrono::duration<double>(stop_ - start_ - paused_).count(); }
    double cpuSeconds() const { return stopCpu_ - startCpu_ - pausedCpu_; }
    const std::string& error() const { return error_; }

private:
    void stop() {
        if (stopped_) return;
        stopped_ = true;
        stop_ = std::chrono::steady_clock::now();
        stopCpu_ = internal::cpuSeconds();
    }

    long left_ = 0, done_ = 0, argument_ = 0;
    std::string error_;
    bool stopped_ = false;
    std::chrono::steady_clock::time_point start_, stop_, pausedAt_;
    std::chrono::steady_clock::duration paused_{};
    double startCpu_ = 0, stopCpu_ = 0, pausedCpuAt_ = 0, pausedCpu_ = 0;
};

template <class T>
void DoNotOptimize(const T& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}

namespace internal {

struct Benchmark {
    Benchmark(const char* n, void (*b)(State&)) : name(n), body(b) {}
    const char* name;
    void (*body)(State&);
    TimeUnit unit = kNanosecond;
    std::vector<long> arguments;
    Benchmark* Unit(TimeUnit u) {
        unit = u;
        return this;
    }
    Benchmark* Arg(long a) {
        arguments.push_back(a);
        return this;
    }
    long fixedIterations = 0;  // 0: as many as fill half a second
    Benchmark* Iterations(long n) {
        fixedIterations = n;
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

struct Run {
    double seconds = 0, cpuSeconds = 0;  // of one iteration
    long iterations = 0;
    std::map<std::string, double> counters;
};

inline void report(const std::string& name, const Run& run, TimeUnit unit) {
    static const char* const units[] = {"ns", "us", "ms", "s"};
    static const double scale[] = {1e9, 1e6, 1e3, 1};
    std::printf("%-45s %11.3f %s %11.3f %s %12ld", name.c_str(), run.seconds * scale[unit], units[unit],
                run.cpuSeconds * scale[unit], units[unit], run.iterations);
    for (const auto& [counter, value] : run.counters) std::printf(" %s=%.0f", counter.c_str(), value);
    std::printf("\n");
    std::fflush(stdout);
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline int runAll(int argc, char** argv) {
    std::regex filter(".*");
    int repetitions = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--benchmark_filter=", 0) == 0) filter = std::regex(arg.substr(19));
        if (arg.rfind("--benchmark_repetitions=", 0) == 0) repetitions = std::max(1, std::atoi(arg.c_str() + 24));
    }
    std::printf("%-45s %14s %14s %12s\n", "Benchmark", "Time", "CPU", "Iterations");
    for (Benchmark* b : registered()) {
        std::vector<long> arguments = b->arguments;
        if (arguments.empty()) arguments.push_back(0);
        for (const long argument : arguments) {
            // Appended piece by piece: GCC 12 warns falsely of overlapping
            // copies in "/" + string at -O3 (GCC bug 105329).
            std::string name = b->name;
            if (!b->arguments.empty()) name.append("/").append(std::to_string(argument));
            if (!std::regex_search(name, filter)) continue;
            // One iteration to see how long one takes, then as many as fill
            // half a second, unless the benchmark says how many.
            long iterations = b->fixedIterations;
            if (iterations == 0) {
                State probe(1, argument);
                b->body(probe);
                iterations = probe.seconds() > 0 ? static_cast<long>(0.5 / probe.seconds()) : 10000;
                iterations = iterations < 1 ? 1 : iterations > 10000 ? 10000 : iterations;
            }
            std::vector<Run> runs;
            for (int r = 0; r < repetitions; ++r) {
                State state(iterations, argument);
                b->body(state);
                if (!state.error().empty()) {
                    std::printf("%-45s ERROR: %s\n", name.c_str(), state.error().c_str());
                    break;
                }
                const double done = static_cast<double>(state.done() ? state.done() : 1);
                runs.push_back({state.seconds() / done, state.cpuSeconds() / done, state.done(), state.counters});
                report(name, runs.back(), b->unit);
            }
            if (runs.size() < 2) continue;
            std::vector<double> wall, cpu;
            for (const Run& run : runs) {
                wall.push_back(run.seconds);
                cpu.push_back(run.cpuSeconds);
            }
            report(name + "_median", {median(wall), median(cpu), runs.back().iterations, runs.back().counters},
                   b->unit);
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
#define BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return ::benchmark::internal::runAll(argc, argv); }
