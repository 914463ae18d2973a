// The controls of the open Win32 windows as the checks of layout see them:
// each child window of a program window, its place in the client area, and
// the room its text takes in the font the control draws with, measured as
// the system measures it, beside the room the control keeps for it.
#include "shown_controls.h"

#include <algorithm>
#include <string_view>

#include <commctrl.h>

#include "win32/dpi.h"
#include "win32/form_window.h"
#include "win32/wide_text.h"
#include "support/files.h"
#include "win32_window.h"

namespace songhuo::testing {
namespace {

using Shown = window_cases::WindowsUnderTest::ShownControl;

std::wstring kindOf(HWND w) {
    wchar_t kind[64] = {};
    GetClassNameW(w, kind, 64);
    return kind;
}

std::wstring wideTextOf(HWND w) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
    return text;
}

BOOL CALLBACK collect(HWND w, LPARAM found) {
    const std::wstring kind = kindOf(w);
    // The system's: dialogs and message boxes, menus, tips, a drop-down
    // list's list, the input method's windows.
    for (const wchar_t* system : {L"#32770", L"#32768", L"tooltips_class32", L"ComboLBox", L"IME", L"MSCTFIME UI"}) {
        if (kind == system) return TRUE;
    }
    if (IsWindowVisible(w)) reinterpret_cast<std::vector<HWND>*>(found)->push_back(w);
    return TRUE;
}

// The text's extent drawn by DrawText with these flags, at most width wide.
SIZE drawnExtent(HDC dc, const std::wstring& text, int width, UINT flags) {
    RECT r{0, 0, std::max(width, 1), 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags | DT_CALCRECT);
    return {r.right, r.bottom};
}

void measure(HWND w, Shown& s) {
    const std::wstring kind = kindOf(w);
    const std::wstring text = wideTextOf(w);
    const LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE);
    const UINT dpi = dpiOf(w);
    RECT client{};
    GetClientRect(w, &client);
    s.roomWidth = client.right;
    s.roomHeight = client.bottom;
    HDC dc = GetDC(w);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(w, WM_GETFONT, 0, 0)));
    // What is drawn on one line, up to the last character's ink (the blank
    // right half of a full-width "：" may lie past the edge).
    auto oneLine = [&](const std::wstring& t) {
        const SIZE size = drawnExtent(dc, t, 1 << 20, DT_SINGLELINE | DT_NOPREFIX);
        s.textWidth = size.cx;
        s.textHeight = size.cy;
        ABC last{};
        if (!t.empty() && GetCharABCWidthsW(dc, t.back(), t.back(), &last)) s.textWidth -= std::max(0, last.abcC);
    };
    if (kind == L"Static" && !text.empty()) {
        s.text = narrow(text);
        const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
        if ((style & SS_CENTERIMAGE) || (style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP || (style & SS_TYPEMASK) == SS_SIMPLE) {
            oneLine(text);
        } else {
            const SIZE size = drawnExtent(dc, text, client.right, DT_WORDBREAK | prefix);
            s.textWidth = size.cx;
            s.textHeight = size.cy;
        }
    } else if (kind == L"Button") {
        s.text = narrow(text);
        const LONG_PTR type = style & BS_TYPEMASK;
        oneLine(text);
        if (type == BS_GROUPBOX) {
            s.holdsOthers = true;
            // The caption stands in the frame's top edge, inset from its left.
            s.textWidth += scaled(10, dpi);
            s.textHeight = 0;
        } else if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX || type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON) {
            // The box itself and the room between it and the caption.
            s.textWidth += scaled(13 + 6, dpi);
        } else {
            // The button's edges and the focus rectangle's inset.
            s.textWidth += 2 * scaled(3, dpi);
            s.textHeight += 2 * scaled(2, dpi);
        }
    } else if (kind == L"Edit" && !text.empty()) {
        s.text = narrow(text);
        const DWORD margins = static_cast<DWORD>(SendMessageW(w, EM_GETMARGINS, 0, 0));
        const int inset = LOWORD(margins) + HIWORD(margins);
        if (!(style & ES_MULTILINE)) {
            oneLine(text);
            s.roomWidth = client.right - inset;
        } else if (!(style & WS_VSCROLL)) {
            // A box without a scroll bar must show all it holds.
            const SIZE size = drawnExtent(dc, text, client.right - inset, DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
            s.textWidth = size.cx;
            s.textHeight = size.cy;
            s.roomWidth = client.right - inset;
        } else {
            s.text.clear();  // it scrolls
        }
    } else if (kind == WC_COMBOBOXW && !text.empty()) {
        s.text = narrow(text);
        oneLine(text);
        // The arrow's button and the field's inset.
        s.roomWidth = client.right - GetSystemMetrics(SM_CXVSCROLL) * static_cast<int>(dpi) / 96 - scaled(6, dpi);
        s.roomHeight = client.bottom;
    }
    SelectObject(dc, old);
    ReleaseDC(w, dc);
}

}  // namespace

std::vector<HWND> programWindows() {
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::vector<Shown> shownControls() {
    std::vector<Shown> shown;
    for (HWND window : programWindows()) {
        const bool ofAForm = kindOf(window) == L"SonghuoFormWindow";
        const auto* form = ofAForm ? reinterpret_cast<const FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA))
                                   : nullptr;
        for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (!IsWindowVisible(c)) continue;
            Shown s;
            s.window = narrow(wideTextOf(window));
            const ControlForm* f = form ? form->formOf(c) : nullptr;
            s.name = f ? std::string(f->name) : narrow(kindOf(c)) + " " + narrow(wideTextOf(c));
            RECT r{};
            GetWindowRect(c, &r);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
            s.left = r.left;
            s.top = r.top;
            s.right = r.right;
            s.bottom = r.bottom;
            measure(c, s);
            shown.push_back(std::move(s));
        }
    }
    return shown;
}

void savePicture(HWND window, const std::filesystem::path& path) {
    pump(1500);
    RECT frame;
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const int stride = (width * 3 + 3) & ~3;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
    GdiFlush();
    const DWORD size = static_cast<DWORD>(stride) * static_cast<DWORD>(height);
    constexpr DWORD kHeaders = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    BITMAPFILEHEADER file{0x4D42, kHeaders + size, 0, 0, kHeaders};
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    bytes.append(static_cast<const char*>(bits), size);
    writeBytes(path.string() + ".bmp", bytes);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

}  // namespace songhuo::testing
