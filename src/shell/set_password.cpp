#include "shell/set_password.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "platform/ini.h"
#include "shell/password.h"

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

// Wipes the secrets it holds when the command ends, however it ends.
struct Secrets {
    std::optional<std::string> first, second;
    std::optional<Text> gbk;
    ~Secrets() {
        if (first) wipePassword(*first);
        if (second) wipePassword(*second);
        if (gbk) wipePassword(*gbk);
    }
};

constexpr const char* kUnchanged = "密码没有改变。(The password was not changed.)";

}  // namespace

std::optional<std::string> ConsoleTerminal::readSecret(std::string_view prompt) {
    std::fwrite(prompt.data(), 1, prompt.size(), stderr);
    std::fflush(stderr);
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

void ConsoleTerminal::say(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int setPasswordCommand(const Path& dataFolder, PasswordTerminal& terminal, Disk& disk) {
    const Path vip = dataFolder / "vip.ini";
    const Text section = "999999"_gbk, key = "密码"_gbk;
    const auto refuse = [&](const std::string& why) {
        terminal.say(why + " " + kUnchanged);
        return 1;
    };
    Secrets s;
    s.first = terminal.readSecret("新密码 (new password): ");
    if (s.first) s.second = terminal.readSecret("再输入一遍 (repeat it): ");
    if (!s.first || !s.second) return refuse("没有读到密码。(No password was read.)");
    if (*s.first != *s.second) return refuse("两次输入的密码不一致。(The two entries differ.)");
    if (s.first->empty()) return refuse("密码不能为空。(The password must not be empty.)");
    s.gbk = encodeGbk(*s.first);
    if (!s.gbk) {
        return refuse("密码含有GBK（代码页936）不能表示的字符。"
                      "(The password holds a character outside GBK, code page 936.)");
    }
    const std::optional<Text> hash = hashPassword(*s.gbk);
    if (!hash) return refuse("无法计算密码的散列值（内存不足？）。(The password could not be hashed: out of memory?)");

    StagedFiles files(dataFolder, disk);
    const std::int32_t fileNo = files.openFile(vip);
    const Text content = fileNo ? files.readAllText(fileNo) : Text();
    // A file saved in UTF-8 without its mark reads as GBK: a GBK line put
    // into it would leave it half one encoding, half the other.
    if (iniEncodingOf(content) == IniEncoding::Gbk &&
        readIniEntry(content, section, key).state == IniEntry::State::Unreadable) {
        return refuse(
            "vip.ini 似乎是以不带BOM的UTF-8保存的。请先用编辑器把它另存为 ANSI（GBK）、带BOM的UTF-8 或 "
            "Unicode 编码，再运行本命令。(vip.ini seems to be UTF-8 without a byte-order mark: save it as "
            "ANSI/GBK, UTF-8 with BOM or Unicode first, then run this command again.)");
    }
    files.writeIniItem(vip, section, key, *hash);
    if (const std::optional<FileError> failure = files.commit()) {
        return refuse(decodeGbk(saveFailureMessage(*failure)));
    }
    terminal.say("新密码已保存到 " + vip.string() + "。(The new password is stored in " + vip.string() + ".)");
    return 0;
}

}  // namespace songhuo
