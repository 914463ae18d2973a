// 2,000 customers' statements of a month as the month's-end benchmarks
// draw them: three priced deliveries and a payment each, as the ten years
// of the other benchmarks have them, one A4 page each.
#pragma once

#include <vector>

#include "month_end/month_statements.h"
#include "platform/numbers.h"

namespace songhuo {

inline std::vector<PageLayout> monthOfPages() {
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

}  // namespace songhuo
