// The input modes as the operator meets them in the real EDIT controls:
// integer boxes, the password box, the card box's length, read-only boxes,
// and the keys an edit control would beep at or put in the text.
#include <gtest/gtest.h>

#include "forms/controls.h"
#include "forms/runtime.h"
#include "program/forms.h"
#include "win32_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace m = main_window;

class InputTest : public ::testing::Test {
protected:
    InputTest() { host.show(MainWindow); }

    void putOnClipboard(const std::wstring& text) {
        ASSERT_TRUE(OpenClipboard(host.window(WindowId::Main)->handle()));
        EmptyClipboard();
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
        GlobalUnlock(memory);
        SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
    }

    TestWin32Host host;
    Runtime rt{host};
    MessageAnswerer answerer;
    Operator op{host, WindowId::Main};
};

// Typed key by key into the redemption box's points box (编辑框6), which
// has no handler of its own: what stays is what the integer rule admits.
TEST_F(InputTest, IntegerBoxesTakeOnlyIntegerTextTypedOrPasted) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"12a3", "123"},
        {"-5", "-5"},
        {"5-", "5"},
        {"--1", "-1"},
        {"+1", "1"},
        {" 7", "7"},
        {"2147483647", "2147483647"},
        {"2147483648", "214748364"},
        {"-2147483648", "-2147483648"},
        {"-2147483649", "-214748364"},
        {"００７", ""},
        {"0012", "0012"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        op.click("编辑框6");
        op.retype(c.typed);
        EXPECT_EQ(op.shown("编辑框6"), c.shown);
    }
    // Pasted: the whole of it or nothing.
    const struct {
        const wchar_t* pasted;
        const char* shown;
    } pastes[] = {{L"-77", "-77"}, {L"12x", ""}, {L"99999999999", ""}, {L"42\r\nmore", "42"}};
    for (const auto& p : pastes) {
        SCOPED_TRACE(narrow(p.pasted));
        op.click("编辑框6");
        op.retype("");
        putOnClipboard(p.pasted);
        op.press('V', 2);
        EXPECT_EQ(op.shown("编辑框6"), p.shown);
    }
    // Deleting the minus sign of the smallest number would leave one too big.
    rt.setText(m::编辑框6, "-2147483648"_gbk);
    op.click("编辑框6");
    SendMessageW(op.control("编辑框6"), EM_SETSEL, 1, 1);
    op.press(VK_BACK);
    EXPECT_EQ(op.shown("编辑框6"), "-2147483648");
    SendMessageW(op.control("编辑框6"), EM_SETSEL, 0, 0);
    op.press(VK_DELETE);
    EXPECT_EQ(op.shown("编辑框6"), "-2147483648");
    // Operations may still set any text.
    rt.setText(m::编辑框6, "abc"_gbk);
    EXPECT_EQ(op.shown("编辑框6"), "abc");
}

TEST_F(InputTest, ThePasswordBoxShowsAStarForEveryCharacter) {
    host.show(LoginWindow);
    Operator login(host, WindowId::Login);
    login.type("ab12");
    EXPECT_EQ(login.shown("编辑框1"), "ab12");
    HWND box = login.control("编辑框1");
    EXPECT_EQ(SendMessageW(box, EM_GETPASSWORDCHAR, 0, 0), L'*');
    EXPECT_TRUE(GetWindowLongPtrW(box, GWL_STYLE) & ES_PASSWORD);
}

TEST_F(InputTest, TheCardBoxTakesSevenCharactersAChineseOneCountingAsOne) {
    op.click("编辑框9");
    op.type("123456789");
    EXPECT_EQ(op.shown("编辑框9"), "1234567");
    op.retype("卡12345678");
    EXPECT_EQ(op.shown("编辑框9"), "卡123456");
    // Set by an operation, it holds no more either.
    host.setText(m::编辑框9, "ABCDEFGHIJ");
    EXPECT_EQ(op.shown("编辑框9"), "ABCDEFG");
}

TEST_F(InputTest, ReadOnlyBoxesRefuseTypingButShowWhatOperationsSet) {
    for (const char* box : {"编辑框2", "编辑框5"}) {
        SCOPED_TRACE(box);
        op.click(box);
        op.type("12甲");
        EXPECT_EQ(op.shown(box), "");
    }
    host.setText(m::编辑框5, "第一行\r\n第二行\n第三行");
    EXPECT_EQ(op.shown("编辑框5"), "第一行\r\n第二行\r\n第三行");
}

// Enter, Tab and Escape never land in a box as characters, of one line or
// of several, nor do they beep: the keys act, the text stays.
TEST_F(InputTest, EnterTabAndEscapePutNothingInTheText) {
    for (const char* box : {"编辑框6", "编辑框17", "编辑框8"}) {
        SCOPED_TRACE(box);
        op.click(box);
        op.type("12");
        op.enter();
        op.press(VK_RETURN, 0, true);
        op.press(VK_ESCAPE);
        EXPECT_EQ(op.shown(box), "12");
        EXPECT_EQ(op.focusedName(), box);
    }
    EXPECT_TRUE(answerer.seen.empty());
}

TEST_F(InputTest, CaptionsAreShownAsTextNeverAsPrefixesOrMarkup) {
    host.setText(m::标签20, "A&B <b>C</b>");
    EXPECT_EQ(op.shown("标签20"), "A&B <b>C</b>");
    EXPECT_TRUE(GetWindowLongPtrW(op.control("标签20"), GWL_STYLE) & SS_NOPREFIX);
}

}  // namespace
}  // namespace songhuo
