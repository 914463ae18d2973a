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

#include "forms/form_windows_host.h"
#include "win32/form_window.h"

namespace songhuo {

class Win32Host : public FormWindowsHost<FormWindow> {
public:
    // dataFolder: where the program keeps its files; empty for the program's
    // own folder.
    explicit Win32Host(std::filesystem::path dataFolder = {});
    ~Win32Host() override;
    Win32Host(const Win32Host&) = delete;
    Win32Host& operator=(const Win32Host&) = delete;

    FormWindow* window(WindowId id) const override;
    // Builds and shows a window as the operator finds it once the program
    // has started, without running its created event: for tests of single
    // operations on the real controls.
    FormWindow* show(const WindowForm& form);

    void loadFirstWindow(const WindowForm& form) override;
    void runMessageLoop() override;
    void loadWindow(const WindowForm& form, bool modal) override;
    void destroyWindow(WindowId window) override;
    void setVisible(WindowId window, bool visible) override;
    void setGeometry(WindowId window, Geometry what, int pixels) override;
    void setGeometry(ControlId control, Geometry what, int pixels) override;
    void setFocus(ControlId control) override;
    void setEnabled(ControlId control, bool enabled) override;
    void showMessage(std::string_view textUtf8, int style, std::string_view titleUtf8) override;
    void showStatement(std::string_view customerUtf8, std::string_view yearMonthUtf8) override;
    void showMonthChart(std::string_view yearMonthUtf8, std::string_view customerUtf8) override;

    void showDeliveryNote(const PrintedPage& page) override;
    void showReceivables(std::string_view dateUtf8, ReportList list = ReportList::Receivables) override;
    std::optional<std::filesystem::path> chooseFileToOpen(std::string_view titleUtf8, std::string_view kindUtf8,
                                                         std::string_view patternUtf8) override;
    std::optional<std::filesystem::path> chooseFileToSave(std::string_view titleUtf8, std::string_view kindUtf8,
                                                         std::string_view suffix,
                                                         std::string_view offeredNameUtf8) override;
    std::optional<std::filesystem::path> chooseFolder(std::string_view titleUtf8) override;
    void setProgress(ControlId bar, int value, int maximum) override;
    bool printPages(std::string_view titleUtf8, const std::vector<PageLayout>& pages,
                    const PagesDone& pageDone) override;
    bool savePagesAsPdf(const std::filesystem::path& path, std::string_view titleUtf8,
                        const std::vector<PageLayout>& pages, const PagesDone& pageDone) override;
    bool savesPdf() const override;
    bool copyPicture(const std::vector<PageLayout>& pages) override;
    bool savePicture(const std::filesystem::path& path, const std::vector<PageLayout>& pages) override;

    int screenHeight() const override;
    DateTime now() const override;
    std::filesystem::path runDirectory() const override;

    // Dispatches the events waiting now, without waiting for more.
    static void processEvents();
    // Paints what waits to be painted in the thread's windows and takes the
    // messages sent to them, nothing else: no input, no timer, nothing
    // posted, so no handler of the program runs meanwhile.
    static void paintWindows();

private:
    static LRESULT CALLBACK messageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    FormWindow* build(const WindowForm& form);
    HWND messageOwner() const;
    void wake();
    // Deletes each window destroyed once no handler of its own is running.
    void collectDestroyed();

    std::filesystem::path dataFolder_;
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
};

}  // namespace songhuo
