// The Enter chains, on the in-memory host: keys go to the handlers the form
// binds, as the real windows send them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "support/main_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
using namespace main_window;

// The shift values are bits, combined with |: Shift and Ctrl together give 3. The others are key
// codes.
constexpr int kEnter = 13, kTab = 9, kDigit5 = '5', kShift = 1, kCtrl = 2;

class KeyboardTest : public MainWindowTest {};

TEST_F(KeyboardTest, EnterLeadsThroughTheMemberBoxesWhateverTheyHold) {
    // Each step sets its own starting focus, so one broken link fails alone instead of upsetting
    // the links after it. Nothing is typed first, so the boxes stay as the fixture leaves them.
    const std::pair<ControlId, ControlId> chain[] = {
        {编辑框9, 编辑框10}, {编辑框10, 编辑框11}, {编辑框11, 编辑框12}, {编辑框12, 编辑框14}};
    for (const auto& [from, to] : chain) {
        rt.setFocus(from);
        host.pressKey(from, kEnter);
        EXPECT_EQ(host.focus(), to) << from.name;
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(KeyboardTest, ShiftOrCtrlWithEnterActsAsEnter) {
    for (int shift : {kShift, kCtrl, kShift | kCtrl}) {
        // Put back before each press: otherwise the focus would still be on the next box from the
        // previous round, and the check would pass even if the key did nothing.
        rt.setFocus(编辑框9);
        host.pressKey(编辑框9, kEnter, shift);
        EXPECT_EQ(host.focus(), 编辑框10);
    }
}

TEST_F(KeyboardTest, OtherKeysRunNothing) {
    const auto before = snapshot(dir.path());
    for (ControlId box : {编辑框9, 编辑框10, 编辑框11, 编辑框12, 编辑框14, 编辑框1, 编辑框13}) {
        // 10 is the line feed, which must not be mistaken for Enter's 13.
        for (int key : {kTab, kDigit5, 10}) {
            rt.setFocus(box);
            host.pressKey(box, key);
            EXPECT_EQ(host.focus(), box) << box.name << ' ' << key;
        }
    }
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(snapshot(dir.path()), before);
}

// The date boxes are filled but the customer box is not, so this covers an empty customer only,
// not an empty date.
TEST_F(KeyboardTest, EnterInTheCustomerBoxMovesToTheQuantityBoxEvenWhenEmpty) {
    host.type(编辑框15, "2024年5月");
    host.type(编辑框16, "7日");
    rt.setFocus(编辑框1);
    host.pressKey(编辑框1, kEnter);
    EXPECT_EQ(host.focus(), 编辑框13);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(KeyboardTest, EnterInTheCustomerBoxShowsTheDayFileOfTheDateBoxesThenMovesToTheQuantityBox) {
    host.type(编辑框15, "2024年5月");
    host.type(编辑框16, "7日");
    host.type(编辑框1, "东街饭店");
    host.type(编辑框13, "10");
    host.click(按钮4);  // the day file now exists; the details box shows the ledger
    // A customer with no delivery in that file: what appears must follow from the date boxes, not
    // from the name typed.
    host.type(编辑框1, "西湖酒家");
    host.pressKey(编辑框1, kEnter);
    // The box holds UTF-8 and the file GBK, so the text is encoded first and then compared with
    // the file's bytes.
    EXPECT_EQ(encodeGbk(shown(编辑框5)), readBytes(dir / u8"2024年5月7日.ini"));
    EXPECT_EQ(host.focus(), 编辑框13);
    EXPECT_EQ(shown(编辑框1), "西湖酒家") << "the customer stays for the delivery";

    // The details box still shows the file of the 7th here, so the empty text expected below
    // proves that it was cleared rather than left alone.
    host.type(编辑框16, "8日");  // a day without deliveries
    rt.setFocus(编辑框1);
    host.pressKey(编辑框1, kEnter);
    EXPECT_EQ(shown(编辑框5), "");
    EXPECT_EQ(host.focus(), 编辑框13);
    EXPECT_TRUE(host.messages.empty());
}

// One MainWindow on its own data folder, for running the same acts two ways.
struct World {
    // Sets up the folder, the window and the registry path before typing, so that both copies in a
    // comparison start from the same state.
    World() {
        host.folder = dir.path();
        host.show(MainWindow);
        rt.globals.vipIniPath = dir / "vip.ini";
        host.type(编辑框15, "2024年5月");
        host.type(编辑框16, "7日");
    }
    // What the operator can see of it afterwards, and what it left on disk.
    std::map<std::string, std::string> boxes() const {
        // Gathers edit boxes only; a difference in a label would not show in the comparison.
        std::map<std::string, std::string> texts;
        for (const ControlForm& c : MainWindow.controls) {
            if (c.kind == ControlKind::Edit) texts[std::string(c.name)] = host.text({WindowId::Main, c.name});
        }
        return texts;
    }

    // The order of these members matters: rt is built from host, so host must come first, and dir,
    // declared before both, is removed only after they are gone.
    TempDir dir;
    MemoryHost host;
    Runtime rt{host};
};

using Fill = std::function<void(MemoryHost&)>;

// The act at the end of a chain, Enter in its last box, against the click
// on the button that runs the same operation: the same files, the same
// boxes, the same focus, the same messages, case by case.
void expectEnterActsAsTheClick(ControlId box, ControlId button, const std::pair<const char*, Fill>& c) {
    SCOPED_TRACE(c.first);
    // Two separate folders and hosts, so that what one run writes cannot change the outcome of the
    // other.
    World byKey, byClick;
    // The fill may itself click buttons to prepare earlier records; it runs identically in both
    // worlds.
    c.second(byKey.host);
    c.second(byClick.host);
    // Both start from the same box, because the final focus is compared too and a click alone
    // might not have begun there.
    byKey.rt.setFocus(box);
    byClick.rt.setFocus(box);
    // Drops messages raised while filling, so that the comparison below sees just those of the act
    // itself.
    byKey.host.messages.clear();
    byClick.host.messages.clear();

    byKey.host.pressKey(box, kEnter);
    byClick.host.click(button);
    EXPECT_EQ(snapshot(byKey.dir.path()), snapshot(byClick.dir.path()));
    EXPECT_EQ(byKey.boxes(), byClick.boxes());
    EXPECT_EQ(byKey.host.focus(), byClick.host.focus());
    EXPECT_EQ(byKey.host.messages, byClick.host.messages);
    // Two worlds in which nothing happened would also be equal. Requiring a message or a file
    // rules that out, and either is enough, since a refused entry may leave no file.
    EXPECT_FALSE(byKey.host.messages.empty() && snapshot(byKey.dir.path()).empty()) << "the operation ran";
}

void fillDelivery(MemoryHost& h, const char* customer, const char* quantity) {
    h.type(编辑框1, customer);
    h.type(编辑框13, quantity);
}

TEST(KeyboardChainEnd, EnterInTheQuantityBoxRecordsAsTheAddQuantityButtonDoes) {
    const std::pair<const char*, Fill> cases[] = {
        {"first delivery", [](MemoryHost& h) { fillDelivery(h, "东街饭店", "10"); }},
        {"second delivery, 05",
         [](MemoryHost& h) {
             // The first delivery is saved by a click inside the fill, and both boxes are then
             // typed again, so the act compared is the second one, with its leading zero.
             fillDelivery(h, "东街饭店", "10");
             h.click(按钮4);
             fillDelivery(h, "东街饭店", "05");
         }},
        {"empty quantity", [](MemoryHost& h) { fillDelivery(h, "东街饭店", ""); }},
        {"empty customer", [](MemoryHost& h) { fillDelivery(h, "", "10"); }},
        {"customer that cannot name a file", [](MemoryHost& h) { fillDelivery(h, "东/街", "10"); }},
    };
    for (const auto& c : cases) expectEnterActsAsTheClick(编辑框13, 按钮4, c);
}

// Only types, saving nothing; the phone-free entry and the remark with a line break are the same
// in each case, while card, name and points vary.
void fillMember(MemoryHost& h, const char* card, const char* name, const char* points) {
    h.type(编辑框9, card);
    h.type(编辑框10, name);
    h.type(编辑框11, "");
    h.type(编辑框12, points);
    h.type(编辑框14, "备注\r\n第二行");
}

TEST(KeyboardChainEnd, EnterInTheRemarksBoxRegistersAsTheAddMemberButtonDoes) {
    const std::pair<const char*, Fill> cases[] = {
        {"registration", [](MemoryHost& h) { fillMember(h, "1001", "张三", "100"); }},
        {"empty card", [](MemoryHost& h) { fillMember(h, "", "张三", "100"); }},
        {"empty name", [](MemoryHost& h) { fillMember(h, "1001", "", "100"); }},
        {"duplicate card",
         [](MemoryHost& h) {
             // The card is registered once here and the boxes are not typed again, so the compared
             // act works on whatever that click left in them.
             fillMember(h, "1001", "张三", "100");
             h.click(按钮3);
         }},
    };
    for (const auto& c : cases) expectEnterActsAsTheClick(编辑框14, 按钮3, c);
}

}  // namespace
}  // namespace songhuo
