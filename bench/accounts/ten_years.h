// Ten years of a large business, made once per benchmark program in a
// temporary folder: 2,000 customers, each delivered every tenth day (a
// different day for each) from 2015年1月 to 2024年12月, 730,000 deliveries
// in 120 month logs and 2,000 ledgers; a payment from every customer every
// month (240,000 lines in 120 payment files); opening balances; and a
// price file with a default price changed three times (once in the middle
// of a month) and 200 customers' own prices, some of them changed in the
// middle of a month too.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "delivery/delivery_files.h"
#include "delivery/delivery_log.h"
#include "money/calendar.h"
#include "money/payment_log.h"
#include "money/price_book.h"
#include "platform/csv.h"
#include "platform/file_system.h"
#include "platform/numbers.h"
#include "platform/staged_files.h"
#include "support/bench_folder.h"

namespace songhuo::bench {

namespace fs = std::filesystem;

constexpr int kCustomers = 2000;
constexpr int kFirstYear = 2015, kYears = 10;
constexpr int kQuantity = 30;

inline Text customer(int n) { return "客户"_gbk + numberToText(std::int64_t{n}); }

// The months where some price changes after the 1st: their logs are read.
const Date kMidMonthChanges[] = {{2018, 3, 15}, {2023, 10, 10}};

struct TenYears {
    fs::path path;
    std::uintmax_t bytesRead = 0;  // of the files the receivables read
    std::chrono::steady_clock::time_point madeAt;

    TenYears() {
        path = newBenchFolder("songhuo-accounts-bench");
        fs::create_directories(deliveryLogFolder(path));
        fs::create_directories(paymentLogFolder(path));

        std::vector<std::string> ledgers(kCustomers);
        std::vector<std::int64_t> totals(kCustomers, 0);
        std::vector<std::string> monthTotals(kCustomers);
        for (int year = kFirstYear; year < kFirstYear + kYears; ++year) {
            for (int month = 1; month <= 12; ++month) {
                const YearMonth ym{year, month};
                const Text yearMonth = yearMonthText(ym);
                std::string log = std::string(kUtf8Bom) + "日期,录入时间,客户,数量\r\n";
                std::vector<std::string> days(kCustomers);
                std::vector<std::int64_t> sums(kCustomers, 0);
                for (int day = 1; day <= daysInMonth(ym); ++day) {
                    const Text date = dateText({year, month, day});
                    const std::string dateUtf8 = decodeGbk(date);
                    for (int c = (dayNumber({year, month, day}) % 10); c < kCustomers; c += 10) {
                        log += csvLine({dateUtf8, "2024-05-07 09:30:00", decodeGbk(customer(c)), "30"}) + "\r\n";
                        days[static_cast<std::size_t>(c)] += date + "=30\r\n";
                        sums[static_cast<std::size_t>(c)] += kQuantity;
                    }
                }
                std::ofstream(deliveryLogPath(path, yearMonth), std::ios::binary) << log;
                for (int c = 0; c < kCustomers; ++c) {
                    const auto i = static_cast<std::size_t>(c);
                    if (sums[i] == 0) continue;
                    // Appended piece by piece: GCC 12 warns falsely of
                    // overlapping copies in "[" + std::string under -O3.
                    ledgers[i] += '[';
                    ledgers[i] += monthSection(yearMonth);
                    ledgers[i] += "]\r\n";
                    ledgers[i] += days[i];
                    monthTotals[i] += yearMonth + "=" + numberToText(sums[i]) + "\r\n";
                    totals[i] += sums[i];
                }
                // A payment from every customer on the 20th of the month.
                std::string payments = std::string(kUtf8Bom) + "日期,录入时间,客户,金额,方式,备注\r\n";
                const std::string dateUtf8 = decodeGbk(dateText({year, month, 20}));
                for (int c = 0; c < kCustomers; ++c) {
                    payments += csvLine({dateUtf8, "2024-05-20 17:02:11", decodeGbk(customer(c)), "80.00",
                                         c % 3 == 0 ? "现金" : "微信", ""}) +
                                "\r\n";
                }
                std::ofstream(paymentLogPath(path, yearMonth), std::ios::binary) << payments;
            }
        }
        for (int c = 0; c < kCustomers; ++c) {
            const auto i = static_cast<std::size_t>(c);
            std::ofstream(customerLedgerPath(path, customer(c)).value(), std::ios::binary)
                << "[总明细]\r\n总="_gbk + numberToText(totals[i]) + "\r\n[" + monthTotalSection() + "]\r\n" +
                       monthTotals[i] + ledgers[i];
        }

        // The prices and the opening balances, through the program's own writes.
        StagedFiles files(path, systemDisk());
        stagePrice(files, path, {}, {2015, 1, 1}, 250);
        stagePrice(files, path, {}, kMidMonthChanges[0], 280);
        stagePrice(files, path, {}, {2021, 7, 1}, 300);
        for (int c = 0; c < kCustomers; c += 10) {
            stagePrice(files, path, customer(c), {2016, 1, 1}, 320);
            if (c % 100 == 0) stagePrice(files, path, customer(c), kMidMonthChanges[1], 350);
        }
        for (int c = 0; c < kCustomers; c += 4) {
            const PaymentEntry opening{dateText({kFirstYear, 1, 1}), "2015-01-01 08:00:00", customer(c), 123456,
                                       openingBalanceWay(), "开始记账前"_gbk};
            if (stagePaymentEntry(files, path, opening)) std::abort();
        }
        if (files.commit()) std::abort();

        // What the program reads back is what was written.
        StagedFiles check(path, systemDisk());
        if (readPaymentLog(check, path, "2020年6月"_gbk).size() != kCustomers) std::abort();
        for (const fs::path& p : filesTheReceivablesRead()) bytesRead += fs::file_size(p);
        madeAt = std::chrono::steady_clock::now();
    }
    ~TenYears() { fs::remove_all(path); }

    std::vector<fs::path> paymentAndPriceFiles() const {
        std::vector<fs::path> paths{priceBookPath(path)};
        for (const auto& entry : fs::directory_iterator(paymentLogFolder(path))) paths.push_back(entry.path());
        return paths;
    }
    std::vector<fs::path> filesTheReceivablesRead() const {
        std::vector<fs::path> paths = paymentAndPriceFiles();
        for (int c = 0; c < kCustomers; ++c) paths.push_back(customerLedgerPath(path, customer(c)).value());
        for (const Date& d : kMidMonthChanges) paths.push_back(deliveryLogPath(path, yearMonthText(monthOf(d))));
        // The months younger than the oldest age at 2024年12月31日, whose
        // deliveries are aged day by day (money/aging.h).
        for (int month : {10, 11, 12}) paths.push_back(deliveryLogPath(path, yearMonthText({2024, month})));
        return paths;
    }
    std::vector<fs::path> filesTheStatementReads(const Text& yearMonth) const {
        std::vector<fs::path> paths = paymentAndPriceFiles();
        paths.push_back(customerLedgerPath(path, customer(100)).value());
        paths.push_back(deliveryLogPath(path, yearMonth));
        return paths;
    }
};

inline TenYears& tenYears() {
    static TenYears t;
    return t;
}

// The same files once older than a file system's coarsest time step, as a
// business's are: a stamp within it is no proof that nothing changed, and
// what is kept of such a file is read again each time.
inline TenYears& settledTenYears() {
    TenYears& t = tenYears();
    std::this_thread::sleep_until(t.madeAt + std::chrono::milliseconds(2500));
    return t;
}

}  // namespace songhuo::bench
