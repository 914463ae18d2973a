// The program's start once the command line has been read and the
// QApplication made: the host on the chosen data folder, then the windows.
#pragma once

#include "program/data_folder.h"

namespace songhuo {

// Names the program to the desktop: its version and the id of its desktop
// entry, icons and metainfo.
void nameApplication();

// Qt's own texts (the buttons of message boxes, the file and print dialogs,
// the edit boxes' context menu) in Chinese, the program's language on every
// system, whatever the system's locale: Qt's translation qtbase_zh_CN, from
// Qt's translations folder; and Chinese as Qt's default locale, for the
// dates and sizes those dialogs show. False where the translation is not
// installed (the texts stay English).
bool translateQt();

// An unusable folder is reported (titled "错误") and 1 returned without a
// window opened. Otherwise the program runs and ends the process itself.
int startProgram(const DataFolder& folder);

}  // namespace songhuo
