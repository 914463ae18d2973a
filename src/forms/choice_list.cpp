/*
 * Keeps no state of its own: the host holds the list and its highlight, and each key reads the
 * highlight back, then shows the rows again or closes the list. A highlight of -1 means no row.
 */
#include "forms/choice_list.h"

#include <algorithm>
#include <string>

#include "forms/runtime.h"

namespace songhuo {

void showChoiceList(Runtime& rt, ControlId box, const std::vector<Choice>& choices, int highlighted) {
    std::vector<std::string> rows;
    rows.reserve(choices.size());
    for (const Choice& c : choices) rows.push_back(decodeGbk(c.row));
    rt.host().showChoices(box, rows, highlighted);
}

void closeChoiceList(Runtime& rt, ControlId box) { rt.host().showChoices(box, {}, -1); }

ListKey choiceListKey(Runtime& rt, ControlId box, const std::vector<Choice>& choices, std::int32_t key) {
    const std::optional<int> highlighted = rt.host().shownChoice(box);
    if (!highlighted) return {};
    switch (key) {
        case kDownKey:
        case kUpKey: {
            // With three rows last is 2: Down goes from -1 to 0 and stays at 2. With no rows last
            // is -1, so Down highlights nothing.
            const int last = static_cast<int>(choices.size()) - 1;
            // Up from the first row goes back to the text as typed.
            const int row = key == kDownKey ? std::min(*highlighted + 1, last) : std::max(*highlighted - 1, -1);
            showChoiceList(rt, box, choices, row);
            return {true};
        }
        case kEscapeKey: closeChoiceList(rt, box); return {true};
        case kEnterKey:
            // The list stays up here; without a highlight it closes and Enter is reported
            // unhandled, left to the caller.
            if (*highlighted >= 0) return {true, *highlighted};
            closeChoiceList(rt, box);
            return {};
        default: return {};
    }
}

}  // namespace songhuo
