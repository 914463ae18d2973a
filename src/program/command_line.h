// The command line, read before any window system starts: --help and
// --version work on a terminal or console without a display, and a
// mistyped option ends the program before any window opens. Every text is in
// Chinese and English. One parser for both programs, the Qt one and the
// Windows one.
//
// The rules, as usual for GNU-style programs: long options as --name or
// --name=value (the value may also be the next argument), short ones as -x,
// several together as -hv, and a short option's value joined (-dFOLDER) or
// the next argument; "--" ends the options. Anything else (an unknown option,
// a missing or unexpected value, an argument that is no option) is a usage
// error.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace songhuo {

struct CommandLine {
    // Where set, the program ends at once with this code, having printed
    // out (to stdout) and err (to stderr): help, version, usage errors.
    std::optional<int> exitCode;
    std::string out, err;  // UTF-8

    std::optional<std::filesystem::path> dataDir;  // -d, --data-dir
    bool setPassword = false;                      // --set-password
};

// arguments: the program's name first, as argv, in UTF-8 (on Linux: the
// bytes as given, which name files as they are).
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace songhuo
