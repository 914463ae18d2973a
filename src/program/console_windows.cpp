// The console on Windows: the standard handles where they lead somewhere (a
// console, a file, a pipe), else the console of the program that started
// this one (a window program has none of its own). A console is written and
// read in UTF-16; echo is turned off through the console's input mode while
// a secret is typed.
#include "program/console.h"

#include <windows.h>

#include <mutex>

namespace songhuo {
namespace {

bool isConsole(HANDLE handle) {
    DWORD mode;
    return handle && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

bool leadsSomewhere(HANDLE handle) {
    return handle && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The handle of a standard stream; the parent's console where the program
// has no handle of its own there.
HANDLE standardHandle(DWORD which) {
    const HANDLE own = ::GetStdHandle(which);
    if (leadsSomewhere(own)) return own;
    static std::once_flag attach;
    std::call_once(attach, [] { ::AttachConsole(ATTACH_PARENT_PROCESS); });
    const wchar_t* device = which == STD_INPUT_HANDLE ? L"CONIN$" : L"CONOUT$";
    const HANDLE console = ::CreateFileW(device, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return nullptr;
    ::SetStdHandle(which, console);
    return console;
}

std::wstring wideOf(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

// The console's input mode while echo is off, for the Ctrl+C handler: an
// interrupted prompt must not leave the operator's console blind.
HANDLE silencedInput = nullptr;
DWORD savedMode = 0;

BOOL WINAPI restoreEcho(DWORD) {
    if (silencedInput) ::SetConsoleMode(silencedInput, savedMode);
    return FALSE;  // and on to the usual end of the program
}

}  // namespace

void writeToConsole(ConsoleStream stream, std::string_view utf8) {
    const HANDLE handle = standardHandle(stream == ConsoleStream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (!handle) return;
    DWORD written;
    if (isConsole(handle)) {
        const std::wstring wide = wideOf(utf8);
        ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        ::WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    }
}

std::optional<std::string> readSecretLine(std::string_view prompt) {
    writeToConsole(ConsoleStream::Err, prompt);
    const HANDLE input = standardHandle(STD_INPUT_HANDLE);
    if (!input) return std::nullopt;
    // Character by character, into strings reserved beforehand: no buffer
    // keeps a copy of the password.
    std::wstring wide;
    wide.reserve(256);
    std::string line;
    line.reserve(256);
    bool ended = false;
    if (isConsole(input)) {
        ::GetConsoleMode(input, &savedMode);
        silencedInput = input;
        ::SetConsoleCtrlHandler(restoreEcho, TRUE);
        ::SetConsoleMode(input, (savedMode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT |
                                    ENABLE_PROCESSED_INPUT);
        for (wchar_t c; !ended;) {
            DWORD got = 0;
            if (!::ReadConsoleW(input, &c, 1, &got, nullptr) || got == 0) break;
            if (c == L'\n') ended = true;
            else if (c != L'\r') wide.push_back(c);
        }
        ::SetConsoleMode(input, savedMode);
        ::SetConsoleCtrlHandler(restoreEcho, FALSE);
        silencedInput = nullptr;
        writeToConsole(ConsoleStream::Err, "\n");  // the Enter that was not shown
        if (!wide.empty()) {
            const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                                nullptr, nullptr);
            line.resize(static_cast<std::size_t>(n));
            ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), line.data(), n, nullptr,
                                  nullptr);
            SecureZeroMemory(wide.data(), wide.size() * sizeof(wchar_t));
        }
    } else {
        for (char c; !ended;) {
            DWORD got = 0;
            if (!::ReadFile(input, &c, 1, &got, nullptr) || got == 0) break;
            if (c == '\n') ended = true;
            else line.push_back(c);
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    if (!ended && line.empty()) return std::nullopt;
    return line;
}

}  // namespace songhuo
