// The server under a hostile drive on the shop's network: unpaired and
// forged requests, spent tokens, a revoked phone, oversized and malformed
// requests, a thousand connections left idle, headers trickled in, paths
// that try to leave the page. Nothing is served but the page, nothing of the
// data folder is written, and a paired phone is answered throughout.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "phones/phone_test.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

class PhoneHostileTest : public PhoneTest {
protected:
    PhoneHostileTest() {
        // Shorter waits than the program's, so that the drive ends soon.
        PhoneServerLimits quick;
        quick.requestSeconds = 2;
        quick.idleSeconds = 3;
        EXPECT_FALSE(hub->start("127.0.0.1", 0, quick));
        port = hub->port();
    }
};

TEST_F(PhoneHostileTest, NothingIsServedOrWrittenAndAPairedPhoneIsAnsweredThroughout) {
    put({{"vip.ini", "[999999]\r\n密码=8888\r\n"}});
    const std::string key = pairPhone("小王的手机", PhoneRole::Driver);
    const std::string revoked = pairPhone("丢了的手机", PhoneRole::Driver);
    for (const PairedPhone& p : hub->service().phones()) {
        if (p.keyHash == sha256Hex(revoked)) hub->service().setRole(p.keyHash, PhoneRole::Revoked);
    }
    const std::string spent = hub->service().newPairingToken();
    ASSERT_EQ(post("/api/pair", JsonObject().text("token", spent).text("name", "手机").str()).status, 200);
    const std::string expired = hub->service().newPairingToken();
    host.clock.minute += 6;
    hub->service().newPairingToken();
    ASSERT_EQ(get("/api/me", key).status, 200);  // it speaks this minute: nothing more to note of it
    auto withoutLog = [](Files files) {
        std::erase_if(files, [](const auto& f) { return f.first.starts_with("手机/日志/"); });
        return files;
    };
    const Files before = withoutLog(folder());

    std::atomic<bool> driving{true};
    std::atomic<int> answered{0};
    std::vector<std::string> failures;  // the drive's thread only
    const std::string vipPassword = "8888";

    auto expectRefused = [&](const std::string& what, const std::string& bytes, int status) {
        HttpConnection c(port);
        if (!c.connected() || !c.send(bytes)) return;  // refused at the door is refused too
        const HttpReply r = c.receive();
        if (r.status != status || r.body.find(vipPassword) != std::string::npos) {
            failures.push_back(what + ": " + std::to_string(r.status) + " " + r.body.substr(0, 80));
        }
    };

    auto drive = [&] {
        // Unpaired, forged, revoked; spent and expired tokens; a token guessed.
        expectRefused("no key", httpRequest("GET", "/api/me"), 401);
        expectRefused("forged", httpRequest("GET", "/api/me", {}, std::string(64, '0')), 401);
        expectRefused("forged post", httpRequest("POST", "/api/delivery", delivery("h1", "2024-05-07 17:00:00", "东街饭店", "9"), std::string(64, 'e')), 401);
        expectRefused("revoked", httpRequest("POST", "/api/delivery", delivery("h2", "2024-05-07 17:00:00", "东街饭店", "9"), revoked), 401);
        expectRefused("spent token", httpRequest("POST", "/api/pair", JsonObject().text("token", spent).text("name", "x").str()), 401);
        expectRefused("expired token", httpRequest("POST", "/api/pair", JsonObject().text("token", expired).text("name", "x").str()), 401);
        // Paths that would leave the page's files.
        for (const std::string path : {"/../vip.ini", "/%2e%2e/vip.ini", "/%2E%2E%2Fvip.ini", "/..\\vip.ini",
                                        "/\\..\\vip.ini", "//vip.ini", "/vip.ini", "/app.js/../vip.ini",
                                        "/api/../vip.ini", "/./index.html", "/index.html%00", "/%2e%2e%5cvip.ini",
                                        "/%E6%89%8B%E6%9C%BA/%E8%AE%BE%E5%A4%87.ini", "/手机/设备.ini"}) {
            expectRefused(path, httpRequest("GET", path), path.starts_with("/api/") ? 401 : 404);
        }
        expectRefused("a folder", httpRequest("GET", "/api/"), 401);
        // Oversized and malformed.
        expectRefused("body", httpRequest("POST", "/api/pair", std::string(64 * 1024 + 1, ' ')), 413);
        expectRefused("headers", "GET / HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(16 * 1024, 'a') + "\r\n\r\n", 400);
        expectRefused("garbage", "GARBAGE\r\n\r\n", 400);
        expectRefused("bad length", "POST /api/pair HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400);
        expectRefused("bad json", httpRequest("POST", "/api/pair", "{\"token\":"), 400);
        expectRefused("not strings", httpRequest("POST", "/api/delivery", "{\"id\":1}", key), 400);
        // A thousand connections opened and left idle: the server keeps a
        // few dozen, the idle longest giving way.
        std::vector<std::unique_ptr<HttpConnection>> idle;
        for (int i = 0; i < 1000; ++i) idle.push_back(std::make_unique<HttpConnection>(port));
        for (int wait = 0; hub->connections() > PhoneServerLimits{}.connections && wait < 500; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (hub->connections() > PhoneServerLimits{}.connections) failures.push_back("too many connections kept");
        // Headers trickled a byte at a time: cut off at the deadline for a
        // request, before they are whole.
        HttpConnection slow(port);
        const std::string request = httpRequest("GET", "/api/me", {}, key);
        bool cut = false;
        for (std::size_t i = 0; i + 1 < request.size() && !cut; ++i) {
            cut = !slow.send(request.substr(i, 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!cut && !slow.closedByServer()) failures.push_back("a trickled request was not cut off");
        driving = false;
    };
    auto phone = [&] {
        while (driving) {
            HttpConnection c(port, std::chrono::seconds(5));
            if (c.connected() && c.send(httpRequest("GET", "/api/me", {}, key)) && c.receive().status == 200) ++answered;
            else failures.push_back("the paired phone was not answered");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    whileServed([&] {
        std::thread phoneThread(phone);
        drive();
        phoneThread.join();
        return 0;
    });

    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_GT(answered.load(), 0);
    EXPECT_EQ(withoutLog(folder()), before);
    // The server's log tells of every request and holds no key.
    const std::string log = readBytes(phoneLogPath(dir.path(), host.clock));
    EXPECT_NE(log.find(" 小王的手机 GET /api/me 200\r\n"), std::string::npos);
    EXPECT_NE(log.find(" - GET /api/me 401\r\n"), std::string::npos);
    EXPECT_EQ(log.find(key), std::string::npos);
    EXPECT_EQ(log.find(revoked), std::string::npos);
}

// Off, the server is nothing: no thread, no socket, no file.
TEST_F(PhoneHostileTest, StoppedTheServerHoldsNoSocketAndWritesNothing) {
    hub->stop();
    EXPECT_FALSE(hub->running());
    HttpConnection c(port, std::chrono::seconds(2));
    EXPECT_FALSE(c.connected());
    EXPECT_FALSE(fs::exists(dir / "手机"));
}

}  // namespace
}  // namespace songhuo
