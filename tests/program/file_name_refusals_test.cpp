// Texts that would mix data files or strand them: refused, in every box
// whose text becomes a file name, before anything is read or written. A
// customer may name neither the member registry nor a day file; and no
// file name may be one that a Windows folder cannot hold, so that a data
// folder can always be copied to Windows and back.
#include <gtest/gtest.h>

#include <string>

#include "support/main_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace m = main_window;

std::string gbk(const std::string& utf8) { return encodeGbk(utf8).value(); }

enum class Act { Deliver, QueryLedger, QueryDay, Register, Redeem };

struct Refusal {
    Act act;
    std::string text;  // the customer box, or the card box for a registration
    std::string yearMonth, day;
    std::string message;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.text << ' ' << r.message; }

class FileNameRefusal : public MainWindowTest, public ::testing::WithParamInterface<Refusal> {};

const Refusal kRefusals[] = {
    // The member registry and the day files.
    {Act::Deliver, "vip", "2024年5月", "7日", "客户名称不能是“vip”（会员资料文件的名字）。"},
    {Act::Deliver, "VIP", "2024年5月", "7日", "客户名称不能是“VIP”（会员资料文件的名字）。"},
    {Act::QueryLedger, "Vip", "2024年5月", "7日", "客户名称不能是“Vip”（会员资料文件的名字）。"},
    {Act::Deliver, "2024年5月7日", "2024年5月", "7日", "客户名称不能是“年月日”形式的日期（当日记录文件的名字）。"},
    {Act::QueryLedger, "2024年05月07日", "2024年5月", "7日",
     "客户名称不能是“年月日”形式的日期（当日记录文件的名字）。"},
    {Act::Deliver, "东街饭店", "vi", "p", "年月和日不能是“vip”（会员资料文件的名字）。"},
    {Act::QueryDay, "东街饭店", "", "VIP", "年月和日不能是“VIP”（会员资料文件的名字）。"},
    // Characters that no Windows file name holds.
    {Act::Deliver, "东街<饭店", "2024年5月", "7日", "客户名称不能含有“<”。"},
    {Act::Deliver, "东街饭店>", "2024年5月", "7日", "客户名称不能含有“>”。"},
    {Act::Deliver, "东街:饭店", "2024年5月", "7日", "客户名称不能含有“:”。"},
    {Act::QueryLedger, "\"东街饭店\"", "2024年5月", "7日", "客户名称不能含有“\"”。"},
    {Act::Deliver, "东街|饭店", "2024年5月", "7日", "客户名称不能含有“|”。"},
    {Act::Deliver, "东街饭店?", "2024年5月", "7日", "客户名称不能含有“?”。"},
    {Act::Deliver, "东街*", "2024年5月", "7日", "客户名称不能含有“*”。"},
    {Act::QueryDay, "东街饭店", "2024:5月", "7日", "年月不能含有“:”。"},
    {Act::Deliver, "东街饭店", "2024年5月", "7日?", "日不能含有“?”。"},
    {Act::Register, "10|01", "2024年5月", "7日", "卡号不能含有“|”。"},
    {Act::Redeem, "1*2", "2024年5月", "7日", "客户名称不能含有“*”。"},
    // A dot in front: a dot file, which the backups leave out, with the box
    // that begins the name told.
    {Act::Deliver, ".东街", "2024年5月", "7日", "客户名称不能以“.”开头。"},
    {Act::QueryLedger, ".东街", "2024年5月", "7日", "客户名称不能以“.”开头。"},
    {Act::Deliver, "东街饭店", ".", "7日", "年月不能以“.”开头。"},
    {Act::Deliver, "东街饭店", ".2024年5月", "7日", "年月不能以“.”开头。"},
    {Act::QueryDay, "东街饭店", ".", "7日", "年月不能以“.”开头。"},
    {Act::QueryDay, "东街饭店", "", ".7日", "日不能以“.”开头。"},
    {Act::Register, ".隐", "2024年5月", "7日", "卡号不能以“.”开头。"},
    {Act::Redeem, ".1002", "2024年5月", "7日", "客户名称不能以“.”开头。"},
    // A name too long for its statement's file name, 对账单-<客户>-2024年12月.csv.
    {Act::Deliver, std::string(229, 'x'), "2024年5月", "7日", "客户名称太长，不能作为文件名。"},
    // Windows' device names, in any letter case, with or without an extension.
    {Act::Deliver, "CON", "2024年5月", "7日", "客户名称不能是设备名“CON”。"},
    {Act::Deliver, "con.txt", "2024年5月", "7日", "客户名称不能是设备名“con”。"},
    {Act::QueryLedger, "Com1", "2024年5月", "7日", "客户名称不能是设备名“Com1”。"},
    {Act::Deliver, "东街饭店", "PRN", "", "年月不能是设备名“PRN”。"},
    {Act::QueryDay, "东街饭店", "", "nul.x", "日不能是设备名“nul”。"},
    {Act::Deliver, "东街饭店", "AU", "X", "年月和日不能是设备名“AUX”。"},
    {Act::Register, "LPT9", "2024年5月", "7日", "卡号不能是设备名“LPT9”。"},
    {Act::Redeem, "aux", "2024年5月", "7日", "客户名称不能是设备名“aux”。"},
};

TEST_P(FileNameRefusal, IsToldAndLeavesTheFolderAsItWas) {
    const Refusal& c = GetParam();
    writeBytes(dir / "vip.ini", gbk("[999999]\r\n密码=8888\r\n[1002]\r\n姓名=李四\r\n手机=\r\n积分=50\r\n"));
    writeBytes(dir / u8"2024年5月7日.ini", gbk("[当日]\r\n总=10\r\n[明细]\r\n东街饭店=10\r\n"));
    writeBytes(dir / u8"东街饭店.ini", gbk("[总明细]\r\n总=10\r\n[月明细]\r\n2024年5月=10\r\n"));
    const auto before = snapshot(dir.path());
    host.type(m::编辑框15, c.yearMonth);
    host.type(m::编辑框16, c.day);

    switch (c.act) {
        case Act::Deliver:
            host.type(m::编辑框1, c.text);
            host.type(m::编辑框13, "5");
            host.click(m::按钮4);
            break;
        case Act::QueryLedger:
            host.type(m::编辑框1, c.text);
            host.click(m::按钮5);
            break;
        case Act::QueryDay: host.click(m::按钮1); break;
        case Act::Register:
            host.type(m::编辑框9, c.text);
            host.type(m::编辑框10, "张三");
            host.click(m::按钮3);
            break;
        case Act::Redeem:
            host.type(m::编辑框1, c.text);
            host.type(m::编辑框6, "100");
            host.type(m::编辑框7, "10");
            host.click(m::按钮2);
            break;
    }

    EXPECT_EQ(host.messages, (std::vector<MemoryHost::Message>{{c.message, 0, "错误"}}));
    EXPECT_EQ(snapshot(dir.path()), before);
    EXPECT_FALSE(fs::exists(dir / ".songhuo.lock")) << "nothing was even read";
}

INSTANTIATE_TEST_SUITE_P(Names, FileNameRefusal, ::testing::ValuesIn(kRefusals));

}  // namespace
}  // namespace songhuo
