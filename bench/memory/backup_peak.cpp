// The memory and the time of the day's backup on the data of ten years of a
// large business, as the operator's click makes it (立即备份): 2,000
// customers' ledgers, each delivered every tenth day; 3,650 day files; and a
// payment from every customer every month, 240,000 lines in 120 payment
// files. A program of its own, so that its peak memory is the backup's:
//
//   songhuo_backup_peak make FOLDER     makes the data folder (once)
//   /usr/bin/time -v songhuo_backup_peak backup FOLDER
//
// The backup prints how long the folder's lock was held (the click until the
// archive's work is handed to the background; the operator and any other
// copy of the program wait meanwhile), how long the compression and the
// write took, and the peak resident memory after each.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "backup/operations.h"
#include "delivery/delivery_files.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "money/calendar.h"
#include "money/payment_log.h"
#include "platform/csv.h"
#include "platform/numbers.h"

namespace songhuo {
namespace {

namespace fs = std::filesystem;

constexpr int kCustomers = 2000;
constexpr int kFirstYear = 2015, kYears = 10;

Text customer(int n) { return "客户"_gbk + numberToText(std::int64_t{n}); }

void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void makeFolder(const fs::path& folder) {
    std::vector<std::string> ledgers(kCustomers), monthTotals(kCustomers);
    std::vector<std::int64_t> totals(kCustomers, 0);
    int dayCount = 0;
    for (int year = kFirstYear; year < kFirstYear + kYears; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const YearMonth ym{year, month};
            const Text yearMonth = yearMonthText(ym);
            std::vector<std::string> days(kCustomers);
            std::vector<std::int64_t> sums(kCustomers, 0);
            for (int day = 1; day <= daysInMonth(ym); ++day) {
                const Text date = dateText({year, month, day});
                // A day file of the customers delivered that day, the first twenty.
                std::string dayFile = "[当日]\r\n总=600\r\n[明细]\r\n"_gbk;
                int listed = 0;
                for (int c = dayNumber({year, month, day}) % 10; c < kCustomers; c += 10) {
                    const auto i = static_cast<std::size_t>(c);
                    days[i] += date + "=30\r\n";
                    sums[i] += 30;
                    if (listed++ < 20) dayFile += customer(c) + "=30\r\n";
                }
                if (dayCount++ < 3650) {
                    write(dayFilePath(folder, yearMonth, numberToText(std::int64_t{day}) + "日"_gbk), dayFile);
                }
            }
            for (int c = 0; c < kCustomers; ++c) {
                const auto i = static_cast<std::size_t>(c);
                if (sums[i] == 0) continue;
                ledgers[i] += '[';
                ledgers[i] += monthSection(yearMonth);
                ledgers[i] += "]\r\n";
                ledgers[i] += days[i];
                monthTotals[i] += yearMonth + "=" + numberToText(sums[i]) + "\r\n";
                totals[i] += sums[i];
            }
            std::string payments = std::string(kUtf8Bom) + "日期,录入时间,客户,金额,方式,备注\r\n";
            const std::string dateUtf8 = decodeGbk(dateText({year, month, 20}));
            for (int c = 0; c < kCustomers; ++c) {
                payments += csvLine({dateUtf8, "2024-05-20 17:02:11", decodeGbk(customer(c)), "80.00",
                                     c % 3 == 0 ? "现金" : "微信", ""}) +
                            "\r\n";
            }
            write(paymentLogPath(folder, yearMonth), payments);
        }
    }
    for (int c = 0; c < kCustomers; ++c) {
        const auto i = static_cast<std::size_t>(c);
        write(customerLedgerPath(folder, customer(c)).value(), "[总明细]\r\n总="_gbk + numberToText(totals[i]) + "\r\n[" +
                                                           monthTotalSection() + "]\r\n" + monthTotals[i] +
                                                           ledgers[i]);
    }
    std::uintmax_t bytes = 0, files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) bytes += entry.file_size(), ++files;
    }
    std::printf("%ju files, %.1f MB\n", files, static_cast<double>(bytes) / 1e6);
}

double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

int backUp(const fs::path& folder) {
    MemoryHost host;
    host.folder = folder;
    host.clock = {2024, 12, 31, 8, 0, 0};
    host.holdBackgroundWork = true;
    Runtime rt{host};
    std::printf("before the backup: peak %.1f MB\n", peakMb());
    const auto start = std::chrono::steady_clock::now();
    backupNow(rt);
    const auto handedOver = std::chrono::steady_clock::now();
    std::printf("under the lock: %.0f ms, peak %.1f MB\n",
                std::chrono::duration<double, std::milli>(handedOver - start).count(), peakMb());
    host.runHeldWork();
    const auto end = std::chrono::steady_clock::now();
    std::printf("in the background: %.0f ms, peak %.1f MB\n",
                std::chrono::duration<double, std::milli>(end - handedOver).count(), peakMb());
    for (const MemoryHost::Message& m : host.messages) std::printf("%s: %s\n", m.title.c_str(), m.text.c_str());
    return host.messages.size() == 1 && host.messages[0].title == "成功" ? 0 : 1;
}

}  // namespace
}  // namespace songhuo

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode == "make") {
        songhuo::makeFolder(argv[2]);
        return 0;
    }
    if (mode == "backup") return songhuo::backUp(argv[2]);
    std::fprintf(stderr, "usage: %s make|backup FOLDER\n", argv[0]);
    return 2;
}
