// The program's GBK texts in the windows that are not built from a form
// (the statement and the chart), which show them and take them from the
// operator directly.
#pragma once

#include <optional>

#include <QString>

#include "platform/text.h"

namespace songhuo {

inline QString fromGbk(const Text& text) { return QString::fromStdString(decodeGbk(text)); }

// Nothing where the text holds a character that code page 936 lacks.
inline std::optional<Text> toGbk(const QString& text) { return encodeGbk(text.toStdString()); }

}  // namespace songhuo
