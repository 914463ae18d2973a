// The host the program runs on: Qt 6 Widgets. It builds the windows from
// their forms, sends their events to the bound handlers, runs the message
// loop and the modal waits, shows message boxes and gives the clock, the
// screen height and the data folder.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QPointer>

#include "forms/form_windows_host.h"
#include "qt/delivery_note_window.h"
#include "qt/form_window.h"
#include "qt/month_chart_window.h"
#include "qt/receivables_window.h"
#include "qt/statement_window.h"

class QEventLoop;
class QObject;
class QWidget;

namespace songhuo {

class QtHost : public FormWindowsHost<FormWindow> {
public:
    // Needs the QApplication; gives it the program's fonts, style and icon.
    // dataFolder: where the program keeps its files; empty for the program's
    // own folder.
    explicit QtHost(std::filesystem::path dataFolder = {});
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    FormWindow* window(WindowId id) const override;
    // Builds and shows a window as the operator finds it once the program
    // has started, without running its created event: for tests of single
    // operations on the real widgets.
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
    // The delivery note's preview, once opened; nullptr after closing.
    DeliveryNoteWindow* deliveryNoteWindow() const { return deliveryNote_.data(); }
    void showReceivables(std::string_view dateUtf8, ReportList list = ReportList::Receivables) override;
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
    std::optional<std::filesystem::path> chooseFileToOpen(std::string_view titleUtf8, std::string_view kindUtf8,
                                                         std::string_view patternUtf8) override;
    // The receivables window, once opened; nullptr after closing.
    ReceivablesWindow* receivablesWindow() const { return receivables_.data(); }

    // The statement and chart windows, once opened; nullptr after closing.
    StatementWindow* statementWindow() const { return statement_.data(); }
    MonthChartWindow* monthChartWindow() const { return chart_.data(); }
    int screenHeight() const override;
    DateTime now() const override;
    std::filesystem::path runDirectory() const override;

private:
    FormWindow* build(const WindowForm& form);
    QWidget* widget(ControlId control) const;
    QWidget* messageParent() const;

    std::filesystem::path dataFolder_;
    std::map<WindowId, QPointer<FormWindow>> windows_;
    std::map<WindowId, QEventLoop*> modalWaits_;
    std::optional<WindowId> first_;
    bool firstClosed_ = false;
    QEventLoop* messageLoop_ = nullptr;
    QPointer<StatementWindow> statement_;
    QPointer<MonthChartWindow> chart_;
    QPointer<DeliveryNoteWindow> deliveryNote_;
    QPointer<ReceivablesWindow> receivables_;
    // What the wake-ups of the dones are queued to: gone with the host,
    // and every wake-up not yet delivered with it.
    std::unique_ptr<QObject> doneReceiver_ = std::make_unique<QObject>();
};

}  // namespace songhuo
