// A window built from its form as native Win32 controls: EDIT boxes,
// STATIC labels, BUTTONs, group boxes and progress bars, each at its stored
// place scaled to the window's DPI, with its caption, colours, font, input
// mode, length limit, lines and scroll bar, Tab order and bound events.
// Nothing about a control comes from anywhere but the form.
//
// Every control is a child of the window itself, a group box's too (placed
// within the box's rectangle): a group box passes no notification on, and
// the window is where the handlers are bound.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form.h"
#include "forms/host.h"
#include "win32/fonts.h"

namespace songhuo {

class Runtime;

class FormWindow {
public:
    FormWindow(const WindowForm& form, Runtime& runtime);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    const WindowForm& form() const { return form_; }
    HWND handle() const { return window_; }
    // The control of this form name; nullptr for none and for timers.
    HWND control(std::string_view name) const;
    // The form of the control with this handle; nullptr for none of ours.
    const ControlForm* formOf(HWND control) const;

    // An edit box's content or the caption of a label, button or group box,
    // as UTF-8. Several-line boxes give and take line ends as CR LF.
    std::string text(std::string_view name) const;
    void setText(std::string_view name, std::string_view utf8);
    void setTextColor(std::string_view name, Rgb color);
    // A progress bar at value of maximum; its text() is then "value/maximum".
    void setProgress(std::string_view name, int value, int maximum);
    // Gives the control the focus; a one-line box has its text selected.
    void focus(std::string_view name);

    // Moves or stretches the window (its frame's left and top, its client
    // area's height) or a control, in pixels at 96 DPI.
    void setGeometry(Geometry what, int pixels);
    void setGeometry(std::string_view name, Geometry what, int pixels);
    // A control's place in the client area, in pixels at 96 DPI.
    std::optional<Rect> place(std::string_view name) const;

    // The list of choices under an edit box (see Host::showChoices), and its
    // highlighted row; nothing while no list is up.
    void showChoices(std::string_view box, const std::vector<std::string>& rowsUtf8, int highlighted);
    std::optional<int> shownChoice(std::string_view box) const;
    // The list control of a box, once it has been shown; nullptr before.
    HWND choiceList(std::string_view box) const;

    void show();
    void hide();
    UINT dpi() const;

    // Runs once a close request that no handler takes has closed the window.
    std::function<void()> onClosed;
    // Whether a handler bound in the form is running now: the window must
    // not be deleted under it.
    bool busy() const { return running_ > 0; }

private:
    struct Control {
        explicit Control(const ControlForm* f) : form(f) {}
        const ControlForm* form;
        HWND handle = nullptr;
        Rect place{};  // in the client area, at 96 DPI
        Font font;     // its own font, where the form gives one
        UINT_PTR timer = 0;
        HWND list = nullptr;  // the list of choices under it, once shown
        std::optional<Rgb> textColor;  // set by the program, in place of the form's
        int pressedRow = -1;  // the row of the list a click began on
    };

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK controlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR self);
    static LRESULT CALLBACK listProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleControl(Control& c, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleList(Control& c, UINT message, WPARAM wParam, LPARAM lParam);

    void build();
    void create(Control& c);
    void layOut();
    void placeControl(const Control& c);
    void placeList(const Control& c);
    void resizeClient();
    Control* find(std::string_view name);
    const Control* find(std::string_view name) const;
    Control* find(HWND handle);
    void moveFocus(HWND from, bool backwards);
    // Whether the integer box would still hold integer text once the
    // message had taken its effect.
    bool admits(const Control& c, UINT message, WPARAM wParam) const;
    HBRUSH brush(Rgb color);

    const WindowForm& form_;
    Runtime& runtime_;
    HWND window_ = nullptr;
    std::vector<Control> controls_;
    std::vector<HWND> tabChain_;
    HWND lastFocus_ = nullptr;
    Font defaultFont_;
    UINT fontDpi_ = 0;
    std::map<std::uint32_t, HBRUSH> brushes_;
    int clientWidth_ = 0, clientHeight_ = 0;  // at 96 DPI
    bool building_ = true;
    int running_ = 0;
};

// The virtual-key shift state of the key being handled: 1 Shift, 2 Ctrl,
// 4 Alt, added up.
std::int32_t shiftState();

}  // namespace songhuo
