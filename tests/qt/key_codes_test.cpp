/*
 * Turns each row of a table into a Qt key press and checks the two numbers derived from it, the
 * Windows key code and the sum of the held modifiers.
 */
#include "qt/key_codes.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

namespace songhuo {
namespace {

TEST(KeyCodesTest, KeysArriveAsTheirWindowsVirtualKeyCodes) {
    const struct {
        const char* what;
        // One Qt key can lead to two codes: Key_5 gives '5', which is 53, but 101 with
        // KeypadModifier. Shift+1 arrives as Key_Exclam and has to lead back to '1'.
        int key;
        Qt::KeyboardModifiers modifiers;
        // shift adds 1 for Shift, 2 for Ctrl and 4 for Alt, so Alt+Shift gives 5; KeypadModifier
        // adds nothing.
        std::int32_t code, shift;
    } cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, 13, 0},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 13, 0},
        {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, 13, 1},
        {"Ctrl+keypad Enter", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, 13, 2},
        {"Alt+Shift+Enter", Qt::Key_Return, Qt::AltModifier | Qt::ShiftModifier, 13, 5},
        {"letter", Qt::Key_A, Qt::NoModifier, 'A', 0},
        {"digit", Qt::Key_5, Qt::NoModifier, '5', 0},
        {"keypad digit", Qt::Key_5, Qt::KeypadModifier, 101, 0},
        {"shifted digit", Qt::Key_Exclam, Qt::ShiftModifier, '1', 1},
        {"minus", Qt::Key_Minus, Qt::NoModifier, 189, 0},
        {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, 109, 0},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 9, 0},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, 27, 0},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, 8, 0},
        {"F1", Qt::Key_F1, Qt::NoModifier, 112, 0},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, 46, 0},
        {"unknown", Qt::Key_LaunchMail, Qt::NoModifier, 0, 0},
    };
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(virtualKeyCode(event), c.code) << c.what;
        EXPECT_EQ(shiftState(event), c.shift) << c.what;
    }
}

}  // namespace
}  // namespace songhuo
