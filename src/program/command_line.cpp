/*
 * Turns the argument list into a CommandLine in two stages. One pass over the arguments looks
 * names up in kOptions and only records what it finds: flags, the folder, and the first mistake of
 * each kind. The checks after the loop then decide, mistakes first, then help, version and the
 * folder. The same table produces the help text, so parsing and help share one list of options.
 */
#include "program/command_line.h"

#include "platform/file_system.h"
#include "program/data_folder.h"

namespace songhuo {
namespace {

// One entry per option: its names, its value's name (empty: it takes none)
// and the help's two lines.
struct Option {
    char shortName;  // 0: none
    const char* longName;
    const char* valueName;
    const char* chinese;
    const char* english;
};

// Long names stand without their dashes, and the order here is the order in the help. A new entry
// also needs its own handling in take.
constexpr Option kOptions[] = {
    {'d', "data-dir", "<文件夹 folder>", "在这个文件夹里读写数据文件，没有就新建",
     "read and write the data files in this folder, made where missing"},
    {0, "set-password", "", "在终端上设置管理密码（输入两遍，不回显）后退出",
     "set the administrator password on the terminal (typed twice, not shown) and exit"},
    {'h', "help", "", "显示本说明后退出", "show this help and exit"},
    {'v', "version", "", "显示版本后退出", "show the version and exit"},
};

// SONGHUO_VERSION must be a string literal, since it is joined to its neighbours at compile time.
const char* const kVersionLine = "送货明细 · Delivery details " SONGHUO_VERSION "\n";

std::string usageText() {
    std::string text = "用法 · Usage: songhuo [选项 options]\n\n选项 · Options:\n";
    for (const Option& o : kOptions) {
        std::string names;
        if (o.shortName) names = std::string("-") + o.shortName + ", ";
        names += std::string("--") + o.longName;
        if (*o.valueName) names += std::string(" ") + o.valueName;
        text += "  " + names + "\n      " + o.chinese + "\n      " + o.english + "\n";
    }
    return text;
}

const Option* findLong(std::string_view name) {
    for (const Option& o : kOptions) {
        if (name == o.longName) return &o;
    }
    return nullptr;
}

const Option* findShort(char name) {
    for (const Option& o : kOptions) {
        // The first test keeps a zero character from matching an entry that has no short name.
        if (o.shortName && name == o.shortName) return &o;
    }
    return nullptr;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    const auto usageError = [&](const std::string& what) {
        // Starting afresh drops a setPassword recorded earlier in the pass, so a usage error
        // carries no request with it.
        line = CommandLine{};
        line.exitCode = 2;
        line.err = "songhuo: " + what + "\n\n" + usageText();
        return line;
    };
    // An unknown option is told before any other mistake, and before any
    // option is acted on: "--help --bogus" is an error too.
    std::string firstProblem, firstUnexpected;
    bool help = false, version = false;
    std::optional<std::string> dataDir;
    const auto take = [&](const Option& o, const std::string& shown, std::optional<std::string> value,
                          std::size_t& next) {
        // next is the main loop's own index, so taking the following argument as a value also
        // makes the loop skip it. That argument is not examined: "-d --help" names a folder called
        // "--help".
        if (*o.valueName) {
            if (!value) {
                if (next >= arguments.size()) {
                    if (firstProblem.empty()) firstProblem = "选项 " + shown + " 缺少值 · missing value after " + shown;
                    return;
                }
                value = arguments[next++];
            }
            // A repeated option overwrites the earlier folder, so the last one counts.
            dataDir = *value;
        } else if (value) {
            if (firstProblem.empty()) firstProblem = "选项 " + shown + " 不带值 · unexpected value after " + shown;
        } else if (o.longName == std::string_view("help")) {
            help = true;
        } else if (o.longName == std::string_view("version")) {
            version = true;
        } else {
            line.setPassword = true;
        }
    };
    bool optionsEnded = false;
    std::optional<std::string> unknown;
    for (std::size_t i = 1; i < arguments.size();) {
        const std::string& argument = arguments[i++];
        // A lone "-" is too short to be an option and counts as an unexpected argument, as does
        // "-h" after "--".
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            if (firstUnexpected.empty()) firstUnexpected = argument;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument.starts_with("--")) {
            // The first "=" splits name from value, so the value may contain more of them. In
            // "--data-dir=a=b" eq is 10, the name is the 8 characters from 2, and the value is
            // "a=b".
            const std::size_t eq = argument.find('=');
            const std::string name = argument.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
            const Option* o = findLong(name);
            if (!o) {
                if (!unknown) unknown = "--" + name;
                continue;
            }
            take(*o, "--" + name, eq == std::string::npos ? std::nullopt : std::optional(argument.substr(eq + 1)), i);
        } else {
            for (std::size_t k = 1; k < argument.size(); ++k) {
                const Option* o = findShort(argument[k]);
                if (!o) {
                    if (!unknown) unknown = std::string("-") + argument[k];
                    continue;
                }
                // An option that takes a value swallows the rest of its group: "-hd/srv" is -h and
                // then -d with "/srv", while "-dh" names the folder "h". As the last letter it
                // gets its value from the next argument.
                if (*o->valueName && k + 1 < argument.size()) {
                    take(*o, std::string("-") + argument[k], argument.substr(k + 1), i);
                    break;
                }
                take(*o, std::string("-") + argument[k], std::nullopt, i);
            }
        }
    }
    if (unknown) return usageError("未知的选项 · unknown option: " + *unknown);
    if (!firstProblem.empty()) return usageError("选项用错了 · " + firstProblem);
    if (!firstUnexpected.empty()) return usageError("多余的参数 · unexpected argument: " + firstUnexpected);
    // Help wins over version, so "-hv" prints the help, which opens with the version line anyway.
    // The reset again drops setPassword.
    if (help) {
        line = CommandLine{};
        line.exitCode = 0;
        line.out = std::string(kVersionLine) + "\n" + usageText() + dataFolderNote();
        return line;
    }
    if (version) {
        line = CommandLine{};
        line.exitCode = 0;
        line.out = kVersionLine;
        return line;
    }
    if (dataDir) {
        // "--data-dir=" reaches this point with a value that is present but empty. Coming after
        // help and version, the check does not stop those two.
        if (dataDir->empty()) return usageError("数据文件夹不能是空的 · the data folder must not be empty");
        line.dataDir = pathFromUtf8(*dataDir);
    }
    // exitCode is still unset here, which tells the caller to go on.
    return line;
}

}  // namespace songhuo
