/*
 * Reads the process's CPU clock for the timing loop and supplies the main that runs the registered
 * benchmarks.
 */
#include <benchmark/benchmark.h>

#include <windows.h>

namespace benchmark {

double processCpuSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    auto seconds = [](const FILETIME& t) {
        // A FILETIME is two 32-bit halves counting 100 ns ticks, so 25,000,000 ticks give 2.5
        // seconds.
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

}  // namespace benchmark

BENCHMARK_MAIN();
