// Handlers that a form binds where a key or a name taken only leads on: the
// operator fills a window from its top box to its last, Enter in each going
// on to the next, and the last Enter doing what the window's button does.
// Written once here, so that the form table itself says where Enter leads.
#pragma once

#include <cstdint>

#include "forms/choice_list.h"
#include "forms/form.h"
#include "forms/runtime.h"

namespace songhuo {

// The focus to the box next.
template <const ControlId& next>
void focusOn(Runtime& rt) {
    rt.setFocus(next);
}

// Enter goes on to the box next; every other key is the box's own.
template <const ControlId& next>
void enterGoesTo(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kEnterKey) rt.setFocus(next);
}

// Enter does what the window's button does.
template <Handler action>
void enterDoes(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kEnterKey) action(rt);
}

}  // namespace songhuo
