// 手机… through its real controls, in both programs: turned on at an address
// and port, its QR code the pairing address's, a phone paired through the
// real server while the window is open showing in its list at once,
// approved and revoked; turned off; the refusals of its boxes.
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>

#include <cstdlib>
#include <filesystem>
#include <future>

#include "forms/controls.h"
#include "forms/runtime.h"
#include "phones/json.h"
#include "phones/network_cards.h"
#include "phones/pairing_code.h"
#include "phones/phone_hub.h"
#include "program/forms.h"
#include "support/files.h"
#include "support/http_client.h"
#include "window_cases/windows_under_test.h"

namespace songhuo::window_cases {
namespace {

using testing::TempDir;
constexpr WindowId kPhones = WindowId::Phones;

// A port no one listens on now.
int freePort() {
    // Binding to port 0 makes the system pick an unused port. The acceptor closes when the
    // function returns, which leaves that port for the service to listen on.
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return a.local_endpoint().port();
}

class PhonesWindowTest : public ::testing::Test {
protected:
    PhonesWindowTest() {
        // The clock is fixed so that the last-contact time in the phone list can be compared as
        // exact text: 17:02:11 is shown as 17:02.
        windows->setClock({2024, 5, 7, 17, 2, 11});
        windows->runtime().globals.vipIniPath = dir / "vip.ini";
        windows->show(MainWindow);
    }
    // A destructor body runs before the members are destroyed, so phones is reset while the
    // windows, their runtime and the folder still exist.
    ~PhonesWindowTest() override { windows->runtime().phones.reset(); }

    std::string shown(std::string_view control) const { return windows->shown(kPhones, control); }
    // The click comes first because retype names no control: the text goes to the box that was
    // clicked last.
    void retypeIn(std::string_view control, std::string_view text) {
        windows->click(kPhones, control);
        windows->retype(text);
    }
    // A phone pairs with the token the window shows, while the window's
    // events run; true once the window lists it.
    bool pairWhileOpen(int port, const std::string& name) {
        const std::string address = shown("标签4");
        // The 6 is the length of "#pair=", so the token is everything after it: an address ending
        // in "/#pair=ab12" gives "ab12".
        const std::string token = address.substr(address.find("#pair=") + 6);
        // The request blocks until its reply comes, so it runs on a thread of its own while this
        // one keeps the window's events going. Port, token and name are captured by copy.
        auto reply = std::async(std::launch::async, [=] {
            testing::HttpConnection c(port);
            c.send(testing::httpRequest("POST", "/api/pair", JsonObject().text("token", token).text("name", name).str()));
            return c.receive().status;
        });
        const bool listed = windows->waitFor([&] { return shown("编辑框3").find(name) != std::string::npos; });
        // The reply is polled with a zero wait so that events still run until it is there; calling
        // get() straight away would block this thread instead.
        windows->waitFor([&] { return reply.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; });
        return listed && reply.get() == 200;
    }

    // Declared before windows, whose initializer uses its path; members are destroyed in reverse
    // order, so the folder also outlives the windows.
    TempDir dir;
    std::unique_ptr<WindowsUnderTest> windows = windowsUnderTest(dir.path());
};

TEST_F(PhonesWindowTest, TurnedOnItShowsThePairingCodeListsAPhoneAsItPairsAndApprovesIt) {
    const int port = freePort();
    windows->inModalWindow("按钮17", kPhones, [&] {
        EXPECT_EQ(shown("标签3"), "已关闭");
        EXPECT_EQ(shown("二维码1"), "");
        EXPECT_EQ(shown("编辑框1"), networkCardAddresses().front()) << "the first card's address";
        EXPECT_EQ(shown("编辑框2"), "8808");
        EXPECT_EQ(shown("编辑框3"), "还没有配对的手机。");

        // Every address at once, or one this computer lacks, is refused.
        retypeIn("编辑框2", "0");
        // Both boxes are wrong at the first click, and the message is about the address, so the
        // address is checked before the port. With the address put right, the port 0 still
        // standing there brings the second message.
        retypeIn("编辑框1", "0.0.0.0");
        ASSERT_EQ(shown("编辑框1"), "0.0.0.0");
        windows->click(kPhones, "按钮1");
        retypeIn("编辑框1", "127.0.0.1");
        ASSERT_EQ(shown("编辑框2"), "0");
        windows->click(kPhones, "按钮1");
        ASSERT_EQ(windows->seen().size(), 2u);
        EXPECT_EQ(windows->seen()[0].title, "错误");
        EXPECT_TRUE(windows->seen()[0].text.starts_with("地址只能是这台电脑的网卡地址之一："));
        EXPECT_EQ(windows->seen()[1].text, "端口请填 1 到 65535 之间的数。");
        EXPECT_EQ(shown("标签3"), "已关闭");

        retypeIn("编辑框2", std::to_string(port));
        // Only ever on the loopback address in a test.
        ASSERT_EQ(shown("编辑框1"), "127.0.0.1");
        windows->click(kPhones, "按钮1");
        EXPECT_EQ(shown("标签3"), "已开启：http://127.0.0.1:" + std::to_string(port) + "/");
        const std::string address = shown("标签4");
        EXPECT_TRUE(address.starts_with("http://127.0.0.1:" + std::to_string(port) + "/#pair=")) << address;
        // The fixed text is 24 characters and the token 32, so with a five-digit port the address
        // has 24 + 5 + 32 = 61.
        EXPECT_EQ(address.size(), std::string("http://127.0.0.1:/#pair=").size() + std::to_string(port).size() + 32);
        EXPECT_EQ(shown("二维码1"), qrCodeRows(address));

        ASSERT_TRUE(pairWhileOpen(port, "小王的手机"));
        EXPECT_EQ(shown("编辑框3"), "1. 小王的手机　待批准　最后联系 2024-05-07 17:02");
        // One phone is listed, so 2 is the first number past the end of the range.
        retypeIn("编辑框4", "2");
        windows->click(kPhones, "按钮4");
        EXPECT_EQ(windows->seen().back().text, "序号请填 1 到 1 之间的数。");
        retypeIn("编辑框4", "1");
        windows->click(kPhones, "按钮4");
        EXPECT_EQ(shown("编辑框3"), "1. 小王的手机　送货员　最后联系 2024-05-07 17:02");
        EXPECT_EQ(shown("编辑框5"), "小王的手机 已设为送货员。");
        // 新配对码: another token, the one before void.
        windows->click(kPhones, "按钮3");
        EXPECT_NE(shown("标签4"), address);
    });
    // Kept on across restarts.
    EXPECT_EQ(testing::readBytes(dir / "手机/设置.ini"),
              encodeGbk("[服务]\r\n开启=1\r\n地址=127.0.0.1\r\n端口=" + std::to_string(port) + "\r\n").value());
    // Closing the window does not stop the service, and the window opened next must show it
    // running at the same address.
    EXPECT_TRUE(windows->runtime().phones->running());

    windows->inModalWindow("按钮17", kPhones, [&] {
        EXPECT_EQ(shown("标签3"), "已开启：http://127.0.0.1:" + std::to_string(port) + "/");
        EXPECT_EQ(shown("编辑框1"), "127.0.0.1");
        retypeIn("编辑框4", "1");
        windows->click(kPhones, "按钮6");
        EXPECT_EQ(shown("编辑框5"), "已撤销：小王的手机");
        windows->click(kPhones, "按钮2");
        EXPECT_EQ(shown("标签3"), "已关闭");
        EXPECT_EQ(shown("二维码1"), "");
    });
    EXPECT_FALSE(windows->runtime().phones->running());
    // Turning off changes only 开启, from 1 to 0; the address and port stay in the file.
    EXPECT_EQ(testing::readBytes(dir / "手机/设置.ini"),
              encodeGbk("[服务]\r\n开启=0\r\n地址=127.0.0.1\r\n端口=" + std::to_string(port) + "\r\n").value());
}

// GoogleTest skips a test with the DISABLED_ prefix unless disabled tests are asked for.
TEST_F(PhonesWindowTest, DISABLED_TwoPhonesShownForThePicture) {
    const char* pictures = std::getenv("SONGHUO_PICTURES");
    ASSERT_TRUE(pictures) << "SONGHUO_PICTURES names the folder of the pictures";
    const int port = freePort();
    windows->inModalWindow("按钮17", kPhones, [&] {
        retypeIn("编辑框1", "127.0.0.1");
        retypeIn("编辑框2", std::to_string(port));
        ASSERT_EQ(shown("编辑框1"), "127.0.0.1");
        windows->click(kPhones, "按钮1");
        ASSERT_TRUE(pairWhileOpen(port, "小王的手机"));
        // pairWhileOpen reads the address label afresh on each call, so the second phone pairs
        // with the token made by this click.
        windows->click(kPhones, "按钮3");
        ASSERT_TRUE(pairWhileOpen(port, "老板的手机"));
        retypeIn("编辑框4", "1");
        windows->click(kPhones, "按钮4");
        retypeIn("编辑框4", "2");
        windows->click(kPhones, "按钮5");
        windows->click(kPhones, "按钮3");
        windows->savePicture(kPhones, std::filesystem::path(pictures) / "phones");
    });
}

}  // namespace
}  // namespace songhuo::window_cases
