// The command line of the Qt program: the one parser of program/command_line.h,
// given Qt's list of arguments.
#pragma once

#include <QStringList>

#include "program/command_line.h"

namespace songhuo {

// arguments: the program's name first, as argv.
CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace songhuo
