// Tests of the delivery operations, run as the operator runs them: typing
// into the boxes of MainWindow and clicking its buttons, with the date boxes
// set to 2024年5月 and 7日.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "support/main_window.h"

namespace songhuo::testing {

namespace m = main_window;

// Data files by name, with their texts; both UTF-8 in the tests, GBK on disk.
using Files = std::map<std::string, std::string>;

inline Files toGbk(const Files& files) {
    Files gbk;
    for (const auto& [name, text] : files) gbk[name] = encodeGbk(text).value();
    return gbk;
}

// The worked example: two deliveries to 东街饭店 under 2024年5月7日, of 10
// and then of 05.
inline const std::string kExampleLedger =
    "[总明细]\r\n总=15\r\n[月明细]\r\n2024年5月=15\r\n[////////2024年5月////////]\r\n2024年5月7日=5\r\n";
inline const std::string kExampleDay = "[当日]\r\n总=15\r\n[明细]\r\n东街饭店=05\r\n";
inline const Files kExample = {{"东街饭店.ini", kExampleLedger}, {"2024年5月7日.ini", kExampleDay}};

// The delivery log of a month, UTF-8 on disk where the other files are GBK.
inline std::string logPath(const std::string& yearMonth) { return "送货流水/" + yearMonth + ".csv"; }
// A log begun by these deliveries ({date, customer, quantity}, none of them
// needing quotes), each recorded while the clock of the tests read
// 2024-03-05 09:30:00.
inline std::string newLog(const std::vector<std::array<std::string, 3>>& deliveries) {
    std::string log = "\xEF\xBB\xBF日期,录入时间,客户,数量\r\n";
    for (const auto& [date, customer, quantity] : deliveries) {
        log += date + ",2024-03-05 09:30:00," + customer + "," + quantity + "\r\n";
    }
    return log;
}

class DeliveryTest : public MainWindowTest {
protected:
    DeliveryTest() { setDate("2024年5月", "7日"); }

    void setDate(const std::string& yearMonth, const std::string& day) {
        host.type(m::编辑框15, yearMonth);
        host.type(m::编辑框16, day);
    }
    void deliver(const std::string& customer, const std::string& quantity) {
        host.type(m::编辑框1, customer);
        host.type(m::编辑框13, quantity);
        host.click(m::按钮4);
    }
    void put(const Files& files) {
        for (const auto& [name, bytes] : toGbk(files)) {
            fs::create_directories((dir / name).parent_path());
            writeBytes(dir / name, bytes);
        }
    }
    // The folder's files, byte for byte.
    Files folder() const { return snapshot(dir.path()); }
    // Nothing was even read: reads take the folder's lock first.
    bool folderUntouched() const { return !fs::exists(dir / ".songhuo.lock"); }

    // Texts the displays held before the operation, none of which a file holds.
    void fillDisplays() {
        host.setText(m::编辑框2, "旧名称");
        host.setText(m::编辑框3, "999");
        host.setText(m::编辑框4, "999");
        host.setText(m::编辑框5, "旧详细");
        host.type(m::编辑框17, "999");
    }

    static MemoryHost::Message error(const std::string& text) { return {text, 0, "错误"}; }
};

}  // namespace songhuo::testing
