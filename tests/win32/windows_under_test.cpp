// The Win32 windows as window_cases/ drives them, under Wine.
#include "window_cases/windows_under_test.h"

#include "forms/runtime.h"
#include "win32_window.h"

namespace songhuo::window_cases {
namespace {

// The work to do once a modal window is up, run from its own loop.
std::function<void()>& modalWork() {
    static std::function<void()> work;
    return work;
}

void CALLBACK runModalWork(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (auto work = std::move(modalWork())) work();
}

using testing::MessageAnswerer;
using testing::Operator;

class Win32Windows : public WindowsUnderTest {
public:
    explicit Win32Windows(const std::filesystem::path& folder) { host_.folder = folder; }

    Host& host() override { return host_; }
    Runtime& runtime() override { return runtime_; }
    void setClock(const DateTime& now) override { host_.clock = now; }
    void show(const WindowForm& form) override { host_.show(form); }

    void click(WindowId window, std::string_view control) override { Operator(host_, window).click(control); }
    // Keys go to whatever has the focus, in whichever window.
    void press(Key key, int held) override {
        Operator keys(host_, WindowId::Main);
        switch (key) {
            case Key::Enter: return keys.press(VK_RETURN, held);
            case Key::KeypadEnter: return keys.press(VK_RETURN, held, true);
            case Key::Tab: return keys.press(VK_TAB, held);
            case Key::Digit5: return keys.press('5', held);
            case Key::Keypad7: return keys.press(VK_NUMPAD7, held);
        }
    }
    void type(std::string_view utf8) override { Operator(host_, WindowId::Main).type(utf8); }
    void retype(std::string_view utf8) override { Operator(host_, WindowId::Main).retype(utf8); }
    void inModalWindow(std::string_view button, WindowId id, const std::function<void()>& work) override {
        modalWork() = [&] {
            FormWindow* w = host_.window(id);
            if (!w) return ADD_FAILURE() << "the window did not open";
            work();
            PostMessageW(w->handle(), WM_CLOSE, 0, 0);
        };
        SetTimer(nullptr, 0, 1, runModalWork);
        Operator(host_, WindowId::Main).click(button);
        testing::pump(50);
        EXPECT_EQ(host_.window(id), nullptr) << "closed";
    }

    std::string shown(WindowId window, std::string_view control) const override {
        return host_.text({window, control});
    }
    std::string focusedName(WindowId window) const override { return Operator(host_, window).focusedName(); }
    std::vector<SeenMessage> seen() const override {
        std::vector<SeenMessage> seen;
        for (const auto& m : answerer_.seen) seen.push_back({m.text, m.title, m.icon});
        return seen;
    }

    bool waitFor(const std::function<bool()>& condition) override {
        for (int i = 0; i < 2000 && !condition(); ++i) testing::pump(5);
        return condition();
    }

private:
    mutable testing::TestWin32Host host_;
    Runtime runtime_{host_};
    MessageAnswerer answerer_;
};

}  // namespace

void processWindowEvents() { testing::pump(50); }

std::unique_ptr<WindowsUnderTest> windowsUnderTest(const std::filesystem::path& folder) {
    return std::make_unique<Win32Windows>(folder);
}

}  // namespace songhuo::window_cases
