// The operator at the report windows of the Windows program and at the
// system's dialogs they open, by the messages a keyboard and a mouse send.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/files.h"
#include "win32/report_windows.h"
#include "win32/wide_text.h"

namespace songhuo::testing {

// Lets the windows handle what has been sent and posted to them.
inline void pumpReportWindows() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (handleReportWindowKeys(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The operator clicks into the box, types the text and, where asked,
// presses Enter: the key and character messages the focused box gets.
inline void typeInto(HWND box, std::string_view utf8, bool enter) {
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, -1);
    SendMessageW(box, WM_KEYDOWN, VK_DELETE, 0);
    SendMessageW(box, WM_KEYUP, VK_DELETE, 0);
    for (const wchar_t unit : widen(utf8)) SendMessageW(box, WM_CHAR, unit, 1);
    if (enter) {
        SendMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
        SendMessageW(box, WM_CHAR, L'\r', 1);
        SendMessageW(box, WM_KEYUP, VK_RETURN, 1);
    }
    pumpReportWindows();
}

inline void click(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
    pumpReportWindows();
}

inline std::string textOf(HWND h) {
    std::wstring s(static_cast<std::size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
    s.resize(static_cast<std::size_t>(GetWindowTextW(h, s.data(), static_cast<int>(s.size()))));
    return narrow(s);
}

// The list view's rows as it holds them, cells joined by "|".
inline std::vector<std::string> listRows(HWND list) {
    std::vector<std::string> rows;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int r = 0; r < count; ++r) {
        std::string row;
        for (int c = 0; c < columns; ++c) {
            wchar_t cell[256] = {};
            LVITEMW item{};
            item.iSubItem = c;
            item.pszText = cell;
            item.cchTextMax = 256;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
            row += (c > 0 ? "|" : "") + narrow(cell);
        }
        rows.push_back(row);
    }
    return rows;
}

// The operator picks a row of the list, as a click on it does.
inline void selectRow(HWND list, int row) {
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    pumpReportWindows();
}

// Answers the next dialog of this thread once it is up, from within its
// modal loop, as the operator would.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::function<void(HWND)> answer) {
        answer_ = std::move(answer);
        answered_ = false;
        timer_ = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
            if (answered_) return;
            HWND dialog = nullptr;
            EnumThreadWindows(
                GetCurrentThreadId(),
                [](HWND window, LPARAM found) -> BOOL {
                    wchar_t kind[16] = {};
                    GetClassNameW(window, kind, 16);
                    if (std::wstring_view(kind) != L"#32770" || !IsWindowVisible(window)) return TRUE;
                    *reinterpret_cast<HWND*>(found) = window;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&dialog));
            if (!dialog) return;
            answered_ = true;
            answer_(dialog);
        });
    }
    ~DialogAnswerer() { KillTimer(nullptr, timer_); }
    bool answered() const { return answered_; }

private:
    static inline std::function<void(HWND)> answer_;
    static inline bool answered_ = false;
    UINT_PTR timer_;
};

// The save dialog's box of the file's name: cmb13 in the dialog of the
// Explorer's style, edt1 in the older one.
inline HWND saveDialogNameBox(HWND dialog) {
    constexpr int kFileNameBox = 0x47c, kFileNameEdit = 0x480;
    HWND box = GetDlgItem(dialog, kFileNameBox);
    return box ? box : GetDlgItem(dialog, kFileNameEdit);
}

// The operator types the file's path into the save dialog's name box and
// presses its Save button.
inline void typeFileName(HWND dialog, const fs::path& path) {
    SetWindowTextW(saveDialogNameBox(dialog), path.wstring().c_str());
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

}  // namespace songhuo::testing
