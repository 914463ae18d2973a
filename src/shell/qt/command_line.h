// The command line of the Qt program: the one parser of shell/command_line.h,
// given Qt's list of arguments.
#pragma once

#include <QStringList>

#include "shell/command_line.h"

namespace songhuo {

// arguments: the program's name first, as argv.
CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace songhuo
