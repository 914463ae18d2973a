// A list of choices under a box: the rows, one of them highlighted or none,
// and the keys that work it while it is up (Down and Up move the highlight,
// Esc closes it and keeps the text, Enter on a highlighted row takes it).
// The customer boxes and the payment window's way box offer theirs so.
#pragma once

#include <cstdint>
#include <vector>

#include "forms/form.h"
#include "lookup/name_index.h"

namespace songhuo {

class Runtime;

// The keys the lists and the Enter chains of the boxes act on, as the hosts
// deliver them: Enter of the main keyboard and of the keypad alike, whatever
// Shift or Ctrl.
inline constexpr std::int32_t kEnterKey = 13, kEscapeKey = 27, kUpKey = 38, kDownKey = 40;

void showChoiceList(Runtime& rt, ControlId box, const std::vector<Choice>& choices, int highlighted);
void closeChoiceList(Runtime& rt, ControlId box);

// What a key did to the list under the box (choices: what the list shows
// for the box's text): whether the key was the list's, and the row that
// Enter takes, if any, for the caller to take. Every key while no list is
// up, and any key but those four, is not the list's.
struct ListKey {
    bool handled = false;
    int take = -1;
};
ListKey choiceListKey(Runtime& rt, ControlId box, const std::vector<Choice>& choices, std::int32_t key);

}  // namespace songhuo
