// songhuo --set-password: sets the administrator password from the terminal,
// so that no one has to edit vip.ini by hand.
//
// The new password is asked for twice without echo; when both agree, its
// hash (see password.h) is stored as "密码" in section "999999" of the data
// folder's vip.ini, through one StagedFiles commit like every operation: the
// file is created where missing and otherwise keeps its encoding and every
// other byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/disk.h"
#include "platform/staged_files.h"

namespace songhuo {

// The terminal the command talks through, in UTF-8.
class PasswordTerminal {
public:
    virtual ~PasswordTerminal() = default;
    // Shows the prompt and reads one line without showing what is typed;
    // nothing at the end of the input.
    virtual std::optional<std::string> readSecret(std::string_view prompt) = 0;
    // Prints one line for the operator.
    virtual void say(std::string_view line) = 0;
};

// The process's own terminal or console (program/console.h): prompts on
// standard error, the password read from standard input with echo turned off
// where that is a terminal or console (a password can also be piped in),
// messages on standard output.
class ConsoleTerminal : public PasswordTerminal {
public:
    std::optional<std::string> readSecret(std::string_view prompt) override;
    void say(std::string_view line) override;
};

// Runs the command on the data folder; the process's exit code: 0 when the
// password was stored, 1 when it was not (and nothing was changed).
int setPasswordCommand(const Path& dataFolder, PasswordTerminal& terminal, Disk& disk = systemDisk());

}  // namespace songhuo
