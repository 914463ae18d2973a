// The whole program through its real windows: started by programEntry on a
// data folder of the test's, worked only as the operator works it (typing,
// Enter, Tab, clicks, every message box answered with its OK button), ended
// by closing the main window; then the folder's files, byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <QListWidget>
#include <QTimer>

#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "operator.h"
#include "program/handlers.h"
#include "qt_window.h"
#include "support/failing_disk.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
using Files = std::map<std::string, std::string>;

// The program's own host, with two of the operator's turns: one in the
// modal login, one once the main window is set up and the message loop
// runs. Ending the program runs the exit callback and throws ProgramEnded
// back to the test, where the process would end: programEntry ends it from
// outside any event handler, once the message loop has returned.
class ProgramHost : public TestQtHost {
public:
    std::function<void()> atLogin, atWork;
    int exitCallbacksRun = 0;

    void registerExitCallback(std::function<void()> callback) override { exitCallback_ = std::move(callback); }
    void loadFirstWindow(const WindowForm& form) override {
        QTimer::singleShot(0, [this] {
            atLogin();
            if (window(WindowId::Login)) {
                ADD_FAILURE() << "the login did not open the main window";
                destroyWindow(WindowId::Login);  // so that the program goes on to its end
            }
        });
        TestQtHost::loadFirstWindow(form);
    }
    void runMessageLoop() override {
        QTimer::singleShot(0, [this] {
            atWork();
            // Should the work have stopped half-way, the program still ends.
            if (FormWindow* main = window(WindowId::Main); main && main->isVisible()) main->close();
        });
        TestQtHost::runMessageLoop();
    }
    [[noreturn]] void endProgram(int exitCode) override {
        if (exitCallbacksRun++ == 0 && exitCallback_) exitCallback_();
        throw ProgramEnded{exitCode};
    }

private:
    std::function<void()> exitCallback_;
};

// The administrator password of the data folder's vip.ini (stored hashed).
const QString kPassword = "8888";

// A data folder as the program finds it: vip.ini with the administrator
// password and member 1002.
class DataFolder : public TempDir {
public:
    DataFolder() { fs::copy_file(fixture("end-to-end/vip.ini"), *this / "vip.ini"); }
};

std::string fixtureBytes(const std::string& file) { return readBytes(fixture(file)); }
std::string gbk(const std::string& utf8) { return encodeGbk(utf8).value(); }

struct Ending {
    int exitCode = -1;
    std::vector<SeenMessage> messages;
};

// Runs the program from its start to its end on the folder: the operator
// logs in with each password in turn, works the main window and closes it.
Ending runProgram(const fs::path& folder, const std::vector<QString>& passwords,
                  const std::function<void(Operator&)>& work, Disk& disk = systemDisk()) {
    ProgramHost host;
    host.folder = folder;
    Runtime rt{host, disk};
    MessageAnswerer answerer(host);
    host.atLogin = [&] {
        Operator op(host, WindowId::Login);
        for (const QString& password : passwords) {
            op.click("编辑框1");
            op.retype(password);
            op.click("按钮1");
        }
    };
    host.atWork = [&] {
        FormWindow* main = host.window(WindowId::Main);
        ASSERT_TRUE(main && main->isVisible());
        // The day's backup first, so that the disk sees the operator's saves alone.
        host.finishBackgroundWork();
        Operator op(host, WindowId::Main);
        work(op);
        main->close();
    };
    Ending run;
    try {
        programEntry(rt);
        ADD_FAILURE() << "programEntry returned";
    } catch (const ProgramEnded& ended) {
        run.exitCode = ended.exitCode;
    }
    EXPECT_EQ(host.exitCallbacksRun, 1);
    EXPECT_TRUE(rt.globals.vipIniPath.empty() && rt.globals.storedPassword.empty()) << "globals released";
    run.messages = answerer.seen;
    return run;
}

// The date every delivery file is keyed by, typed over what start-up put
// into the date boxes: the year-month box, then Tab to the day box.
void typeTheDate(Operator& op, const QString& yearMonth, const QString& day) {
    op.click("编辑框15");
    op.retype(yearMonth);
    op.tab();
    EXPECT_EQ(op.focusedName(), "编辑框16");
    op.retype(day);
}

// A file of the data folder as the details box shows it: the whole text,
// or nothing where there is no such file.
std::string wholeText(const fs::path& file) { return fs::exists(file) ? readBytes(file) : std::string(); }

// The typical event: the customer and Enter show the day's record on the
// way to the quantity box; the quantity and Enter record the delivery and
// leave the focus in the emptied customer box, ready for the next one.
void deliverByKeyboard(Operator& op, const fs::path& folder, const QString& customer, const QString& quantity) {
    SCOPED_TRACE((customer + " " + quantity).toStdString());
    EXPECT_EQ(op.focusedName(), "编辑框1");
    op.type(customer);
    op.enter();
    EXPECT_EQ(op.focusedName(), "编辑框13");
    const fs::path dayFile = folder / (op.shown("编辑框15") + op.shown("编辑框16") + ".ini");
    EXPECT_EQ(gbk(op.shown("编辑框5")), wholeText(dayFile)) << "the day's record";
    // The box still holds the last delivery's quantity, selected: what is
    // typed replaces it.
    op.type(quantity);
    op.enter();
    EXPECT_EQ(op.focusedName(), "编辑框1");
    EXPECT_EQ(op.shown("编辑框1"), "");
    EXPECT_EQ(op.shown("编辑框2"), customer.toStdString());
    const fs::path ledger = folder / (customer.toStdString() + ".ini");
    EXPECT_EQ(gbk(op.shown("编辑框5")), wholeText(ledger)) << "the ledger's whole text";
    EXPECT_EQ(op.shown("编辑框13"), quantity.toStdString());
}

// A delivery log with the clock time of each line replaced by "<time>".
std::string anyClockTime(const std::string& log) {
    static const std::regex time(",\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2},");
    return std::regex_replace(log, time, ",<time>,");
}

TEST(EndToEndTest, TwoDeliveriesByKeyboardGiveTheWorkedExampleFiles) {
    const struct {
        const char* what;
        std::vector<std::pair<QString, QString>> deliveries;
        const char* expected;  // fixture folder
    } cases[] = {
        {"one customer twice", {{"东街饭店", "10"}, {"东街饭店", "05"}}, "ini/delivery-example/after"},
        {"two customers", {{"东街饭店", "10"}, {"西湖酒家", "05"}}, "end-to-end/two-customers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolder folder;
        const Ending run = runProgram(folder.path(), {kPassword}, [&](Operator& op) {
            EXPECT_EQ(op.focusedName(), "编辑框1") << "where start-up leaves the focus";
            typeTheDate(op, "2024年5月", "7日");
            op.click("编辑框1");
            for (const auto& [customer, quantity] : c.deliveries) {
                deliverByKeyboard(op, folder.path(), customer, quantity);
            }
        });
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.messages, std::vector<SeenMessage>{});
        Files expected = snapshot(fixture(c.expected));
        expected["vip.ini"] = fixtureBytes("end-to-end/vip.ini");
        const std::string log = "送货流水/2024年5月.csv";
        if (!expected.count(log)) expected[log] = fixtureBytes("delivery-log/worked-example.csv");
        Files found = snapshot(folder.path());
        // The log's lines carry the clock's time: any time, of that form.
        for (Files* files : {&expected, &found}) {
            if (files->count(log)) (*files)[log] = anyClockTime((*files)[log]);
        }
        EXPECT_EQ(found, expected);
    }
}

// Registration by keyboard alone, then a redemption by clicks: the
// member's section behind those vip.ini held, and the points log with the
// clock label's caption as it read when the redemption ran.
TEST(EndToEndTest, AMemberRegisteredByKeyboardThenARedemptionByClicksGiveTheWorkedExampleFiles) {
    DataFolder folder;
    const std::string vipBefore = readBytes(folder / "vip.ini");
    QString captionAtClick;
    const Ending run = runProgram(folder.path(), {kPassword}, [&](Operator& op) {
        op.click("编辑框9");
        for (const char* typed : {"1001", "张三", "", "100", "老客户"}) {
            op.type(typed);
            op.enter();
        }
        EXPECT_EQ(op.shown("编辑框14"), "老客户") << "no line break from the Enter that registered";
        EXPECT_EQ(op.focusedName(), "编辑框14");
        EXPECT_EQ(readBytes(folder / "vip.ini"),
                  vipBefore + fixtureBytes("membership/worked-example/registered/vip.ini"));
        EXPECT_EQ(readBytes(folder / "1001.txt"), fixtureBytes("membership/worked-example/registered/1001.txt"));

        // The operator lets the clock show the time before redeeming.
        EXPECT_TRUE(QTest::qWaitFor([&] { return op.shown("标签17") != "当前时间："; }, 10000));
        const std::pair<const char*, QString> typing[] = {
            {"编辑框1", "1001"}, {"编辑框6", "100"}, {"编辑框7", "30"}, {"编辑框8", "毛巾"}};
        for (const auto& [box, text] : typing) {
            op.click(box);
            op.type(text);
        }
        captionAtClick = QString::fromStdString(op.shown("标签17"));
        op.click("按钮2");
    });
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.messages, (std::vector<SeenMessage>{{"添加会员成功！", "成功", QMessageBox::NoIcon, {}},
                                                      {"恭喜你兑换成功", "恭喜", QMessageBox::NoIcon, {}}}));
    // The caption the line carries is the one the label showed between the
    // click and the answer: the one read when the answer came, or, should a
    // tick have fallen in between, the one read at the click.
    const auto logWith = [](const QString& caption) {
        return fixtureBytes("membership/worked-example/registered/1001.txt") +
               gbk(("-30 物品：毛巾" + caption).toStdString()) + "\r\n";
    };
    const QString captionAtAnswer = run.messages[1].clock;
    EXPECT_TRUE(captionAtAnswer.startsWith("当前时间：2"));
    const std::string log = readBytes(folder / "1001.txt");
    EXPECT_TRUE(log == logWith(captionAtAnswer) || log == logWith(captionAtClick)) << log;
    EXPECT_EQ(snapshot(folder.path()),
              (Files{{"vip.ini", vipBefore + fixtureBytes("membership/worked-example/redeemed/vip.ini")},
                     {"1001.txt", log}}));
}

// Every refusal the operator can meet on the way, each in its box, and not
// one file changed by any of them.
TEST(EndToEndTest, RefusedInputIsToldInMessageBoxesAndChangesNoFile) {
    DataFolder folder;
    const Files before = snapshot(folder.path());
    FailingDisk disk;
    const auto chainToTheRemarks = [](Operator& op) {
        for (int box = 0; box < 4; ++box) op.enter();
        EXPECT_EQ(op.focusedName(), "编辑框14");
    };
    const Ending run = runProgram(
        folder.path(), {"8889", kPassword},
        [&](Operator& op) {
            // A customer, but no quantity.
            op.type("东街饭店");
            op.enter();
            op.enter();
            EXPECT_EQ(op.focusedName(), "编辑框1");
            EXPECT_EQ(op.shown("编辑框1"), "");
            // A quantity, but no customer: Enter in the empty customer box
            // still leads to the quantity box.
            op.enter();
            EXPECT_EQ(op.focusedName(), "编辑框13");
            op.type("10");
            op.enter();
            // A customer name that cannot name a file.
            op.type("东/街");
            op.enter();
            op.enter();
            EXPECT_EQ(op.focusedName(), "编辑框1");
            EXPECT_EQ(op.shown("编辑框1"), "东/街") << "kept for the operator to correct";

            // No card; then a card but no name; then a card already taken.
            op.click("编辑框9");
            chainToTheRemarks(op);
            op.enter();
            op.click("编辑框9");
            op.type("1003");
            chainToTheRemarks(op);
            op.enter();
            op.click("编辑框9");
            op.retype("1002");
            op.enter();
            op.type("王五");
            op.enter();
            op.enter();
            op.type("10");
            op.enter();
            op.enter();

            // Member 1002 holds 50 points; the item costs 51.
            const std::pair<const char*, QString> typing[] = {
                {"编辑框1", "1002"}, {"编辑框6", "50"}, {"编辑框7", "51"}, {"编辑框8", "毛巾"}};
            for (const auto& [box, text] : typing) {
                op.click(box);
                op.retype(text);
            }
            op.click("按钮2");

            // A free card whose save fails: the disk refuses the first write.
            op.click("编辑框9");
            op.retype("1003");
            chainToTheRemarks(op);
            disk.failAt = disk.calls + 1;
            op.enter();
        },
        disk);
    EXPECT_EQ(run.exitCode, 0);
    const SeenMessage wrongPassword{"密码错误", "提示", QMessageBox::Warning, {}};
    const QString saveFailed =
        QString::fromStdString(decodeGbk(saveFailureMessage({folder / "1003.txt", "磁盘空间不足"_gbk})));
    EXPECT_EQ(run.messages, (std::vector<SeenMessage>{
                                wrongPassword,
                                error("貌似你什么也没填写哦~"),
                                error("客户都没填，怎么加数量！"),
                                error("客户名称不能含有“/”或“\\”。"),
                                error("请输入卡号，没有卡号不能办理会员哦~"),
                                error("请输入姓名，姓名是用来确认卡的主人身份的~"),
                                error("请核对会员卡号，发现重复！"),
                                error("您的积分还不够哦~"),
                                error(saveFailed),
                            }));
    EXPECT_EQ(snapshot(folder.path()), before);
}

// The list under the customer box, worked through the real windows: it is
// made at start-up from the folder, offers a ledger by its pinyin initials,
// takes it with Down and Enter, and the delivery lands in the ledger byte for
// byte as when the name is typed whole. The hint tells a new name; a card
// brings its stored balance into an empty current-points box.
TEST(EndToEndTest, TheCustomerBoxOffersLedgersAndCardsAndRecordsAsTypingTheNameDoes) {
    DataFolder folder;
    const Ending run = runProgram(folder.path(), {kPassword}, [&](Operator& op) {
        const QWidget* main = op.focused()->window();
        const auto list = [&] { return widgetOf<QListWidget>(main, "编辑框1列表"); };
        const auto listShown = [&] { return list() && list()->isVisible(); };
        const auto firstRow = [&] { return listShown() && list()->count() > 0 ? list()->item(0)->text() : QString(); };
        typeTheDate(op, "2024年5月", "7日");
        op.click("编辑框1");

        // No ledger yet: the name is new, and nothing is offered.
        op.type("东街饭店");
        EXPECT_EQ(op.shown("标签20"), "新客户");
        EXPECT_FALSE(listShown());
        op.enter();
        op.type("10");
        op.enter();
        EXPECT_EQ(op.shown("标签20"), "") << "the box is empty again";

        // The new ledger joins the list; "djfd" offers it first, and Esc
        // leaves the text as typed.
        op.type("djfd");
        ASSERT_TRUE(listShown());
        EXPECT_EQ(firstRow(), "东街饭店");
        QWidget* box = widgetOf(main, "编辑框1");
        EXPECT_EQ(list()->geometry().topLeft(), box->geometry().bottomLeft() + QPoint(0, 1)) << "right under the box";
        EXPECT_EQ(op.shown("标签20"), "新客户");
        op.press(Qt::Key_Escape);
        EXPECT_FALSE(listShown());
        EXPECT_EQ(op.shown("编辑框1"), "djfd");
        EXPECT_EQ(op.focusedName(), "编辑框1");

        // A name one character off is new; the ledger's own name is not.
        op.retype("东街饭馆");
        EXPECT_EQ(op.shown("标签20"), "新客户");
        op.retype("东街饭店");
        EXPECT_EQ(op.shown("标签20"), "");

        // Down and Enter take the name and go on to the quantity at once.
        op.retype("djfd");
        op.press(Qt::Key_Down);
        op.enter();
        EXPECT_EQ(op.shown("编辑框1"), "东街饭店");
        EXPECT_FALSE(listShown());
        EXPECT_EQ(op.focusedName(), "编辑框13");
        op.type("05");
        op.enter();
        EXPECT_EQ(op.focusedName(), "编辑框1");

        // A click on a row works like Enter on it.
        op.type("dj");
        ASSERT_TRUE(listShown());
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(list()->item(0)).center());
        EXPECT_EQ(op.shown("编辑框1"), "东街饭店");
        EXPECT_EQ(op.focusedName(), "编辑框13");

        // Member 1002 holds 50 points: Enter on the card, or the query
        // button, fills the empty current-points box, never a typed figure.
        op.click("编辑框1");
        op.retype("1002");
        EXPECT_EQ(firstRow(), "1002  李四");
        op.enter();
        EXPECT_EQ(op.shown("编辑框6"), "50");
        op.click("编辑框6");
        op.retype("30");
        op.click("编辑框1");
        op.enter();
        EXPECT_EQ(op.shown("编辑框6"), "30");
        op.click("编辑框6");
        op.retype("");
        op.click("按钮5");
        EXPECT_EQ(op.shown("编辑框6"), "50");
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.messages, std::vector<SeenMessage>{});
    Files expected = snapshot(fixture("ini/delivery-example/after"));
    expected["vip.ini"] = fixtureBytes("end-to-end/vip.ini");
    const std::string log = "送货流水/2024年5月.csv";
    expected[log] = anyClockTime(fixtureBytes("delivery-log/worked-example.csv"));
    Files found = snapshot(folder.path());
    if (found.count(log)) found[log] = anyClockTime(found[log]);
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace songhuo
