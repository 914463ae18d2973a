// 全部对账单…'s one PDF in the Qt program: 2,000 customers' statements of a
// month (three priced deliveries and a payment each, as the ten years of
// the other benchmarks have them), one A4 page each, drawn by Qt's PDF
// writer as 保存为PDF… draws them; and as a PDF and a picture each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QPdfWriter>

#include "platform/png_image.h"
#include "qt/page_documents.h"
#include "support/month_of_pages.h"

namespace songhuo {
namespace {

void MonthStatementsOf2000CustomersIntoOnePdf(benchmark::State& state) {
    const std::vector<PageLayout> pages = monthOfPages();
    std::size_t bytes = 0;
    for (auto _ : state) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&pdf);
            writer.setResolution(600);
            drawPages(writer, pages, [](std::size_t) {});
        }
        bytes = static_cast<std::size_t>(pdf.size());
    }
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(MonthStatementsOf2000CustomersIntoOnePdf)->Unit(benchmark::kMillisecond);

// 每户一个PDF…: a PDF of its own for each customer's page, each with its
// fonts, in memory (writing the files comes on top).
void MonthStatementsOf2000CustomersAPdfEach(benchmark::State& state) {
    const std::vector<PageLayout> pages = monthOfPages();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const PageLayout& page : pages) {
            QBuffer pdf;
            pdf.open(QIODevice::WriteOnly);
            {
                QPdfWriter writer(&pdf);
                writer.setResolution(600);
                drawPages(writer, {page}, [](std::size_t) {});
            }
            bytes += static_cast<std::size_t>(pdf.size());
        }
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(MonthStatementsOf2000CustomersAPdfEach)->Unit(benchmark::kMillisecond);

// 每户一张图片…: a picture of each customer's page, 1,080 pixels across,
// drawn and made a PNG as the Qt host saves it, in memory (writing the
// files comes on top).
void MonthStatementsOf2000CustomersAPictureEach(benchmark::State& state) {
    const std::vector<PageLayout> pages = monthOfPages();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const PageLayout& page : pages) {
            const QImage picture = drawPicture({page});
            bytes += greyPng(picture.constBits(), picture.width(), picture.height(),
                             static_cast<std::size_t>(picture.bytesPerLine()))
                         .size();
        }
    }
    state.counters["pictures"] = static_cast<double>(pages.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(MonthStatementsOf2000CustomersAPictureEach)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songhuo

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
