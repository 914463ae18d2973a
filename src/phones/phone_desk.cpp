#include "phones/phone_desk.h"

#include <cstdlib>

namespace songhuo {

// No operation a phone runs ends the program; should one ever try, the
// program ends as the counter's would.
void PhoneDesk::endProgram(int exitCode) { std::exit(exitCode); }

std::string PhoneDesk::text(ControlId control) const {
    auto it = boxes_.find({control.window, std::string(control.name)});
    return it == boxes_.end() ? std::string() : it->second;
}

void PhoneDesk::setText(ControlId control, std::string_view utf8) {
    boxes_[{control.window, std::string(control.name)}] = std::string(utf8);
}

}  // namespace songhuo
