// The pieces every form table is written with: a control of each kind with
// the settings most of its kind share, changed where one differs (with).
#pragma once

#include <string_view>

#include "forms/form.h"

namespace songhuo::form_builders {

using K = ControlKind;
using M = InputMode;

// A normal edit box: black on white, one line.
constexpr ControlForm edit(ControlId id, std::string_view parent, Rect r, int tabOrder, M mode = M::Normal) {
    return {.name = id.name, .kind = K::Edit, .parent = parent, .stored = r, .textColor = kBlack,
            .background = kWhite, .mode = mode, .tabOrder = tabOrder};
}

constexpr ControlForm label(ControlId id, std::string_view parent, Rect r, std::string_view caption,
                            Rgb color = kBlack) {
    return {.name = id.name, .kind = K::Label, .parent = parent, .stored = r, .caption = caption, .textColor = color};
}

constexpr ControlForm button(ControlId id, std::string_view parent, Rect r, std::string_view caption,
                             int tabOrder, Handler onClick) {
    return {.name = id.name, .kind = K::Button, .parent = parent, .stored = r, .caption = caption,
            .tabOrder = tabOrder, .onClick = onClick};
}

constexpr ControlForm groupBox(ControlId id, Rect r, std::string_view caption) {
    return {.name = id.name, .kind = K::GroupBox, .stored = r, .caption = caption};
}

template <typename Control>
constexpr Control with(Control c, auto change) {
    change(c);
    return c;
}

// A control's key-down handler, for with: with(edit(...), onKey(handler)).
constexpr auto onKey(KeyHandler keyDown) {
    return [keyDown](ControlForm& c) { c.onKeyDown = keyDown; };
}

// The window itself, as a control's parent.
inline constexpr std::string_view kTop{};

constexpr ControlForm progressBar(ControlId id, std::string_view parent, Rect r) {
    return {.name = id.name, .kind = K::Progress, .parent = parent, .stored = r};
}

constexpr ControlForm squares(ControlId id, std::string_view parent, Rect r) {
    return {.name = id.name, .kind = K::Squares, .parent = parent, .stored = r};
}

}  // namespace songhuo::form_builders
