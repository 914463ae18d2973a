// The host the Windows program runs on: native Win32 windows. It builds
// the windows from their forms, sends their events to the bound handlers,
// runs the message loop and the modal waits, shows message boxes and gives
// the clock, the screen height and the data folder.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "forms/background_work.h"
#include "forms/host.h"
#include "win32/form_window.h"

namespace songhuo {

class Win32Host : public Host {
public:
    // dataFolder: where the program keeps its files; empty for the program's
    // own folder.
    explicit Win32Host(std::filesystem::path dataFolder = {});
    ~Win32Host() override;
    Win32Host(const Win32Host&) = delete;
    Win32Host& operator=(const Win32Host&) = delete;

    // The window built from the form of this id; nullptr where none is.
    FormWindow* window(WindowId id) const;
    // Builds and shows a window as the operator finds it once the program
    // has started, without running its created event: for tests of single
    // operations on the real controls.
    FormWindow* show(const WindowForm& form);

    void attach(Runtime& runtime) override { runtime_ = &runtime; }
    void registerExitCallback(std::function<void()> callback) override { exitCallback_ = std::move(callback); }
    void loadFirstWindow(const WindowForm& form) override;
    void runMessageLoop() override;
    [[noreturn]] void endProgram(int exitCode) override;
    void loadWindow(const WindowForm& form, bool modal) override;
    void destroyWindow(WindowId window) override;
    void setVisible(WindowId window, bool visible) override;
    void setGeometry(WindowId window, Geometry what, int pixels) override;
    void setGeometry(ControlId control, Geometry what, int pixels) override;
    std::string text(ControlId control) const override;
    void setText(ControlId control, std::string_view utf8) override;
    void setFocus(ControlId control) override;
    void showChoices(ControlId box, const std::vector<std::string>& rowsUtf8, int highlighted) override;
    std::optional<int> shownChoice(ControlId box) const override;
    void showMessage(std::string_view textUtf8, int style, std::string_view titleUtf8) override;
    void showStatement(std::string_view customerUtf8, std::string_view yearMonthUtf8) override;
    void showMonthChart(std::string_view yearMonthUtf8, std::string_view customerUtf8) override;

    void showDeliveryNote(const PrintedPage& page) override;
    void showReceivables(std::string_view dateUtf8) override;

    int screenHeight() const override;
    DateTime now() const override;
    std::filesystem::path runDirectory() const override;
    // On one worker thread, one piece of work after another in the order
    // given; done is posted back among the window events.
    void runInBackground(std::function<void()> work, std::function<void()> done) override;
    // Returns once the work handed over so far has run; each done still
    // comes among the events.
    void finishBackgroundWork();

    // Dispatches the events waiting now, without waiting for more.
    static void processEvents();

private:
    static LRESULT CALLBACK messageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    FormWindow* build(const WindowForm& form);
    HWND messageOwner() const;
    void wake();
    // Deletes each window destroyed once no handler of its own is running.
    void collectDestroyed();

    std::filesystem::path dataFolder_;
    Runtime* runtime_ = nullptr;
    std::function<void()> exitCallback_;
    bool ending_ = false;
    std::map<WindowId, std::unique_ptr<FormWindow>> windows_;
    // Windows destroyed while a handler of theirs may be running: they go
    // once the events come round again.
    std::vector<std::unique_ptr<FormWindow>> destroyed_;
    std::map<WindowId, bool*> modalWaits_;
    std::optional<WindowId> first_;
    bool firstClosed_ = false;
    // Hidden, for messages to the host itself: dones, the deletion of the
    // windows destroyed, and the wake-up of a loop that has to end.
    HWND messages_ = nullptr;
    // Each done is posted to messages_.
    BackgroundWork background_;
};

}  // namespace songhuo
