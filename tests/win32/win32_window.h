// Helpers for the tests of the Win32 windows: the host with a run directory
// of the test's choosing, the operator's hands on the real controls (the
// messages a keyboard and a mouse send, through the message queue, so that
// TranslateMessage makes the characters as it does for the operator), and
// an answerer that reads and closes every message box.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "win32/form_window.h"
#include "win32/wide_text.h"
#include "win32/win32_host.h"
#include "report_support.h"

namespace songhuo::testing {

class TestWin32Host : public Win32Host {
public:
    std::filesystem::path folder;  // empty: the program's own folder
    std::filesystem::path runDirectory() const override {
        return folder.empty() ? Win32Host::runDirectory() : folder;
    }
    std::optional<DateTime> clock;  // nothing: the system's
    DateTime now() const override { return clock ? *clock : Win32Host::now(); }
    // Runs once the program's own exit callback has run: what a test of the
    // end reports on.
    std::function<void()> afterExitCallback;
    void registerExitCallback(std::function<void()> callback) override {
        Win32Host::registerExitCallback([this, callback = std::move(callback)] {
            if (callback) callback();
            if (afterExitCallback) afterExitCallback();
        });
    }
};

// The DPI the windows must stand at where the suite has set Wine's screen
// to one (SONGHUO_EXPECTED_DPI: the geometry tests run again at 120 and 144
// DPI, tests/win32/CMakeLists.txt); none otherwise. A test of scaled
// places that ran at 96 after all would prove nothing about the scaling.
inline std::optional<UINT> expectedDpi() {
    const char* value = std::getenv("SONGHUO_EXPECTED_DPI");
    if (!value || !*value) return std::nullopt;
    return static_cast<UINT>(std::strtoul(value, nullptr, 10));
}

// Runs the window events for about this long.
inline void pump(int milliseconds = 0) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    do {
        Win32Host::processEvents();
        if (milliseconds) Sleep(5);
    } while (GetTickCount64() < end);
}

inline std::wstring classOf(HWND h) {
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return name;
}

// A message box as the operator saw it.
struct SeenMessage {
    std::string text, title;
    bool icon = false;
    int buttons = 1;
    bool operator==(const SeenMessage&) const = default;
    friend void PrintTo(const SeenMessage& m, std::ostream* out) {
        *out << '{' << m.title << ": " << m.text << (m.icon ? " (icon)" : "") << '}';
    }
};

inline SeenMessage error(std::string text) { return {std::move(text), "错误", false}; }

// Answers each message box of this thread with its OK button as soon as it
// is activated, noting what it said. One at a time.
class MessageAnswerer {
public:
    MessageAnswerer() {
        current() = this;
        hook_ = SetWindowsHookExW(WH_CBT, &MessageAnswerer::hook, nullptr, GetCurrentThreadId());
    }
    ~MessageAnswerer() {
        UnhookWindowsHookEx(hook_);
        current() = nullptr;
    }
    MessageAnswerer(const MessageAnswerer&) = delete;
    MessageAnswerer& operator=(const MessageAnswerer&) = delete;

    std::vector<SeenMessage> seen;
    // The buttons of the last box: their captions.
    std::vector<std::string> buttons;

private:
    static MessageAnswerer*& current() {
        static MessageAnswerer* answerer = nullptr;
        return answerer;
    }

    // The box is read once its own loop runs, when it has been filled in
    // whatever order the system activates and fills it.
    static LRESULT CALLBACK hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE && current()) {
            HWND box = reinterpret_cast<HWND>(wParam);
            if (classOf(box) == L"#32770" && box != current()->answering_) {
                current()->answering_ = box;
                SetTimer(nullptr, 0, 1, &MessageAnswerer::answerNow);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static void CALLBACK answerNow(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        MessageAnswerer* self = current();
        // Only message boxes: a save or print dialog is the case's own to
        // answer. A message box holds its text in a static of id 0xFFFF.
        if (self && IsWindow(self->answering_) && GetDlgItem(self->answering_, 0xFFFF)) {
            self->answer(self->answering_);
        }
        if (self) self->answering_ = nullptr;
    }

    void answer(HWND box) {
        SeenMessage m{{}, textOf(box), false};
        buttons.clear();
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            const std::wstring kind = classOf(c);
            const LONG_PTR style = GetWindowLongPtrW(c, GWL_STYLE);
            if (kind == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
                m.icon = m.icon || ((style & WS_VISIBLE) && SendMessageW(c, STM_GETICON, 0, 0));
            } else if (kind == L"Static" && m.text.empty()) {
                m.text = textOf(c);
            } else if (kind == L"Button" && (style & WS_VISIBLE)) {
                buttons.push_back(textOf(c));
            }
        }
        m.buttons = static_cast<int>(buttons.size());
        seen.push_back(m);
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }

    HHOOK hook_ = nullptr;
    HWND answering_ = nullptr;
};

// The operator's hands and eyes on one window.
class Operator {
public:
    Operator(Win32Host& host, WindowId window) : host_(host), id_(window) {}

    FormWindow& window() const { return *host_.window(id_); }
    HWND control(std::string_view name) const { return window().control(name); }

    // What a control shows (UTF-8; line ends CR LF).
    std::string shown(std::string_view name) const { return host_.text({id_, name}); }
    std::string focusedName() const {
        const ControlForm* c = window().formOf(GetFocus());
        return c ? std::string(c->name) : std::string();
    }

    // A left click in the middle of a control: a button is pressed, a box
    // takes the focus.
    void click(std::string_view name) { clickAt(control(name), {-1, -1}); }
    // At a point of a control's client area; {-1, -1}: its middle.
    void clickAt(HWND h, POINT at) {
        if (!h) {
            ADD_FAILURE() << "no such control";
            return;
        }
        if (at.x < 0) {
            RECT r;
            GetClientRect(h, &r);
            at = {r.right / 2, r.bottom / 2};
        }
        // The system gives a greyed-out control no click at all; a message
        // posted to it would still be taken.
        if (!IsWindowEnabled(h)) return pump();
        const LPARAM where = MAKELPARAM(at.x, at.y);
        PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, where);
        PostMessageW(h, WM_LBUTTONUP, 0, where);
        pump();
    }

    // A key pressed and released in the control with the focus, with the
    // modifiers held (1 Shift, 2 Ctrl, 4 Alt); extended: the keypad's Enter.
    void press(UINT vk, int modifiers = 0, bool extended = false) {
        HWND h = GetFocus();
        if (!h) {
            ADD_FAILURE() << "nothing has the focus";
            return;
        }
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        BYTE held[256];
        std::copy(std::begin(keys), std::end(keys), std::begin(held));
        const std::pair<int, UINT> modifierKeys[] = {{1, VK_SHIFT}, {2, VK_CONTROL}, {4, VK_MENU}};
        for (auto [bit, key] : modifierKeys) held[key] = (modifiers & bit) ? 0x80 : 0;
        held[VK_NUMLOCK] |= 1;  // on, as on the shop's keyboard
        SetKeyboardState(held);
        const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
        const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16) | (extended ? (1 << 24) : 0);
        PostMessageW(h, (modifiers & 4) ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, down);
        pump();
        if (IsWindow(h)) {
            PostMessageW(h, (modifiers & 4) ? WM_SYSKEYUP : WM_KEYUP, vk, down | (3LL << 30));
            pump();
        }
        SetKeyboardState(keys);
    }
    void enter() { press(VK_RETURN); }
    void tab() { press(VK_TAB); }

    // Types as the operator does: keys for letters, digits and the minus
    // sign; anything else as the characters an input method commits.
    void type(std::string_view utf8) {
        for (wchar_t ch : widen(utf8)) {
            const SHORT key = ch < 0x80 ? VkKeyScanW(ch) : -1;
            if (key != -1 && (HIBYTE(key) & ~1) == 0) {
                press(LOBYTE(key), HIBYTE(key) & 1);
            } else if (HWND h = GetFocus()) {
                PostMessageW(h, WM_CHAR, ch, 1);
                pump();
            }
        }
    }
    // Replaces the focused box's text: selects all of it, deletes it, types.
    void retype(std::string_view utf8) {
        if (HWND h = GetFocus()) SendMessageW(h, EM_SETSEL, 0, -1);
        press(VK_BACK);
        type(utf8);
    }

private:
    Win32Host& host_;
    WindowId id_;
};

}  // namespace songhuo::testing
