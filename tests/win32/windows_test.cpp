// The windows as built on Win32, checked control by control against their
// forms: kind, place (scaled to the window's DPI), caption, styles, font and
// colours, the Tab chain, and the glyphs of every caption.
#include <gtest/gtest.h>

#include <set>

#include <windows.h>
#include <commctrl.h>

#include "accounts/entry_forms.h"
#include "forms/controls.h"
#include "forms/form_layout.h"
#include "forms/runtime.h"
#include "month_end/month_statements_window.h"
#include "program/forms.h"
#include "win32/dpi.h"
#include "win32/fonts.h"
#include "win32_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace m = main_window;

// Each test opens real windows through the host and compares them with the form data they were
// built from, so the expected values come from the forms and not from numbers written here. A form
// goes in through `host.show`, and the controls are then found by name in the window that comes
// back. The shared comparison asks the live windows for class, place, styles, font and colours,
// while the focus tests send keys through an Operator and read which control has the focus. The
// remaining tests look at stacking, glyphs and icons. The host and runtime are made afresh for
// each test.
class WindowsTest : public ::testing::Test {
protected:
    TestWin32Host host;
    // Built from host, so it must stay declared after it: members are constructed in this order
    // and destroyed in reverse.
    Runtime rt{host};
};

// GetWindowRect answers in screen coordinates. Mapping from the null window turns them into the
// client coordinates of the window, taking the RECT's two corners as two points.
RECT inClient(HWND window, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Squares share the Static class with labels, and the default covers both push buttons and group
// boxes, which Windows tells apart by style alone. A timer would also land there, but the caller
// skips timers first.
std::wstring expectedClass(ControlKind kind) {
    switch (kind) {
        case ControlKind::Edit: return L"Edit";
        case ControlKind::Label: return L"Static";
        case ControlKind::Progress: return PROGRESS_CLASSW;
        case ControlKind::Squares: return L"Static";
        default: return L"Button";
    }
}

// The colours a control is drawn in, as the window tells them to it.
struct Drawn {
    COLORREF text, background;
    bool transparent;
};

// Sends the message a control sends its parent before painting, with a scratch memory DC in place
// of the control's own, and reads back what the handler set on it. A handler that sets nothing
// leaves the DC's defaults: black on opaque white. The brush it returns is not looked at.
Drawn drawnColours(HWND window, HWND control, bool asStatic) {
    HDC dc = CreateCompatibleDC(nullptr);
    SendMessageW(window, asStatic ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(control));
    const Drawn d{GetTextColor(dc), GetBkColor(dc), GetBkMode(dc) == TRANSPARENT};
    DeleteDC(dc);
    return d;
}

void expectMatchesForm(const WindowForm& form, const FormWindow& w) {
    const UINT dpi = w.dpi();
    if (const auto expected = expectedDpi()) {
        ASSERT_EQ(dpi, *expected) << "the window is not at the screen's DPI";
    }
    EXPECT_EQ(textOf(w.handle()), form.caption);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    RECT client;
    GetClientRect(w.handle(), &client);
    EXPECT_EQ(client.right, scaled(clientWidth(form), dpi));
    EXPECT_EQ(client.bottom, scaled(form.stored.height, dpi));
    for (const ControlForm& c : form.controls) {
        SCOPED_TRACE(std::string(c.name));
        // Must come before the lookup, because the ASSERT_TRUE on the handle would end the
        // comparison for all later controls too.
        if (c.kind == ControlKind::Timer) continue;
        HWND h = w.control(c.name);
        ASSERT_TRUE(h);
        EXPECT_EQ(classOf(h), expectedClass(c.kind));
        const Rect place = placeInWindow(form, c);
        const RECT r = inClient(w.handle(), h);
        EXPECT_EQ(r.left, scaled(place.left, dpi));
        EXPECT_EQ(r.top, scaled(place.top, dpi));
        // Width and height are scaled by themselves, not taken as the difference of two scaled
        // edges; rounding can make those differ by a pixel.
        EXPECT_EQ(r.right - r.left, scaled(place.width, dpi));
        EXPECT_EQ(r.bottom - r.top, scaled(place.height, dpi));
        const LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
        // 0 is a real place in the Tab order; only a negative number means no tab stop.
        EXPECT_EQ((style & WS_TABSTOP) != 0, c.tabOrder >= 0);
        // An edit box must open empty; for the other kinds the window text is the caption.
        EXPECT_EQ(textOf(h), c.kind == ControlKind::Edit ? std::string_view() : c.caption);

        if (c.kind == ControlKind::Progress) {
            EXPECT_EQ(textOf(h), "") << "a bar has no caption";
            EXPECT_EQ(SendMessageW(h, PBM_GETPOS, 0, 0), 0) << "empty until the program sets it going";
            continue;  // a bar has neither text nor font
        }
        LOGFONTW shown{};
        // Compares the fonts' attributes, since two equal fonts can have different handles. Should
        // the control have no font set, shown stays all zeros.
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)), sizeof shown, &shown);
        const LOGFONTW wanted = logFontOf(c.font ? *c.font : kDefaultFont, dpi);
        EXPECT_EQ(shown.lfHeight, wanted.lfHeight);
        EXPECT_EQ(shown.lfWeight, wanted.lfWeight);
        EXPECT_EQ(shown.lfCharSet, wanted.lfCharSet);
        EXPECT_EQ(shown.lfPitchAndFamily, wanted.lfPitchAndFamily);
        EXPECT_EQ(std::wstring(shown.lfFaceName), std::wstring(wanted.lfFaceName));

        if (c.kind == ControlKind::Edit) {
            EXPECT_EQ((style & ES_READONLY) != 0, c.mode == InputMode::ReadOnly);
            EXPECT_EQ((style & ES_PASSWORD) != 0, c.mode == InputMode::Password);
            EXPECT_EQ((style & ES_MULTILINE) != 0, c.multiLine);
            EXPECT_EQ((style & WS_VSCROLL) != 0, c.verticalScrollBar);
            if (c.mode == InputMode::Password) {
                EXPECT_EQ(SendMessageW(h, EM_GETPASSWORDCHAR, 0, 0), L'*');
            }
            // A length of 0 is not compared: an edit control with no limit set reports the
            // system's default, not 0.
            if (c.maxLength > 0) {
                EXPECT_EQ(SendMessageW(h, EM_GETLIMITTEXT, 0, 0), c.maxLength);
            }
            // A read-only box asks for its colours as a static control does.
            const Drawn d = drawnColours(w.handle(), h, c.mode == InputMode::ReadOnly);
            if (c.textColor) {
                EXPECT_EQ(d.text, RGB(c.textColor->r, c.textColor->g, c.textColor->b));
            }
            if (c.background) {
                EXPECT_EQ(d.background, RGB(c.background->r, c.background->g, c.background->b));
            }
        } else if (c.kind == ControlKind::Label) {
            const Drawn d = drawnColours(w.handle(), h, true);
            const Rgb color = c.textColor.value_or(kBlack);
            // Without a colour of its own a label follows the system's window text colour, which
            // need not be black.
            EXPECT_EQ(d.text, c.textColor ? RGB(color.r, color.g, color.b) : GetSysColor(COLOR_WINDOWTEXT));
            EXPECT_TRUE(d.transparent);
        } else if (c.kind == ControlKind::GroupBox) {
            EXPECT_EQ(style & BS_TYPEMASK, BS_GROUPBOX);
        } else {
            // BS_PUSHBUTTON is 0, so all the type bits must be clear; a default push button, type
            // 1, would fail here.
            EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON);
        }
    }
}

TEST_F(WindowsTest, TheMainWindowIsBuiltFromItsForm) {
    FormWindow* w = host.show(MainWindow);
    ASSERT_TRUE(w);
    expectMatchesForm(MainWindow, *w);
}

TEST_F(WindowsTest, TheLoginWindowIsBuiltFromItsForm) {
    FormWindow* w = host.show(LoginWindow);
    ASSERT_TRUE(w);
    expectMatchesForm(LoginWindow, *w);
    RECT frame;
    GetWindowRect(w->handle(), &frame);
    // The stored left and top are compared with the outer frame on the screen, whereas the stored
    // height is compared with the client area.
    EXPECT_EQ(frame.left, scaled(LoginWindow.stored.left, w->dpi()));
    EXPECT_EQ(frame.top, scaled(LoginWindow.stored.top, w->dpi()));
}

TEST_F(WindowsTest, TheAccountsWindowsAreBuiltFromTheirForms) {
    for (const WindowForm* form : {&PaymentWindow, &PriceWindow, &MonthStatementsWindow}) {
        FormWindow* w = host.show(*form);
        ASSERT_TRUE(w);
        expectMatchesForm(*form, *w);
        RECT frame;
        GetWindowRect(w->handle(), &frame);
        EXPECT_EQ(frame.left, scaled(form->stored.left, w->dpi()));
        EXPECT_EQ(frame.top, scaled(form->stored.top, w->dpi()));
    }
}

// Group boxes lie lowest, then labels, then the boxes and buttons: what the
// mouse finds at a point of a box inside a group box is the box.
TEST_F(WindowsTest, EveryControlWithinAGroupBoxStaysAboveIt) {
    FormWindow* w = host.show(MainWindow);
    for (const ControlForm& c : MainWindow.controls) {
        if (c.parent.empty() || c.kind == ControlKind::Label) continue;
        SCOPED_TRACE(std::string(c.name));
        HWND h = w->control(c.name);
        const RECT r = inClient(w->handle(), h);
        const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // Returns the topmost visible child at the point, so a group box stacked above the control
        // would be found in its place.
        EXPECT_EQ(ChildWindowFromPointEx(w->handle(), middle, CWP_SKIPINVISIBLE), h);
    }
}

// Ascending tab-order numbers, equal ones in the order of the form; the
// first has the focus when the window opens, and Tab wraps round.
TEST_F(WindowsTest, TabFollowsTheTabOrderNumbersThenTheFormOrder) {
    host.show(MainWindow);
    Operator op(host, WindowId::Main);
    std::vector<std::string> expected, forwards, backwards;
    for (const ControlForm* c : tabChain(MainWindow)) expected.emplace_back(c->name);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(op.focusedName(), expected.front());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Noted before each Tab, so the list begins with the control focused at opening, and the
        // last Tab leads back to it.
        forwards.push_back(op.focusedName());
        op.tab();
    }
    EXPECT_EQ(forwards, expected);
    EXPECT_EQ(op.focusedName(), expected.front()) << "Tab wraps round";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        op.press(VK_TAB, 1);
        // Noted after each Shift+Tab and put in front, which undoes the reversal: a chain A, B, C
        // visits C, B, A and is stored as A, B, C.
        backwards.insert(backwards.begin(), op.focusedName());
    }
    EXPECT_EQ(backwards, expected);
}

TEST_F(WindowsTest, TheLoginWindowOpensWithThePasswordBoxFocusedAndTabsToTheButton) {
    host.show(LoginWindow);
    Operator op(host, WindowId::Login);
    EXPECT_EQ(op.focusedName(), "编辑框1");
    op.tab();
    EXPECT_EQ(op.focusedName(), "按钮1");
}

// Every character of every caption is in the face the control draws with:
// none shows as a box, on Windows and under Wine alike.
TEST_F(WindowsTest, EveryCaptionRendersInAFaceThatHoldsItsCharacters) {
    for (const WindowForm* form : {&MainWindow, &LoginWindow, &PaymentWindow, &PriceWindow, &MonthStatementsWindow}) {
        FormWindow* w = host.show(*form);
        for (const ControlForm& c : form->controls) {
            if (c.caption.empty() || c.kind == ControlKind::Timer) continue;
            SCOPED_TRACE(std::string(c.name));
            HWND h = w->control(c.name);
            HDC dc = GetDC(h);
            // A DC from GetDC starts with the system font, so the control's own must be selected
            // or the glyphs would be looked up in the wrong face.
            const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(h, WM_GETFONT, 0, 0)));
            std::wstring caption = widen(c.caption);
            std::erase(caption, L' ');
            std::vector<WORD> glyphs(caption.size());
            // Looks in the selected face alone, without the substitute fonts that text drawing may
            // use. The flag makes a missing character come back as 0xFFFF.
            GetGlyphIndicesW(dc, caption.c_str(), static_cast<int>(caption.size()), glyphs.data(),
                             GGI_MARK_NONEXISTING_GLYPHS);
            SelectObject(dc, old);
            ReleaseDC(h, dc);
            for (std::size_t i = 0; i < glyphs.size(); ++i) {
                EXPECT_NE(glyphs[i], 0xFFFF) << "no glyph for U+" << std::hex << int(caption[i]);
            }
        }
    }
}

TEST_F(WindowsTest, TheWindowHasTheProgramsIconAtTheSizesOfTheTitleBarAndTheTaskbar) {
    FormWindow* w = host.show(MainWindow);
    for (int which : {ICON_SMALL, ICON_BIG}) {
        // Read from the window class, which keeps the small and the big icon separately.
        HICON icon = reinterpret_cast<HICON>(GetClassLongPtrW(w->handle(), which == ICON_SMALL ? GCLP_HICONSM : GCLP_HICON));
        ASSERT_TRUE(icon) << which;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        // At 96 DPI these are usually 16 and 32 pixels, so a single 32-pixel icon used for both
        // would fail at the small size.
        EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(which == ICON_SMALL ? SM_CXSMICON : SM_CXICON));
        // GetIconInfo makes new bitmaps that the caller must delete; the icon itself belongs to
        // the class and is left alone.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

}  // namespace
}  // namespace songhuo
