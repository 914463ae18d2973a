// The list of names under the customer box, its keys, the new-customer
// hint and the stored balance, on the in-memory host: keys, clicks on rows
// and typing go to the handlers the form binds, as the real windows send
// them.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <chrono>
#include <string>
#include <unordered_set>
#include <vector>

#include "delivery/customer_box.h"
#include "delivery/delivery_files.h"
#include "lookup/name_index.h"
#include "program/customer_list.h"
#include "support/main_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
using namespace main_window;
using Rows = std::vector<std::string>;

constexpr int kEnter = 13, kEscape = 27, kUp = 38, kDown = 40;

std::string gbk(const std::string& utf8) { return encodeGbk(utf8).value(); }

const std::string kLedger = "[总明细]\r\n总=10\r\n";
const std::string kDayFile = "[当日]\r\n总=10\r\n[明细]\r\n东街饭店=10\r\n";

class CustomerListTest : public MainWindowTest {
protected:
    CustomerListTest() {
        for (const char* customer : {"东街饭店", "东街饭馆", "西湖酒家"}) {
            writeBytes(dataFilePath(dir.path(), gbk(customer), ".ini"), gbk(kLedger));
        }
        writeBytes(dir / u8"2024年5月7日.ini", gbk(kDayFile));
        writeBytes(dir / "vip.ini", gbk("[999999]\r\n密码=8888\r\n[1002]\r\n姓名=李四\r\n手机=\r\n积分=50\r\n"
                                        "[1003]\r\n姓名=王五\r\n积分=一百\r\n"));
        host.type(编辑框15, "2024年5月");
        host.type(编辑框16, "7日");
        loadCustomerNames(rt);
        rt.setFocus(编辑框1);
    }

    Rows rows() const { return host.choices(编辑框1) ? host.choices(编辑框1)->rows : Rows{}; }
    int highlighted() const { return host.choices(编辑框1) ? host.choices(编辑框1)->highlighted : -2; }
    bool listShown() const { return host.choices(编辑框1).has_value(); }
    void press(int key) { host.pressKey(编辑框1, key); }
};

TEST_F(CustomerListTest, FollowsTheTypingWithNoRowHighlighted) {
    host.type(编辑框1, "djfd");
    EXPECT_EQ(rows(), Rows{"东街饭店"});
    EXPECT_EQ(highlighted(), -1);
    host.type(编辑框1, "dongjie");
    EXPECT_EQ(rows(), (Rows{"东街饭店", "东街饭馆"}));
    host.type(编辑框1, "dongjiex");
    EXPECT_FALSE(listShown()) << "no name matches";
    host.type(编辑框1, "10");
    EXPECT_EQ(rows(), (Rows{"1002  李四", "1003  王五"})) << "digits offer the registered cards";
    host.type(编辑框1, "");
    EXPECT_FALSE(listShown());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CustomerListTest, DownAndUpMoveTheHighlightAndEnterTakesTheNameAndGoesOnAtOnce) {
    host.type(编辑框1, "dongjie");
    const std::pair<int, int> moves[] = {{kDown, 0}, {kDown, 1}, {kDown, 1}, {kUp, 0}, {kUp, -1}, {kUp, -1}, {kDown, 0},
                                         {kDown, 1}};
    for (const auto& [key, row] : moves) {
        press(key);
        EXPECT_EQ(highlighted(), row);
        EXPECT_EQ(shown(编辑框1), "dongjie") << "the text stays as typed until Enter";
    }
    press(kEnter);
    EXPECT_EQ(shown(编辑框1), "东街饭馆");
    EXPECT_FALSE(listShown());
    EXPECT_EQ(shown(标签20), "") << "a customer with a ledger";
    // The Enter chain, as Enter on the typed name would run it.
    EXPECT_EQ(shown(编辑框5), kDayFile);
    EXPECT_EQ(host.focus(), 编辑框13);
}

TEST_F(CustomerListTest, EnterWithNoRowHighlightedGoesOnWithTheTextAsTypedAndClosesTheList) {
    host.type(编辑框1, "东街饭");
    ASSERT_TRUE(listShown());
    press(kEnter);
    EXPECT_EQ(shown(编辑框1), "东街饭");
    EXPECT_FALSE(listShown());
    EXPECT_EQ(shown(编辑框5), kDayFile);
    EXPECT_EQ(host.focus(), 编辑框13);
}

TEST_F(CustomerListTest, EscClosesTheListAndKeepsTheText) {
    host.type(编辑框1, "djfd");
    press(kDown);
    press(kEscape);
    EXPECT_FALSE(listShown());
    EXPECT_EQ(shown(编辑框1), "djfd");
    EXPECT_EQ(host.focus(), 编辑框1);
    EXPECT_EQ(shown(编辑框5), "") << "nothing was looked up";
}

TEST_F(CustomerListTest, WithTheListClosedEveryKeyDoesWhatItDidBefore) {
    host.type(编辑框1, "djfd");
    press(kEscape);
    for (int key : {kDown, kUp, kEscape}) {
        press(key);
        EXPECT_FALSE(listShown());
        EXPECT_EQ(host.focus(), 编辑框1);
        EXPECT_EQ(shown(编辑框1), "djfd");
    }
    press(kEnter);
    EXPECT_EQ(shown(编辑框1), "djfd");
    EXPECT_EQ(host.focus(), 编辑框13);
}

TEST_F(CustomerListTest, AClickOnARowWorksLikeEnterOnIt) {
    host.type(编辑框1, "dongjie");
    host.chooseRow(编辑框1, 1);
    EXPECT_EQ(shown(编辑框1), "东街饭馆");
    EXPECT_FALSE(listShown());
    EXPECT_EQ(host.focus(), 编辑框13);
}

TEST_F(CustomerListTest, TheListGoesWhenTheBoxLosesTheFocus) {
    host.type(编辑框1, "djfd");
    rt.setFocus(编辑框6);
    EXPECT_FALSE(listShown());
}

TEST_F(CustomerListTest, ANameWithoutALedgerShowsTheNewCustomerHint) {
    const std::pair<const char*, const char*> cases[] = {
        {"东街饭店", ""}, {"东街饭馆", ""}, {"东街饭", "新客户"}, {"东街饭店 ", "新客户"}, {"东街饭铺", "新客户"},
        {"djfd", "新客户"}, {"1002", "新客户"}, {"𠮷野家", "新客户"}, {"", ""},
    };
    for (const auto& [typed, hint] : cases) {
        host.type(编辑框1, typed);
        EXPECT_EQ(shown(标签20), hint) << typed;
    }
}

TEST_F(CustomerListTest, ANewLedgerAndANewCardJoinTheListOnceSaved) {
    host.type(编辑框1, "nsm");
    EXPECT_FALSE(listShown());
    host.type(编辑框1, "南山面馆");
    EXPECT_EQ(shown(标签20), "新客户");
    host.type(编辑框13, "3");
    host.click(按钮4);
    ASSERT_TRUE(host.messages.empty());
    EXPECT_EQ(shown(标签20), "") << "the box was emptied";
    host.type(编辑框1, "nsm");
    EXPECT_EQ(rows(), Rows{"南山面馆"});
    host.type(编辑框1, "南山面馆");
    EXPECT_EQ(shown(标签20), "");

    host.type(编辑框9, "1005");
    host.type(编辑框10, "赵六");
    host.type(编辑框12, "20");
    host.click(按钮3);
    host.type(编辑框1, "100");
    EXPECT_EQ(rows(), (Rows{"1002  李四", "1003  王五", "1005  赵六"}));
}

TEST_F(CustomerListTest, ARegisteredCardFillsAnEmptyCurrentPointsBoxAndNeverATypedOne) {
    const struct {
        const char* customer;
        const char* typedPoints;
        const char* shownPoints;
    } cases[] = {
        {"1002", "", "50"},
        {"1002", "30", "30"},
        {"1003", "", ""},  // its stored points are no figure
        {"1004", "", ""},  // no such card
        {"东街饭店", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        for (bool byButton : {false, true}) {
            SCOPED_TRACE(std::string(c.customer) + (byButton ? " 按钮5" : " Enter"));
            host.type(编辑框6, c.typedPoints);
            host.type(编辑框1, c.customer);
            press(kEscape);
            if (byButton) {
                host.click(按钮5);
            } else {
                press(kEnter);
            }
            EXPECT_EQ(shown(编辑框6), c.shownPoints);
            host.messages.clear();
        }
    }
}

TEST_F(CustomerListTest, TypingReadsNoFile) {
    // The folder emptied behind the program's back: the list still offers
    // what start-up found, and nothing was opened to find it.
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
    for (const char* typed : {"d", "dj", "djf", "djfd", "1", "10", "100", "1002"}) host.type(编辑框1, typed);
    EXPECT_EQ(rows(), Rows{"1002  李四"});
    host.type(编辑框1, "djfd");
    EXPECT_EQ(rows(), Rows{"东街饭店"});
    EXPECT_FALSE(fs::exists(dir / ".songhuo.lock"));
}

// Another copy of the program on the same folder, as the folder lock allows:
// its own host and runtime, started on the folder like this one.
struct OtherCopy {
    explicit OtherCopy(const fs::path& folder) {
        host.folder = folder;
        host.show(MainWindow);
        rt.globals.vipIniPath = folder / "vip.ini";
        host.type(编辑框15, "2024年5月");
        host.type(编辑框16, "7日");
        loadCustomerNames(rt);
    }
    void deliver(const std::string& customer, const std::string& quantity) {
        host.type(编辑框1, customer);
        host.type(编辑框13, quantity);
        host.click(按钮4);
    }
    MemoryHost host;
    Runtime rt{host};
};

// The folder as if its last change were long past, so that the change time
// the list sees is one it can trust.
void settle(const fs::path& folder) {
#ifdef _WIN32
    // std::filesystem sets no folder's time on Windows: a folder opens only
    // with backup semantics.
    const HANDLE handle = ::CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{};
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    time.QuadPart -= 3600ULL * 10000000ULL;  // an hour, in 100 ns
    const FILETIME longAgo{time.LowPart, time.HighPart};
    EXPECT_TRUE(::SetFileTime(handle, nullptr, nullptr, &longAgo));
    ::CloseHandle(handle);
#else
    static const fs::file_time_type longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(folder, longAgo);
#endif
}

TEST_F(CustomerListTest, OffersTheLedgersAnotherCopyMakesOnTheSameFolder) {
    settle(dir.path());
    loadCustomerNames(rt);
    OtherCopy other(dir.path());

    // An unchanged folder is not listed again: a file slipped in with the
    // folder's time put back is not seen.
    writeBytes(dataFilePath(dir.path(), gbk("悄悄店"), ".ini"), gbk(kLedger));
    settle(dir.path());
    host.type(编辑框1, "悄悄店");
    EXPECT_FALSE(listShown());
    EXPECT_EQ(shown(标签20), "新客户");

    // The other copy records a delivery to a new customer: this copy's list
    // offers it at the next keystroke, with every other new ledger.
    other.deliver("南门超市", "5");
    ASSERT_TRUE(other.host.messages.empty());
    host.type(编辑框1, "nmcs");
    EXPECT_EQ(rows(), Rows{"南门超市"});
    host.type(编辑框1, "南门超市");
    EXPECT_EQ(shown(标签20), "") << "it has a ledger now";
    host.type(编辑框1, "悄悄店");
    EXPECT_EQ(rows(), Rows{"悄悄店"});

    // And the other way round.
    host.type(编辑框1, "北门店");
    host.type(编辑框13, "3");
    host.click(按钮4);
    ASSERT_TRUE(host.messages.empty());
    other.host.type(编辑框1, "bmd");
    ASSERT_TRUE(other.host.choices(编辑框1));
    EXPECT_EQ(other.host.choices(编辑框1)->rows, Rows{"北门店"});
}

TEST_F(CustomerListTest, ReadsTheLedgersOfTheFolderAndNothingElse) {
    for (const char* other : {"vip.ini", "VIP.ini", "2024年5月8日.ini", ".隐藏.ini", "1002.txt", "说明.txt", "a:b.ini",
                              "con.ini", "东街饭店.bak", "𠮷野家.ini", "\xff\xfe.ini"}) {
        writeBytes(dir / other, kLedger);
    }
    fs::create_directory(dir / u8"文件夹.ini");
    writeBytes(dir / "Bob's Bar.ini", kLedger);
    std::vector<Text> customers = customersWithLedgers(dir.path());
    std::sort(customers.begin(), customers.end());
    std::vector<Text> expected{gbk("Bob's Bar"), gbk("东街饭店"), gbk("东街饭馆"), gbk("西湖酒家")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(customers, expected);

    // Listed again: only what is new since, a folder that became a file
    // included.
    std::unordered_set<std::string> seen;
    EXPECT_EQ(customersWithLedgers(dir.path(), seen).size(), expected.size());
    EXPECT_TRUE(customersWithLedgers(dir.path(), seen).empty());
    fs::remove(dir / "文件夹.ini");
    writeBytes(dir / "文件夹.ini", kLedger);
    writeBytes(dir / "南门超市.ini", kLedger);
    writeBytes(dir / "2024年5月9日.ini", kLedger);
    customers = customersWithLedgers(dir.path(), seen);
    std::sort(customers.begin(), customers.end());
    EXPECT_EQ(customers, (std::vector<Text>{gbk("南门超市"), gbk("文件夹")}));
}

}  // namespace
}  // namespace songhuo
