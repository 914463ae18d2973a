// The console the program was started from, for the command line's texts
// and --set-password. One implementation per system (console_posix.cpp,
// console_windows.cpp).
//
// Texts are UTF-8 here. On Linux they go to the descriptors as they are. On
// Windows a console is written in UTF-16 (WriteConsoleW), so that Chinese
// shows whatever the console's code page; output sent to a file or a pipe
// gets the UTF-8 bytes; a program without a console of its own (a window
// program) writes to the console of the one that started it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace songhuo {

enum class ConsoleStream { Out, Err };

void writeToConsole(ConsoleStream stream, std::string_view utf8);

// Shows the prompt on standard error and reads one line from standard input,
// without showing what is typed where that is a terminal or console (a
// password can also be piped in, as UTF-8); nothing at the end of the input.
// Echo comes back however the reading ends, an interruption included.
std::optional<std::string> readSecretLine(std::string_view prompt);

}  // namespace songhuo
