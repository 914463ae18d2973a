/*
 * Changes the administrator password in one pass: both entries are read and checked, the agreed
 * one is turned into GBK and hashed, and only then is vip.ini opened. The new hash is staged
 * through StagedFiles and reaches the disk with commit(). Each check that fails leaves through one
 * lambda, which says the reason and gives exit code 1. All talk goes through the PasswordTerminal
 * handed in; ConsoleTerminal merely forwards to the console functions.
 */
#include "program/set_password.h"

#include <cstdio>

#include "platform/file_system.h"
#include "platform/ini.h"
#include "program/console.h"
#include "program/password.h"

namespace songhuo {
namespace {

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

std::optional<std::string> ConsoleTerminal::readSecret(std::string_view prompt) { return readSecretLine(prompt); }

void ConsoleTerminal::say(std::string_view line) {
    writeToConsole(ConsoleStream::Out, line);
    writeToConsole(ConsoleStream::Out, "\n");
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
    // Tested before either entry is dereferenced. A missing entry is not an empty one: the end of
    // input is refused here, two empty entries by the check further down.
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
    // File number 0 means there is nothing to read, so the content counts as empty.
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
    // A value here is a failure. Its message is GBK text and is decoded for the terminal, which
    // takes UTF-8.
    if (const std::optional<FileError> failure = files.commit()) {
        return refuse(decodeGbk(saveFailureMessage(*failure)));
    }
    const std::string shown = utf8Of(vip);
    terminal.say("新密码已保存到 " + shown + "。(The new password is stored in " + shown + ".)");
    return 0;
}

}  // namespace songhuo
