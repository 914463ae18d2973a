// The counter's own receivables at this moment, as its 保存为CSV… writes them, for the browser test to hold
// the owner's page against: the receivables window's state over the data folder, at today's date.
//   songhuo_desk_csv DATA_FOLDER OUTPUT_FILE
#include <ctime>
#include <fstream>
#include <string>

#include "accounts/report_window_state.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "platform/file_system.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    songhuo::MemoryHost host;
    host.folder = songhuo::pathFromUtf8(argv[1]);
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    host.clock = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    songhuo::Runtime rt{host};
    songhuo::ReceivablesWindowState window;
    const std::string date = std::to_string(host.clock.year) + "年" + std::to_string(host.clock.month) + "月" +
                             std::to_string(host.clock.day) + "日";
    if (!window.lookUp(rt, date)) return 1;
    std::ofstream out(songhuo::pathFromUtf8(argv[2]), std::ios::binary);
    out << window.report().csv;
    return out ? 0 : 1;
}
