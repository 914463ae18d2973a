// The counter's own reports at this moment, as their windows' 保存为CSV… write them, for the browser test to
// hold the owner's page against: the receivables window's state over the data folder at today's date, or the
// statement window's of a customer (its name as the hex digits of its UTF-8, so that no code page of the
// command line comes between) for this month.
//   songhuo_desk_csv DATA_FOLDER OUTPUT_FILE [CUSTOMER_HEX]
#include <ctime>
#include <fstream>
#include <string>

#include "accounts/report_window_state.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "platform/file_system.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) return 2;
    songhuo::MemoryHost host;
    host.folder = songhuo::pathFromUtf8(argv[1]);
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    host.clock = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    songhuo::Runtime rt{host};
    const std::string month = std::to_string(host.clock.year) + "年" + std::to_string(host.clock.month) + "月";
    std::string csv;
    if (argc == 3) {
        songhuo::ReceivablesWindowState window;
        if (!window.lookUp(rt, month + std::to_string(host.clock.day) + "日")) return 1;
        csv = window.report().csv;
    } else {
        std::string customer;
        for (const char* hex = argv[3]; hex[0] && hex[1]; hex += 2) {
            customer += static_cast<char>(std::stoi(std::string(hex, 2), nullptr, 16));
        }
        songhuo::StatementWindowState window;
        if (!window.lookUp(rt, customer, month)) return 1;
        csv = window.report().csv;
    }
    std::ofstream out(songhuo::pathFromUtf8(argv[2]), std::ios::binary);
    out << csv;
    return out ? 0 : 1;
}
