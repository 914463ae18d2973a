// The window of a customer's statement (对账单) for a month, as native
// controls: the customer and month boxes and 查看, the heading, the note in
// red where the log and the ledger disagree, the statement in a report list
// view, and 打印… (the system's print dialog), 保存为PDF… (the system's PDF
// printer, where it has one) and 保存为CSV… (the system's save dialog). It
// shows, prints and saves the rows of statement/statement_view.h, as the Qt
// window does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

#include "shell/win32/fonts.h"
#include "delivery/delivery_log.h"
#include "statement/statement.h"

namespace songhuo {

class Runtime;

class StatementWindow {
public:
    // The controls, by their ids.
    enum Control : int {
        kCustomer = 101,
        kYearMonth,
        kLookUp,
        kHeading,
        kNote,
        kList,
        kPrint,
        kSavePdf,
        kSaveCsv,
        kDeliveryNote,  // 送货单…: the note of the delivery in the selected row
    };

    // The open window, created where there is none, shown and in front.
    static StatementWindow& show(Runtime& runtime);
    // The open window; nullptr where there is none.
    static StatementWindow* open();

    HWND handle() const { return window_; }
    HWND control(Control id) const { return GetDlgItem(window_, id); }

    // Fills the boxes and shows the statement they name.
    void lookUp(std::string_view customerUtf8, std::string_view yearMonthUtf8);
    const Statement& statement() const { return statement_; }

    // Whole files or nothing: each is written beside its target and renamed
    // over it. False, with the reason told the operator, where it failed.
    bool saveCsv(const std::wstring& path);
    bool savePdf(const std::wstring& path);

    // The system's PDF printer, empty where it has none.
    const std::wstring& pdfPrinter() const { return pdfPrinter_; }

private:
    explicit StatementWindow(Runtime& runtime);
    ~StatementWindow();
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    static LRESULT CALLBACK boxProcedure(HWND box, UINT message, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR self);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void create();
    void layOut();
    void refresh();
    void print();
    void askAndSave(bool pdf);
    void tellSaveFailed(const std::wstring& path, DWORD error);
    UINT dpi() const;

    Runtime& runtime_;
    HWND window_ = nullptr;
    Font font_;
    Statement statement_;
    bool shown_ = false;  // a statement has been looked up
    // The delivery of the selected row (statement/statement_delivery.h).
    std::optional<LoggedDelivery> selectedDelivery() const;
    std::wstring pdfPrinter_;
};

// The system's PDF printer (Microsoft Print to PDF), empty where it has none.
std::wstring findPdfPrinter();

// Writes bytes to path whole or not at all: into a new file beside it,
// flushed, then renamed over it. 0 on success, else the system's error.
DWORD saveWholeFile(const std::wstring& path, std::string_view bytes);

}  // namespace songhuo
