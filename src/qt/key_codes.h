// Keys as the key handlers receive them: the Windows virtual-key code and
// shift state, whatever the keyboard layout that Qt saw them through.
#pragma once

#include <cstdint>

class QKeyEvent;

namespace songhuo {

// Enter, of the main keyboard and of the keypad alike.
inline constexpr std::int32_t kEnterKey = 13;

// 13 for Enter, of the main keyboard and of the keypad alike; letters and
// digits as their upper-case ASCII codes; keypad digits 96 to 105; the
// function, editing and punctuation keys as on a US keyboard, the shifted
// symbols as their unshifted key. 0 for a key without a code.
std::int32_t virtualKeyCode(const QKeyEvent& event);

// 1 Shift, 2 Ctrl, 4 Alt, added up.
std::int32_t shiftState(const QKeyEvent& event);

}  // namespace songhuo
