// Form data: the declared layout of a window, from which the host builds it.
//
// A window form holds, for every control, its form name (which is also the
// name every operation uses for it), kind, parent group box, stored position
// and size, caption, colours, font, input mode, length limit, lines, tab-order
// number and the events bound to the program's handlers. It is the one source
// of these facts: the Qt windows are built from it and checked against it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace songhuo {

class Runtime;

enum class WindowId { Main, Login, Payment, Price, Import, MonthStatements, Containers, Tickets, Phones };

// A control by its window and form name, for example MainWindow's 编辑框1.
struct ControlId {
    WindowId window;
    std::string_view name;  // UTF-8, as in the form
    friend bool operator==(const ControlId&, const ControlId&) = default;
};

// Progress: a bar that fills as a long operation goes on (Host::setProgress).
// Squares: a picture of black and white squares (the QR code of the phones'
// pairing address), its text the rows, one line each of 1 (black) and 0
// (white), drawn as large square modules as the control holds, centred, on
// white.
enum class ControlKind { Edit, Label, Button, GroupBox, Timer, Progress, Squares };

// Normal: any text. ReadOnly: the operator cannot change it. Password: every
// character shows as "*". Integer: only an optional minus sign and digits
// within the signed 32-bit range.
enum class InputMode { Normal, ReadOnly, Password, Integer };

struct Rect {
    int left, top, width, height;
};

struct Rgb {
    std::uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255};

// A font in the terms of the Windows LOGFONT structure.
struct LogFont {
    int height;  // negative: character height in pixels
    int width, escapement, orientation, weight;
    bool italic, underline, strikeOut;
    int charSet, outPrecision, clipPrecision, quality, pitchAndFamily;
    std::string_view faceName;  // empty: the system's default face for charSet
};

using Handler = void (*)(Runtime&);
// Key-down: the virtual-key code (13 for Enter) and the shift state.
using KeyHandler = void (*)(Runtime&, std::int32_t key, std::int32_t shift);
// A click on a row of the list of choices under an edit box.
using ChoiceHandler = void (*)(Runtime&, int row);

struct ControlForm {
    std::string_view name;
    ControlKind kind;
    std::string_view parent = {};  // the group box that holds it; empty: the window
    Rect stored;              // left and top relative to the parent
    std::string_view caption = {};  // labels, buttons, group boxes (UTF-8)
    std::optional<Rgb> textColor = {};
    std::optional<Rgb> background = {};
    const LogFont* font = nullptr;  // nullptr: the default font
    InputMode mode = InputMode::Normal;
    int maxLength = 0;  // characters; 0: no limit
    bool multiLine = false;
    bool verticalScrollBar = false;
    int tabOrder = -1;  // -1: cannot take the focus
    Handler onClick = nullptr;
    KeyHandler onKeyDown = nullptr;
    Handler onChange = nullptr;
    ChoiceHandler onChoose = nullptr;
    Handler onTick = nullptr;
    int intervalMs = 0;  // timers
};

struct WindowForm {
    WindowId id;
    std::string_view caption;
    Rect stored;
    bool visible;
    Handler onCreated;
    Handler onCloseRequest;  // nullptr: closing just closes
    std::span<const ControlForm> controls;

    const ControlForm* find(std::string_view name) const {
        for (const ControlForm& c : controls) {
            if (c.name == name) return &c;
        }
        return nullptr;
    }
};

}  // namespace songhuo
