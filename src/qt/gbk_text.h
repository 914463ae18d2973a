// The program's GBK texts in the windows that are not built from a form
// (the statement and the chart), which show them directly.
#pragma once

#include <QString>

#include "platform/text.h"

namespace songhuo {

inline QString fromGbk(const Text& text) { return QString::fromStdString(decodeGbk(text)); }

}  // namespace songhuo
