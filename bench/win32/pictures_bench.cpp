// 每户一张图片… in the Windows program: a picture of each of 2,000
// customers' statement pages, drawn by GDI as the Win32 host draws it and
// made a PNG, in memory (writing the files comes on top).
#include <benchmark/benchmark.h>

#include "support/month_of_pages.h"
#include "win32/page_picture.h"

namespace songhuo {
namespace {

void MonthStatementsOf2000CustomersAPictureEach(benchmark::State& state) {
    const std::vector<PageLayout> pages = monthOfPages();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const PageLayout& page : pages) bytes += pngOf(drawPicture({page})).size();
    }
    state.counters["pictures"] = static_cast<double>(pages.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(MonthStatementsOf2000CustomersAPictureEach)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songhuo
