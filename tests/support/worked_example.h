// The worked example's accounts folder, as the month's statements and the
// windows over it are tested on: one customer who owes and one who paid
// ahead.
#pragma once

#include <filesystem>

#include "platform/text.h"
#include "support/files.h"

namespace songhuo::testing {

// Lays into folder the worked example's two deliveries to 东街饭店 in May
// 2024 at 3.50, and 南山食堂 paying 100.00 ahead in April, with the
// business's name and telephone.
inline void writeWorkedExampleAccounts(const fs::path& folder) {
    copyFolder(fixture("ini/delivery-example/after"), folder);
    fs::create_directories(folder / pathFromUtf8("送货流水"));
    fs::create_directories(folder / pathFromUtf8("账款/收款流水"));
    fs::copy_file(fixture("delivery-log/worked-example.csv"), folder / pathFromUtf8("送货流水/2024年5月.csv"));
    writeBytes(folder / pathFromUtf8("账款/单价.ini"),
               "[商家]\r\n名称=城东送水站\r\n电话=0571-88886666\r\n"
               "[2024年4月1日]\r\n东街饭店=3.50\r\n南山食堂=4.00\r\n"_gbk);
    writeBytes(folder / pathFromUtf8("账款/收款流水/2024年4月.csv"),
               "\xEF\xBB\xBF日期,录入时间,客户,金额,方式,备注\r\n"
               "2024年4月10日,2024-04-10 10:00:00,南山食堂,100.00,现金,\r\n");
}

}  // namespace songhuo::testing
