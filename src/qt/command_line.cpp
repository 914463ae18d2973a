#include "qt/command_line.h"

#include <QFile>

namespace songhuo {

CommandLine parseCommandLine(const QStringList& arguments) {
    std::vector<std::string> bytes;
    bytes.reserve(static_cast<std::size_t>(arguments.size()));
    // Each argument as the file system spells it, as it came in argv.
    for (const QString& argument : arguments) bytes.push_back(QFile::encodeName(argument).toStdString());
    return parseCommandLine(bytes);
}

}  // namespace songhuo
