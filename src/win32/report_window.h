// A report's window, as native controls: a row of boxes to look the report
// up by and 查看 (each report its own), the heading, the notes in red, the
// report in a report list view, and 打印… (the system's print dialog),
// 保存为PDF… (the system's PDF printer, where it has one) and 保存为CSV…
// (the system's save dialog). It shows, prints and saves the rows of a
// ReportView (statement/statement_view.h), as the Qt windows do. The
// statement (对账单) and the receivables (应收款) are both such windows.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

#include "accounts/report_window_state.h"
#include "win32/fonts.h"
#include "win32/report_controls.h"

namespace songhuo {

class Runtime;

class ReportWindow {
public:
    // The controls, by their ids; the boxes are each report's own.
    enum Control : int {
        kFirstBox = 101,
        kSecondBox,
        kLookUp,
        kHeading,
        kNote,
        kList,
        kPrint,
        kSavePdf,
        kSaveCsv,
        kOwnAction,  // buttons of the report's own, at the bottom left in this order
        kSecondOwnAction,
        kThirdOwnAction,
    };

    HWND handle() const { return window_; }
    HWND control(int id) const { return GetDlgItem(window_, id); }

    // Whole files or nothing: each is written beside its target and renamed
    // over it. False, with the reason told the operator, where it failed.
    bool saveCsv(const std::wstring& path);
    bool savePdf(const std::wstring& path);

    // The system's PDF printer, empty where it has none.
    const std::wstring& pdfPrinter() const { return pdfPrinter_; }

protected:
    // The dialogs' titles and the message of a failed print name the report.
    struct Names {
        std::string_view title;             // the window's, before a look-up
        std::string_view saveDialogTitle;   // 保存对账单
        std::string_view printFailed;       // 打印对账单失败。
    };
    ReportWindow(Runtime& runtime, Names names);
    virtual ~ReportWindow();

    // Creates the window at width x height (at 96 DPI) with the report's
    // boxes (createBoxes), shown and in front.
    void create(int width, int height);
    // The report's boxes and its 查看 (kLookUp), in the window's font.
    virtual void createBoxes() = 0;
    // Places them in the row at the top: y, its height, the window's width.
    virtual void layOutBoxes(int y, int row, int width) = 0;
    // 查看, or Enter in a box.
    virtual void refresh() = 0;
    // The report's own buttons (kOwnAction...), where createBoxes made them:
    // one clicked, and the list's selection changed.
    virtual void ownAction(int /*id*/) {}
    // A button of the report's own beyond these (its id after
    // kThirdOwnAction) clicked: whether the report took it.
    virtual bool command(int) { return false; }
    virtual void selectionChanged() {}
    // What the window holds (accounts/report_window_state.h), each report its own.
    virtual const ReportWindowState& state() const = 0;
    // Shows the report the state now holds.
    void showReport();

    UINT dpi() const;
    void place(HWND control, int x, int y, int w, int h) const;

    Runtime& runtime_;
    HWND window_ = nullptr;
    Font font_;

private:
    friend LRESULT CALLBACK ownedWindowProcedure<ReportWindow>(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void layOut();
    void setColumns();
    void print();
    void askAndSave(bool pdf);

    const ReportView& view() const { return state().report().view; }

    Names names_;
    std::wstring pdfPrinter_;
};

}  // namespace songhuo
