// The terminal on Linux: the standard descriptors, echo turned off through
// termios while a secret is typed.
#include "program/console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace songhuo {
namespace {

// The terminal's settings while echo is off, for the signal handler: an
// interrupted prompt must not leave the operator's terminal blind.
termios savedSettings;
volatile std::sig_atomic_t echoIsOff = 0;

void restoreEchoAndDie(int signal) {
    if (echoIsOff) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedSettings);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void writeToConsole(ConsoleStream stream, std::string_view utf8) {
    std::FILE* file = stream == ConsoleStream::Out ? stdout : stderr;
    std::fwrite(utf8.data(), 1, utf8.size(), file);
    std::fflush(file);
}

std::optional<std::string> readSecretLine(std::string_view prompt) {
    writeToConsole(ConsoleStream::Err, prompt);
    const bool quiet = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &savedSettings) == 0;
    using Handler = void (*)(int);
    Handler oldInt = SIG_DFL, oldTerm = SIG_DFL, oldQuit = SIG_DFL;
    if (quiet) {
        oldInt = std::signal(SIGINT, restoreEchoAndDie);
        oldTerm = std::signal(SIGTERM, restoreEchoAndDie);
        oldQuit = std::signal(SIGQUIT, restoreEchoAndDie);
        termios silent = savedSettings;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        silent.c_lflag |= ECHONL;
        echoIsOff = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent) == 0;
    }
    // Byte by byte straight from the descriptor: no stream buffer keeps a
    // copy of the password, and the string is reserved so that growing it
    // leaves none behind either.
    std::string line;
    line.reserve(256);
    bool ended = false;
    for (char c; !ended;) {
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (c == '\n') ended = true;
        else line.push_back(c);
    }
    if (quiet) {
        if (echoIsOff) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedSettings);
        echoIsOff = 0;
        std::signal(SIGINT, oldInt);
        std::signal(SIGTERM, oldTerm);
        std::signal(SIGQUIT, oldQuit);
    }
    if (!ended && line.empty()) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a password piped from a Windows text file
    return line;
}

}  // namespace songhuo
