// A host without windows, for tests: controls by their form names holding
// texts, the focus, every message box shown, and a clock, screen height and
// run directory that the test sets. The test acts as the operator: it types,
// clicks, presses keys, lets the clock tick and closes windows, and each act
// runs the handler the form binds to it, as the real windows do.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/host.h"

namespace songhuo {

// Thrown by endProgram, so that a test sees the program end where it ends.
struct ProgramEnded {
    int exitCode;
};

class MemoryHost : public Host {
public:
    struct Message {
        std::string text;  // UTF-8
        int style;
        std::string title;
        friend bool operator==(const Message&, const Message&) = default;
    };
    struct Window {
        const WindowForm* form = nullptr;
        bool visible = false;
        int left = 0, top = 0, height = 0;
    };
    struct Control {
        std::string text;
        int left = 0, top = 0, height = 0;
        std::optional<Rgb> textColor;  // the form's, until the program sets one
        bool enabled = true;           // a click on one greyed out does nothing
    };
    // The list of choices under a box.
    struct Choices {
        std::vector<std::string> rows;
        int highlighted = -1;
    };

    // Settable world.
    DateTime clock{2024, 3, 5, 9, 30, 0};
    int screen = 768;
    std::filesystem::path folder = ".";

    // What the program did.
    std::vector<Message> messages;
    int exitCallbacksRun = 0;
    // The statement and chart windows opened: {customer, year-month} each.
    struct Opened {
        std::string customer, yearMonth;
        friend bool operator==(const Opened&, const Opened&) = default;
    };
    std::vector<Opened> statements, charts;
    // The delivery notes shown, in order.
    std::vector<PrintedPage> deliveryNotes;
    // The files the operator chooses in the open dialogs to come, in turn;
    // nothing: the dialog cancelled. A dialog with none left is cancelled.
    std::vector<std::optional<std::filesystem::path>> filesToOpen;
    // The paths the operator chooses in the save dialogs to come, as
    // filesToOpen; and the names those dialogs offered.
    std::vector<std::optional<std::filesystem::path>> filesToSave;
    std::vector<std::string> offeredNames;
    // The folders the operator chooses in the folder dialogs to come, as
    // filesToOpen.
    std::vector<std::optional<std::filesystem::path>> foldersToChoose;
    // The documents printed and saved as PDF, in turn; the progress bars'
    // last positions.
    struct Document {
        std::string title;
        std::filesystem::path path;  // empty: printed
        std::vector<PageLayout> pages;
    };
    std::vector<Document> documents;
    // Where set, a print dialog is cancelled, or saving fails: told as a
    // host tells it, and nothing is kept.
    bool cancelPrinting = false;
    bool pdfFails = false;
    // A system that cannot save PDF at all (Windows without a PDF printer).
    bool savesPdfFiles = true;
    // The pictures copied to the clipboard (an empty path) and saved, in
    // turn; where pictureFails is set, saving one fails as pdfFails does.
    std::vector<Document> pictures;
    bool pictureFails = false;
    struct Progress {
        int value = 0, maximum = 0;
        int updates = 0;
    };
    std::map<std::string, Progress> progress;
    // The receivables windows opened: the date of each, and what it lists.
    std::vector<std::string> receivables;
    std::vector<ReportList> receivableLists;

    // Runs while a modal window is up: the operator's actions there. It must
    // leave the window destroyed (or end the program), as a modal wait does.
    std::function<void(MemoryHost&)> whileModal;
    // Runs when a message box is shown, before it is answered.
    std::function<void(const Message&)> onMessage;
    // Background work runs at once, unless held: then it waits, in order,
    // for runHeldWork, so that a test can act while it is pending.
    bool holdBackgroundWork = false;
    void runHeldWork();
    // What other threads handed in to run among the events (the phones'
    // server's requests) waits for the test to run it, as the windows'
    // loop would: runHandedIn runs what waits now, and waitHandedIn first
    // waits up to the time given for something to come.
    void runHandedIn();
    bool waitHandedIn(std::chrono::milliseconds most);

    // Opens a window as the operator finds it once the program has started,
    // without running its created event: for tests of single operations.
    void show(const WindowForm& form);

    // The operator's acts.
    void type(ControlId control, std::string_view utf8);  // replaces the box's text
    void click(ControlId button);
    void pressKey(ControlId box, int key, int shift = 0);
    void chooseRow(ControlId box, int row);  // a click on a row of the list under the box
    void tick();  // one tick of every timer of every window
    void requestClose(WindowId window);

    // Inspection.
    bool exists(WindowId window) const { return windows_.count(window) != 0; }
    const Window& window(WindowId window) const;
    const Control& control(ControlId control) const;
    std::optional<ControlId> focus() const { return focus_; }
    // The list shown under the box; nothing where none is.
    std::optional<Choices> choices(ControlId box) const;

    // Host.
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
    void setTextColor(ControlId label, Rgb color) override { controlRef(label).textColor = color; }
    void setFocus(ControlId control) override;
    void setEnabled(ControlId control, bool enabled) override { controlRef(control).enabled = enabled; }
    void showChoices(ControlId box, const std::vector<std::string>& rowsUtf8, int highlighted) override;
    std::optional<int> shownChoice(ControlId box) const override;
    void showMessage(std::string_view textUtf8, int style, std::string_view titleUtf8) override;
    void showStatement(std::string_view customer, std::string_view yearMonth) override {
        statements.push_back({std::string(customer), std::string(yearMonth)});
    }
    void showMonthChart(std::string_view yearMonth, std::string_view customer) override {
        charts.push_back({std::string(customer), std::string(yearMonth)});
    }

    void showDeliveryNote(const PrintedPage& page) override { deliveryNotes.push_back(page); }
    void showReceivables(std::string_view date, ReportList list = ReportList::Receivables) override {
        receivables.emplace_back(date);
        receivableLists.push_back(list);
    }
    std::optional<std::filesystem::path> chooseFileToOpen(std::string_view, std::string_view,
                                                         std::string_view) override {
        if (filesToOpen.empty()) return std::nullopt;
        std::optional<std::filesystem::path> chosen = filesToOpen.front();
        filesToOpen.erase(filesToOpen.begin());
        return chosen;
    }
    std::optional<std::filesystem::path> chooseFileToSave(std::string_view, std::string_view, std::string_view,
                                                         std::string_view offeredName) override {
        offeredNames.emplace_back(offeredName);
        if (filesToSave.empty()) return std::nullopt;
        std::optional<std::filesystem::path> chosen = filesToSave.front();
        filesToSave.erase(filesToSave.begin());
        return chosen;
    }
    std::optional<std::filesystem::path> chooseFolder(std::string_view) override {
        if (foldersToChoose.empty()) return std::nullopt;
        std::optional<std::filesystem::path> chosen = foldersToChoose.front();
        foldersToChoose.erase(foldersToChoose.begin());
        return chosen;
    }
    void setProgress(ControlId bar, int value, int maximum) override;
    bool printPages(std::string_view title, const std::vector<PageLayout>& pages, const PagesDone& pageDone) override;
    bool savePagesAsPdf(const std::filesystem::path& path, std::string_view title,
                        const std::vector<PageLayout>& pages, const PagesDone& pageDone) override;
    bool savesPdf() const override { return savesPdfFiles; }
    bool copyPicture(const std::vector<PageLayout>& pages) override;
    bool savePicture(const std::filesystem::path& path, const std::vector<PageLayout>& pages) override;
    int screenHeight() const override { return screen; }
    DateTime now() const override { return clock; }
    std::filesystem::path runDirectory() const override { return folder; }
    void runInBackground(std::function<void()> work, std::function<void()> done) override;
    void runAmongEvents(std::function<void()> fn) override;

private:
    struct Key {
        WindowId window;
        std::string name;
        bool operator<(const Key& o) const { return window != o.window ? window < o.window : name < o.name; }
    };
    void build(const WindowForm& form);
    const ControlForm& formOf(ControlId control) const;
    Control& controlRef(ControlId control);
    Runtime& runtime();

    std::map<WindowId, Window> windows_;
    std::map<Key, Control> controls_;
    std::optional<ControlId> focus_;
    std::map<Key, Choices> choices_;
    std::function<void()> exitCallback_;
    Runtime* runtime_ = nullptr;
    const WindowForm* firstWindow_ = nullptr;
    std::vector<std::pair<std::function<void()>, std::function<void()>>> heldWork_;
    std::mutex handedInMutex_;
    std::condition_variable handedInCame_;
    std::deque<std::function<void()>> handedIn_;
};

}  // namespace songhuo
