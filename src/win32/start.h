// The Windows program's start once the command line has been read: the
// host on the chosen data folder, then the windows.
#pragma once

#include "program/data_folder.h"

namespace songhuo {

// An unusable folder is reported (titled "错误") and 1 returned without a
// window opened. Otherwise the program runs and ends the process itself.
int startProgram(const DataFolder& folder);

}  // namespace songhuo
