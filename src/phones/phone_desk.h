// Where a phone's entry is made: a host without windows holding the boxes
// of the counter's own windows (MainWindow's delivery boxes, 收款…'s), so
// that a phone's delivery or payment is the counter's very operation, its
// checks, messages and files, run as a click would run it, without touching
// what the operator has typed at the counter. The clock stands at the
// entry's stamp: the entry is booked on the day it was made, and its log
// line tells that time.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "forms/host.h"

namespace songhuo {

class PhoneDesk : public Host {
public:
    PhoneDesk(std::filesystem::path folder, DateTime stamp) : folder_(std::move(folder)), stamp_(stamp) {}

    struct Message {
        std::string text, title;  // UTF-8
    };
    // The first message box the operation showed; nothing where it showed none.
    const std::optional<Message>& message() const { return message_; }
    // The box the operation left the focus in: after a refusal, the box at fault.
    const std::optional<ControlId>& focus() const { return focus_; }

    void attach(Runtime&) override {}
    void registerExitCallback(std::function<void()>) override {}
    void loadFirstWindow(const WindowForm&) override {}
    void runMessageLoop() override {}
    [[noreturn]] void endProgram(int) override;
    void loadWindow(const WindowForm&, bool) override {}
    void destroyWindow(WindowId) override {}
    void setVisible(WindowId, bool) override {}
    void setGeometry(WindowId, Geometry, int) override {}
    void setGeometry(ControlId, Geometry, int) override {}
    std::string text(ControlId control) const override;
    void setText(ControlId control, std::string_view utf8) override;
    void setTextColor(ControlId, Rgb) override {}
    void setFocus(ControlId control) override { focus_ = control; }
    void setEnabled(ControlId, bool) override {}
    void showChoices(ControlId, const std::vector<std::string>&, int) override {}
    std::optional<int> shownChoice(ControlId) const override { return std::nullopt; }
    void showMessage(std::string_view text, int, std::string_view title) override {
        if (!message_) message_ = Message{std::string(text), std::string(title)};
    }
    void showStatement(std::string_view, std::string_view) override {}
    void showMonthChart(std::string_view, std::string_view) override {}
    void showDeliveryNote(const PrintedPage&) override {}
    void showReceivables(std::string_view, ReportList) override {}
    std::optional<std::filesystem::path> chooseFileToOpen(std::string_view, std::string_view,
                                                         std::string_view) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> chooseFileToSave(std::string_view, std::string_view, std::string_view,
                                                         std::string_view) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> chooseFolder(std::string_view) override { return std::nullopt; }
    void setProgress(ControlId, int, int) override {}
    bool printPages(std::string_view, const std::vector<PageLayout>&, const PagesDone&) override { return false; }
    bool savePagesAsPdf(const std::filesystem::path&, std::string_view, const std::vector<PageLayout>&,
                        const PagesDone&) override {
        return false;
    }
    // It saves nothing at all: a phone's operation never makes a document.
    bool savesPdf() const override { return false; }
    bool copyPicture(const std::vector<PageLayout>&) override { return false; }
    bool savePicture(const std::filesystem::path&, const std::vector<PageLayout>&) override { return false; }
    int screenHeight() const override { return 768; }
    DateTime now() const override { return stamp_; }
    std::filesystem::path runDirectory() const override { return folder_; }
    void runAmongEvents(std::function<void()>) override {}

private:
    std::filesystem::path folder_;
    DateTime stamp_;
    std::map<std::pair<WindowId, std::string>, std::string> boxes_;
    std::optional<Message> message_;
    std::optional<ControlId> focus_;
};

}  // namespace songhuo
