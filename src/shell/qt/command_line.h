// The command line, read before Qt starts a window system: --help and
// --version work on a terminal without a display, and a mistyped option ends
// the program before any window opens. Every text is in Chinese and English.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <QStringList>

namespace songhuo {

struct CommandLine {
    // Where set, the program ends at once with this code, having printed
    // out (to stdout) and err (to stderr): help, version, usage errors.
    std::optional<int> exitCode;
    std::string out, err;

    std::optional<std::filesystem::path> dataDir;  // -d, --data-dir
    bool setPassword = false;                      // --set-password
};

// arguments: the program's name first, as argv.
CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace songhuo
