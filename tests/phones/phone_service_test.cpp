// A phone's requests as the counter's own operations: the worked example's
// files byte for byte from a phone, every refusal with the counter's
// message, an id sent twice booked once, the roles, the keys and the
// pairing tokens; all through a real socket (phone_test.h).
#include <gtest/gtest.h>

#include "accounts/entry_forms.h"
#include "forms/choice_list.h"
#include "phones/phone_test.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

const std::string kLogHeader = "\xEF\xBB\xBF日期,录入时间,客户,数量\r\n";
const std::string kPaymentHeader = "\xEF\xBB\xBF日期,录入时间,客户,金额,方式,备注\r\n";

TEST_F(PhoneTest, APhonesDeliveriesGiveTheWorkedExampleByteForByteAndShowInTheMainWindow) {
    const std::string key = pairPhone("小王的手机", PhoneRole::Driver);
    host.type(m::编辑框1, "东街");  // the operator's typing at the counter stays as it is

    HttpReply r = post("/api/delivery", delivery("a1", "2024-05-07 09:30:00", "东街饭店", "10"), key);
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.body, "{\"booked\":true,\"message\":\"\",\"balance\":\"\"" + clockFields());
    EXPECT_EQ(shown(m::编辑框17), "10") << "the day of the date boxes";
    r = post("/api/delivery", delivery("a2", "2024-05-07 09:31:05", "东街饭店", "05"), key);
    EXPECT_EQ(r.status, 200) << r.body;

    Files expected = snapshot(fixture("ini/delivery-example/after"));
    expected[logPath("2024年5月")] = kLogHeader + "2024年5月7日,2024-05-07 09:30:00,东街饭店,10,小王的手机\r\n" +
                                     "2024年5月7日,2024-05-07 09:31:05,东街饭店,05,小王的手机\r\n";
    EXPECT_EQ(books(), expected);
    EXPECT_EQ(shown(m::编辑框17), "15");
    EXPECT_EQ(shown(m::编辑框1), "东街");
    EXPECT_TRUE(host.messages.empty());

    // The counter's list and the phone's questions know the new customer.
    EXPECT_EQ(withoutClock(get("/api/customers?q=djfd", key).body), "{\"matches\":[\"东街饭店\"]}");
    EXPECT_EQ(withoutClock(get("/api/customer?name=%E4%B8%9C%E8%A1%97%E9%A5%AD%E5%BA%97", key).body),
              "{\"name\":\"东街饭店\",\"known\":true,\"month\":\"2024年5月\",\"monthTotal\":\"15\",\"deliveries\":["
              "{\"date\":\"2024年5月7日\",\"time\":\"09:31:05\",\"quantity\":\"05\"},"
              "{\"date\":\"2024年5月7日\",\"time\":\"09:30:00\",\"quantity\":\"10\"}],\"balance\":\"\"}");
    // The counter's own delivery after the phone's reads the log as before.
    deliver("东街饭店", "3");
    EXPECT_EQ(shown(m::编辑框3), "18");
}

TEST_F(PhoneTest, APhonesPaymentIsTheLineOfTheCountersPaymentWindow) {
    put({{"账款/单价.ini", "[2024年5月1日]\r\n东街饭店=3.50\r\n"}});
    const std::string key = pairPhone("小王的手机", PhoneRole::Driver);
    HttpReply r = post("/api/delivery", delivery("d1", "2024-05-07 09:30:00", "东街饭店", "10"), key);
    EXPECT_EQ(withoutClock(r.body), "{\"booked\":true,\"message\":\"应收：35.00\",\"balance\":\"应收：35.00\"}");
    r = post("/api/delivery", delivery("d2", "2024-05-07 09:31:00", "东街饭店", "05"), key);
    EXPECT_EQ(withoutClock(r.body), "{\"booked\":true,\"message\":\"应收：52.50\",\"balance\":\"应收：52.50\"}");

    r = post("/api/payment", payment("p1", "2024-05-07 17:02:11", "东街饭店", "50"), key);
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(withoutClock(r.body),
              "{\"booked\":true,\"message\":\"已记录：东街饭店 现金 50.00。应收：2.50\",\"balance\":\"应收：2.50\"}");
    EXPECT_EQ(folder().at("账款/收款流水/2024年5月.csv"),
              kPaymentHeader + "2024年5月7日,2024-05-07 17:02:11,东街饭店,50.00,现金,\r\n");
}

// What the main window shows of a customer or a day stays true while phones
// book: the figures of the customer a phone booked for, and the day file of
// its day, are read again from the files; the rest, and the boxes the
// operator types in, stay as they were.
TEST_F(PhoneTest, APhonesEntriesShowAnewWhatTheMainWindowShowsOfTheirCustomerAndDay) {
    put({{"账款/单价.ini", "[2024年5月1日]\r\n东街饭店=3.50\r\n西湖酒家=3.00\r\n"}});
    const std::string key = pairPhone("小王的手机", PhoneRole::Driver);
    auto ledger = [&](const std::string& customer) { return decodeGbk(folder().at(customer + ".ini")); };
    deliver("东街饭店", "10");
    ASSERT_EQ(shown(m::标签21), "应收：35.00");
    host.type(m::编辑框1, "西湖");

    EXPECT_EQ(post("/api/delivery", delivery("d1", "2024-05-07 09:30:00", "东街饭店", "5"), key).status, 200);
    EXPECT_EQ(shown(m::编辑框3), "15");
    EXPECT_EQ(shown(m::编辑框4), "15");
    EXPECT_EQ(shown(m::编辑框5), ledger("东街饭店"));
    EXPECT_EQ(shown(m::标签21), "应收：52.50");
    EXPECT_EQ(post("/api/payment", payment("p1", "2024-05-07 17:02:11", "东街饭店", "60"), key).status, 200);
    EXPECT_EQ(shown(m::标签21), "预存余额：7.50");
    // Another customer's entry leaves them as they are.
    EXPECT_EQ(post("/api/delivery", delivery("d2", "2024-05-07 09:40:00", "西湖酒家", "4"), key).status, 200);
    EXPECT_EQ(shown(m::编辑框4), "15");
    EXPECT_EQ(shown(m::编辑框5), ledger("东街饭店"));
    EXPECT_EQ(shown(m::标签21), "预存余额：7.50");
    EXPECT_EQ(shown(m::编辑框1), "西湖");

    // 查询 of a customer: its ledger and owed label; 查询当日: the day file.
    host.type(m::编辑框1, "西湖酒家");
    host.click(m::按钮5);
    EXPECT_EQ(post("/api/delivery", delivery("d3", "2024-05-07 09:50:00", "西湖酒家", "2"), key).status, 200);
    EXPECT_EQ(shown(m::编辑框5), ledger("西湖酒家"));
    EXPECT_EQ(shown(m::标签21), "应收：18.00");
    EXPECT_EQ(shown(m::编辑框4), "15") << "the totals of 东街饭店's delivery";
    host.click(m::按钮1);
    EXPECT_EQ(post("/api/delivery", delivery("d4", "2024-05-07 10:00:00", "东街饭店", "1"), key).status, 200);
    EXPECT_EQ(shown(m::编辑框5), decodeGbk(folder().at("2024年5月7日.ini")));
    EXPECT_EQ(shown(m::编辑框17), "22");
    // A day other than the one shown leaves the day file as it is shown.
    EXPECT_EQ(post("/api/delivery", delivery("d5", "2024-05-06 10:00:00", "东街饭店", "1"), key).status, 200);
    EXPECT_EQ(shown(m::编辑框5), decodeGbk(folder().at("2024年5月7日.ini")));
    EXPECT_TRUE(host.messages.empty());
}

// A customer whose first delivery a phone books is known to the counter's
// customer boxes at once: 新客户 beside the name typed before it goes, and
// a list up under a box offers the name, its highlight kept on the name it
// was on, so that Enter takes the name the list shows.
TEST_F(PhoneTest, ACustomerAPhoneBooksFirstIsKnownAtOnceToTheCustomerBoxes) {
    using Rows = std::vector<std::string>;
    const std::string key = pairPhone("小王的手机", PhoneRole::Driver);
    deliver("东方饭店", "10");
    host.type(m::编辑框1, "东方小学");
    ASSERT_EQ(shown(m::标签20), "新客户");
    EXPECT_EQ(post("/api/delivery", delivery("d1", "2024-05-07 09:30:00", "东方小学", "5"), key).status, 200);
    EXPECT_EQ(shown(m::标签20), "");
    EXPECT_EQ(shown(m::编辑框1), "东方小学");

    host.type(m::编辑框1, "df");
    host.pressKey(m::编辑框1, kDownKey);
    host.pressKey(m::编辑框1, kDownKey);
    ASSERT_EQ(host.choices(m::编辑框1)->rows, (Rows{"东方饭店", "东方小学"}));
    ASSERT_EQ(host.choices(m::编辑框1)->highlighted, 1);
    // A shorter name comes first.
    EXPECT_EQ(post("/api/delivery", delivery("d2", "2024-05-07 09:40:00", "东方村", "3"), key).status, 200);
    EXPECT_EQ(host.choices(m::编辑框1)->rows, (Rows{"东方村", "东方饭店", "东方小学"}));
    EXPECT_EQ(host.choices(m::编辑框1)->highlighted, 2);
    // A name the box's text does not match leaves the list as it shows.
    EXPECT_EQ(post("/api/delivery", delivery("d3", "2024-05-07 09:50:00", "西湖酒家", "2"), key).status, 200);
    EXPECT_EQ(host.choices(m::编辑框1)->rows, (Rows{"东方村", "东方饭店", "东方小学"}));
    EXPECT_EQ(host.choices(m::编辑框1)->highlighted, 2);
    EXPECT_EQ(shown(m::标签20), "新客户") << "df names no ledger";
    host.pressKey(m::编辑框1, kEnterKey);
    EXPECT_EQ(shown(m::编辑框1), "东方小学");

    // The customer box of 收款…, open over the main window, as well.
    host.whileModal = [&](MemoryHost& h) {
        host.type(payment_window::编辑框1, "东方");
        host.pressKey(payment_window::编辑框1, kDownKey);
        EXPECT_EQ(post("/api/delivery", delivery("d4", "2024-05-07 10:00:00", "东方", "1"), key).status, 200);
        EXPECT_EQ(host.choices(payment_window::编辑框1)->rows, (Rows{"东方", "东方村", "东方饭店", "东方小学"}));
        EXPECT_EQ(host.choices(payment_window::编辑框1)->highlighted, 1);
        h.requestClose(WindowId::Payment);
    };
    host.click(m::按钮9);
    host.whileModal = nullptr;
    EXPECT_TRUE(host.messages.empty());
}

// Each refusal of a delivery is the counter's: the same message the main
// window shows for the same boxes, and nothing of the books written.
TEST_F(PhoneTest, ADeliveryRefusedGivesTheCountersMessageAndWritesNothing) {
    const std::string key = pairPhone("小王的手机", PhoneRole::Driver);
    put({{"东街.ini", "[总明细]\r\n总=1\r\n"}});
    struct Case {
        std::string customer, quantity, box;
    };
    for (const Case& c : std::vector<Case>{{"东街饭店", "", "quantity"},
                                           {"", "5", "customer"},
                                           {"+1+1", "5", "customer"},
                                           {"东街/饭店", "5", "customer"},
                                           {"𠮷", "5", "customer"},
                                           {"vip", "5", "customer"},
                                           {" 东街饭店", "5", "customer"},
                                           {"2024年5月8日", "5", "customer"},
                                           {"东街饭店", "=1+1", "quantity"}}) {
        SCOPED_TRACE(c.customer + " / " + c.quantity);
        host.messages.clear();
        deliver(c.customer, c.quantity);
        ASSERT_EQ(host.messages.size(), 1u);
        const std::string counter = host.messages[0].text;
        const Files before = books();
        const HttpReply r = post("/api/delivery", delivery("r1", "2024-05-07 09:30:00", c.customer, c.quantity), key);
        EXPECT_EQ(r.status, 422);
        EXPECT_EQ(withoutClock(r.body), JsonObject().text("error", counter).text("box", c.box).str());
        EXPECT_EQ(books(), before);
    }
    // The date a phone's stamp names is checked as the date boxes are: a
    // year-month and day naming a customer's ledger is refused.
    host.messages.clear();
    setDate("东", "街");
    deliver("东街饭店", "5");
    ASSERT_EQ(host.messages.size(), 1u);

    // The stamp's own bounds: the program's clock, seven days back, a minute ahead.
    const Files before = books();
    for (const auto& [stamp, message] : std::vector<std::pair<std::string, std::string>>{
             {"2024-05-07 17:03:12", "记录时间晚于电脑的时间，不能记账；请把手机的时间调准后再试。"},
             {"2024-04-30 17:02:10", "记录时间已超过七天，不能在手机上记账；请在柜台录入。"},
             {"2024-02-30 09:00:00", "记录时间不对，请写成 2027-01-03 14:55:27 这样。"},
             {"2024-05-07T09:00:00", "记录时间不对，请写成 2027-01-03 14:55:27 这样。"}}) {
        const HttpReply r = post("/api/delivery", delivery("s1", stamp, "东街饭店", "5"), key);
        EXPECT_EQ(withoutClock(r.body), JsonObject().text("error", message).text("box", "stamp").str()) << stamp;
    }
    for (const std::string& id : {std::string(), std::string("-1"), std::string(65, 'a'), std::string("a b")}) {
        const HttpReply r = post("/api/delivery", delivery(id, "2024-05-07 09:30:00", "东街饭店", "5"), key);
        EXPECT_EQ(r.status, 422) << id;
        EXPECT_NE(r.body.find("\"box\":\"id\""), std::string::npos) << id;
    }
    EXPECT_EQ(books(), before);
    // A stamp of a minute ahead and one of seven days back are booked, each on its own day.
    EXPECT_EQ(post("/api/delivery", delivery("s2", "2024-05-07 17:03:11", "东街饭店", "1"), key).status, 200);
    EXPECT_EQ(post("/api/delivery", delivery("s3", "2024-04-30 17:02:11", "东街饭店", "2"), key).status, 200);
    EXPECT_EQ(folder().at("2024年4月30日.ini"), gbk("[当日]\r\n总=2\r\n[明细]\r\n东街饭店=2\r\n"));
}

TEST_F(PhoneTest, ThePaymentsRefusalsAreThePaymentWindows) {
    const std::string key = pairPhone("小王的手机", PhoneRole::Driver);
    for (const auto& [body, box, message] : std::vector<std::array<std::string, 3>>{
             {payment("q1", "2024-05-07 17:00:00", "西街饭店", "50"), "customer",
              "客户“西街饭店”还没有送货、单价或收款记录；新客户只能先录入期初欠款。"},
             {payment("q2", "2024-05-07 17:00:00", "西街饭店", "0", "期初欠款"), "amount", ""},
             {payment("q3", "2024-05-07 17:00:00", "西街饭店", "10", "信用卡"), "method", ""},
             {payment("q4", "2024-05-07 17:00:00", "西街饭店", "10", "期初欠款", "=1"), "remark", ""}}) {
        const HttpReply r = post("/api/payment", body, key);
        EXPECT_EQ(r.status, 422) << body;
        EXPECT_NE(r.body.find("\"box\":\"" + box + "\""), std::string::npos) << r.body;
        if (!message.empty()) {
            EXPECT_NE(r.body.find(message), std::string::npos) << r.body;
        }
    }
    EXPECT_FALSE(fs::exists(dir / "账款/收款流水"));
    EXPECT_EQ(post("/api/payment", payment("q5", "2024-05-07 17:00:00", "西街饭店", "10", "期初欠款"), key).status, 200);
}

// A phone's request that comes while a counter's operation holds the
// folder's lock and the window events run (a box of its own waiting to be
// answered) waits its turn instead of waiting for the lock on the same
// thread, and is booked once the operation lets go.
TEST_F(PhoneTest, ARequestAmongTheEventsOfAnOperationHoldingTheLockIsAnsweredOnceItLetsGo) {
    const std::string key = pairPhone("小王的手机", PhoneRole::Driver);
    std::future<HttpReply> reply;
    {
        StagedFiles files = rt.stageFiles();
        files.holdLock();
        reply = std::async(std::launch::async, [&] {
            HttpConnection c(port);
            c.send(httpRequest("POST", "/api/delivery", delivery("m1", "2024-05-07 09:30:00", "东街饭店", "10"), key));
            return c.receive();
        });
        // The operation's own loop runs what came in.
        EXPECT_TRUE(host.waitHandedIn(std::chrono::seconds(10)));
        EXPECT_FALSE(folder().contains("东街饭店.ini")) << "booked while the lock was held";
    }
    const HttpReply r = whileServed([&] { return reply.get(); });
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(folder().at("东街饭店.ini"), gbk("[总明细]\r\n总=10\r\n[月明细]\r\n2024年5月=10\r\n[////////2024年5月////////]\r\n2024年5月7日=10\r\n"));
}

TEST_F(PhoneTest, TheSameIdSentAgainBooksOnceAndAnswersAsTheFirstTime) {
    const std::string key = pairPhone("小王的手机", PhoneRole::Driver);
    const std::string body = delivery("same-1", "2024-05-07 09:30:00", "东街饭店", "10");
    const HttpReply first = post("/api/delivery", body, key);
    const Files once = books();
    host.clock.second += 30;
    const HttpReply again = post("/api/delivery", body, key);
    EXPECT_EQ(withoutClock(again.body), withoutClock(first.body));
    EXPECT_EQ(again.body, withoutClock(first.body).substr(0, withoutClock(first.body).size() - 1) + clockFields());
    EXPECT_EQ(books(), once);
    // Kept in the data folder: a program started again knows it too, and a
    // payment under an id already booked books nothing either.
    rt.phones.reset();
    hub = &phoneHub(rt);
    ASSERT_FALSE(hub->start("127.0.0.1", 0));
    port = hub->port();
    EXPECT_EQ(withoutClock(post("/api/delivery", body, key).body), withoutClock(first.body));
    EXPECT_EQ(withoutClock(post("/api/payment", payment("same-1", "2024-05-07 17:00:00", "东街饭店", "5"), key).body),
              withoutClock(first.body));
    EXPECT_EQ(books(), once);
}

TEST_F(PhoneTest, EachRoleIsAnsweredWhatItMayAskAndRefusedTheRest) {
    const std::string waiting = pairPhone("等待的手机", std::nullopt);
    const std::string driver = pairPhone("小王的手机", PhoneRole::Driver);
    const std::string owner = pairPhone("老板的手机", PhoneRole::Owner);
    const std::string book = delivery("x1", "2024-05-07 09:30:00", "东街饭店", "10");
    const std::string pay = payment("x2", "2024-05-07 09:30:00", "东街饭店", "1");
    struct Case {
        std::string key, method, target, body;
        int status;
    };
    const std::string forged(64, 'a');
    for (const Case& c : std::vector<Case>{
             {"", "GET", "/api/me", "", 401},
             {forged, "GET", "/api/me", "", 401},
             {driver.substr(0, 63) + "G", "GET", "/api/me", "", 401},
             {waiting, "GET", "/api/me", "", 403},
             {waiting, "POST", "/api/delivery", book, 403},
             {driver, "GET", "/api/me", "", 200},
             {driver, "GET", "/api/customers?q=", "", 200},
             {driver, "GET", "/api/customer?name=%E4%B8%9C", "", 200},
             {driver, "POST", "/api/delivery", book, 200},
             {driver, "POST", "/api/payment", pay, 200},
             {driver, "GET", "/api/today", "", 200},
             {driver, "GET", "/api/totals", "", 403},
             {driver, "GET", "/api/receivables", "", 403},
             {driver, "GET", "/api/statement?customer=%E4%B8%9C", "", 403},
             {driver, "GET", "/api/nothing", "", 404},
             {driver, "POST", "/api/delivery", "{\"id\":", 400},
             {owner, "GET", "/api/me", "", 200},
             {owner, "GET", "/api/today", "", 200},
             {owner, "GET", "/api/totals", "", 200},
             {owner, "GET", "/api/receivables?date=2024%E5%B9%B45%E6%9C%887%E6%97%A5", "", 200},
             {owner, "GET", "/api/statement?customer=%E4%B8%9C%E8%A1%97%E9%A5%AD%E5%BA%97&month=2024%E5%B9%B45%E6%9C%88", "", 200},
             {owner, "POST", "/api/delivery", book, 403},
             {owner, "POST", "/api/payment", pay, 403},
         }) {
        const HttpReply r = ask(httpRequest(c.method, c.target, c.body, c.key));
        EXPECT_EQ(r.status, c.status) << c.method << " " << c.target << " " << r.body;
        if (c.status == 401 || c.status == 403) {
            EXPECT_EQ(r.body, "{}") << c.target;
        }
    }
    EXPECT_EQ(withoutClock(get("/api/me", driver).body), "{\"name\":\"小王的手机\",\"role\":\"送货员\"}");
    EXPECT_EQ(withoutClock(get("/api/totals", owner).body),
              "{\"day\":{\"date\":\"2024年5月7日\",\"quantity\":\"10\",\"amount\":\"0.00\"},"
              "\"month\":{\"month\":\"2024年5月\",\"quantity\":\"10\",\"amount\":\"0.00\"}}");
    // A driver sees only its own phone's deliveries of the day, the owner every one.
    deliver("东街饭店", "3");
    EXPECT_EQ(withoutClock(get("/api/today", driver).body),
              "{\"date\":\"2024年5月7日\",\"deliveries\":[{\"time\":\"09:30:00\",\"customer\":\"东街饭店\","
              "\"quantity\":\"10\",\"device\":\"小王的手机\"}]}");
    EXPECT_EQ(withoutClock(get("/api/today", owner).body),
              "{\"date\":\"2024年5月7日\",\"deliveries\":[{\"time\":\"17:02:11\",\"customer\":\"东街饭店\","
              "\"quantity\":\"3\",\"device\":\"\"},{\"time\":\"09:30:00\",\"customer\":\"东街饭店\","
              "\"quantity\":\"10\",\"device\":\"小王的手机\"}],\"total\":\"13\"}");

    // Revoked at the counter: refused at its very next request.
    for (const PairedPhone& p : hub->service().phones()) {
        if (p.keyHash == sha256Hex(driver)) hub->service().setRole(p.keyHash, PhoneRole::Revoked);
    }
    EXPECT_EQ(get("/api/me", driver).status, 401);
    EXPECT_EQ(post("/api/delivery", delivery("x3", "2024-05-07 09:30:00", "东街饭店", "1"), driver).status, 401);
    EXPECT_EQ(get("/api/me", owner).status, 200);
}

TEST_F(PhoneTest, APairingTokenServesOnceForFiveMinutesAndWrongOnesAreLimited) {
    auto pair = [&](const std::string& token, const std::string& peerName = "手机") {
        return post("/api/pair", JsonObject().text("token", token).text("name", peerName).str()).status;
    };
    std::string token = hub->service().newPairingToken();
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(pair(token), 200);
    EXPECT_EQ(pair(token), 401) << "used";
    token = hub->service().newPairingToken();
    const std::string before = token;
    token = hub->service().newPairingToken();
    EXPECT_NE(token, before);
    EXPECT_EQ(pair(before), 401) << "a new one voids the one before";
    host.clock.minute += 5;
    EXPECT_EQ(pair(token), 401) << "expired";

    // The name is kept as given, or refused as a box would be.
    token = hub->service().newPairingToken();
    const HttpReply bad = post("/api/pair", JsonObject().text("token", token).text("name", "=HYPERLINK(1)").str());
    EXPECT_EQ(bad.status, 422);
    EXPECT_NE(bad.body.find("\"box\":\"name\""), std::string::npos);

    host.clock.minute += 1;  // the wrong tokens above are a minute old
    for (int i = 0; i < kWrongTokensAllowed; ++i) EXPECT_EQ(pair(std::string(32, 'f')), 401);
    EXPECT_EQ(pair(std::string(32, 'f')), 401) << "one past the allowance pauses the address";
    EXPECT_EQ(pair(token), 429) << "even the right token waits";
    host.clock.minute += 5;
    token = hub->service().newPairingToken();
    EXPECT_EQ(pair(token), 200);
    // Paired, not approved: in the list as the phone gave its name, waiting.
    const std::vector<PairedPhone> phones = hub->service().phones();
    ASSERT_EQ(phones.size(), 2u);
    EXPECT_EQ(phones[1].name, gbk("手机"));
    EXPECT_EQ(phones[1].role, PhoneRole::Waiting);
    EXPECT_EQ(phones[1].keyHash.size(), 64u);
}

}  // namespace
}  // namespace songhuo
