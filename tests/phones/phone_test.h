// Tests of the phones' server through a real socket on 127.0.0.1: the
// program's runtime on the in-memory host with the main window open, the
// server on a port the system picks, and a test client that asks as a
// phone does while the test's thread runs what the server hands to the
// program's thread, as the windows' loop would.
#pragma once

#include <future>
#include <string>

#include "delivery/delivery_log.h"
#include "delivery/delivery_test.h"
#include "phones/json.h"
#include "phones/phone_hub.h"
#include "phones/secrets.h"
#include "program/customer_list.h"
#include "program/handlers.h"
#include "support/http_client.h"

namespace songhuo::testing {

inline std::string gbk(const std::string& utf8) { return encodeGbk(utf8).value(); }

class PhoneTest : public DeliveryTest {
protected:
    // The day of the worked example, at the time of its payment.
    PhoneTest() {
        host.clock = {2024, 5, 7, 17, 2, 11};
        loadCustomerNames(rt);
        hub = &phoneHub(rt);
        const std::optional<std::string> problem = hub->start("127.0.0.1", 0);
        EXPECT_FALSE(problem) << *problem;
        port = hub->port();
    }
    ~PhoneTest() override { rt.phones.reset(); }

    // Runs the client's work on a thread of its own while this thread
    // runs, among its events, what the server hands in.
    template <class Work>
    auto whileServed(Work work) {
        auto done = std::async(std::launch::async, std::move(work));
        while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            host.waitHandedIn(std::chrono::milliseconds(5));
        }
        return done.get();
    }

    // One exchange on a connection of its own.
    HttpReply ask(const std::string& bytes) {
        return whileServed([this, bytes] {
            HttpConnection c(port);
            if (!c.connected() || !c.send(bytes)) return HttpReply{};
            return c.receive();
        });
    }
    HttpReply get(const std::string& target, const std::string& key) { return ask(httpRequest("GET", target, {}, key)); }
    HttpReply post(const std::string& target, const std::string& body, const std::string& key = {}) {
        return ask(httpRequest("POST", target, body, key));
    }


    // A phone paired with the token the window shows, and approved at the
    // counter with the role; its key.
    std::string pairPhone(const std::string& name, std::optional<PhoneRole> role) {
        const std::string token = hub->service().newPairingToken();
        const HttpReply r = post("/api/pair", JsonObject().text("token", token).text("name", name).str());
        EXPECT_EQ(r.status, 200) << r.body;
        const auto fields = parseJsonFields(withoutClock(r.body));
        const std::string key = fields ? fields->at("key") : std::string();
        if (role) {
            for (const PairedPhone& p : hub->service().phones()) {
                if (p.name == encodeGbk(name).value() && p.keyHash == sha256Hex(key)) hub->service().setRole(p.keyHash, *role);
            }
        }
        return key;
    }

    static std::string delivery(const std::string& id, const std::string& stamp, const std::string& customer,
                                const std::string& quantity) {
        return JsonObject().text("id", id).text("stamp", stamp).text("customer", customer).text("quantity", quantity).str();
    }
    static std::string payment(const std::string& id, const std::string& stamp, const std::string& customer,
                               const std::string& amount, const std::string& method = "现金",
                               const std::string& remark = "") {
        return JsonObject()
            .text("id", id)
            .text("stamp", stamp)
            .text("customer", customer)
            .text("amount", amount)
            .text("method", method)
            .text("remark", remark)
            .str();
    }

    // The answer's fields but the clock's, which every answer carries.
    static std::string withoutClock(const std::string& body) {
        const std::size_t at = body.find(",\"now\":");
        return at == std::string::npos ? body : body.substr(0, at) + "}";
    }
    std::string clockFields() const {
        return ",\"now\":\"" + decodeGbk(logTimeText(host.clock)) + "\",\"today\":\"" +
               std::to_string(host.clock.year) + "年" + std::to_string(host.clock.month) + "月" +
               std::to_string(host.clock.day) + "日\"}";
    }

    // The data folder's files but the phones' own.
    Files books() const {
        Files all = folder();
        std::erase_if(all, [](const auto& f) { return f.first.starts_with("手机/"); });
        return all;
    }

    PhoneHub* hub = nullptr;
    int port = 0;
};

}  // namespace songhuo::testing
