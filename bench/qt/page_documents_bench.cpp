// 全部对账单…'s one PDF in the Qt program: 2,000 customers' statements of a
// month (three priced deliveries and a payment each, as the ten years of
// the other benchmarks have them), one A4 page each, drawn by Qt's PDF
// writer as 保存为PDF… draws them; and as a PDF and a picture each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QPdfWriter>

#include "month_end/month_statements.h"
#include "platform/numbers.h"
#include "platform/png_image.h"
#include "qt/page_documents.h"

namespace songhuo {
namespace {

std::vector<PageLayout> monthOfPages() {
    std::vector<PageLayout> pages;
    for (int c = 0; c < 2000; ++c) {
        Statement s;
        s.customer = "客户"_gbk + numberToText(std::int64_t{c});
        s.yearMonth = "2024年6月"_gbk;
        s.hasMoney = true;
        for (int day : {c % 10 + 1, c % 10 + 11, c % 10 + 21}) {
            StatementDay d;
            d.date = "2024年6月"_gbk + numberToText(std::int64_t{day}) + "日"_gbk;
            d.deliveries.push_back({"09:30:00"_gbk, "30"_gbk, 30, 320, 9600});
            d.sum = 30;
            d.money = 9600;
            s.days.push_back(std::move(d));
        }
        s.monthTotal = 90;
        s.runningTotal = "10800"_gbk;
        s.deliveredMoney = s.monthMoney = 28800;
        s.payments.push_back({"2024年6月20日"_gbk, "2024-06-20 17:02:11"_gbk, s.customer, 8000, "现金"_gbk, {}});
        s.paidInMonth = 8000;
        s.broughtForward = 123456;
        s.owedAtEnd = s.broughtForward + s.monthMoney - s.paidInMonth;
        for (PageLayout& p : statementPages(s, "城东送水站"_gbk, "0571-88886666"_gbk)) pages.push_back(std::move(p));
    }
    return pages;
}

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
