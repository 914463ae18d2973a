// Fonts for the windows on Linux, where the Windows faces that the forms
// name ("宋体") are not installed: each is replaced by an installed face of
// the same kind that covers Chinese, found through fontconfig, so that every
// caption renders instead of showing boxes.
#pragma once

#include <QFont>
#include <QString>

#include "forms/form.h"

namespace songhuo {

// The installed face that fontconfig picks for Simplified Chinese within a
// generic family ("serif", "sans-serif"); empty where no installed face
// covers Chinese.
QString chineseFace(const char* genericFamily);

// Makes the Windows Chinese faces resolve to installed ones and gives the
// application its default font: the system's Chinese face at 12 pixels, the
// size of the Windows default for these windows. Needs a QGuiApplication.
void installProgramFonts();

// A LOGFONT as a QFont: character height (negative) or cell height in
// pixels, weight, italic, underline, strike-out, pitch and family as a style
// hint; an empty face is the system's default face for the character set.
// The precision and quality fields have no match here and are left out.
QFont fontOf(const LogFont& logFont);

}  // namespace songhuo
