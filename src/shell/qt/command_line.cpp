/*
 * Turns Qt's argument list into a CommandLine value and prints nothing itself: the caller gets
 * either an exit code with text for out or err, or the settings to start with. One table of
 * options feeds both the parser and the help text, so the two name the same options. The checks
 * run in a fixed order, and the first that applies decides the result: a parse error, a stray
 * argument, help, version, then the settings.
 */
#include "shell/qt/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>

namespace songhuo {
namespace {

// One entry per option: the parser's option and the help's two lines.
struct Option {
    QCommandLineOption option;
    const char* chinese;
    const char* english;
};

const char* const kVersionLine = "送货明细 · Delivery details " SONGHUO_VERSION "\n";

// The data-dir entry, for example, becomes "  -d, --data-dir <文件夹 folder>", followed by its
// Chinese and its English line, each indented by six spaces.
std::string usageText(const std::vector<Option>& options) {
    std::string text = "用法 · Usage: songhuo [选项 options]\n\n选项 · Options:\n";
    for (const Option& o : options) {
        QString names;
        for (const QString& name : o.option.names()) {
            names += (names.isEmpty() ? "" : ", ") + QString(name.size() == 1 ? "-" : "--") + name;
        }
        if (!o.option.valueName().isEmpty()) names += " " + o.option.valueName();
        text += "  " + names.toStdString() + "\n      " + o.chinese + "\n      " + o.english + "\n";
    }
    return text;
}

// Starts with a line break to stand apart from the option list above it. Only the help carries it;
// usage errors end with the options.
const char* const kDataFolderNote =
    "\n数据文件夹：用 --data-dir 指定的文件夹；否则是程序所在的文件夹（可以写入时）；\n"
    "否则是 $XDG_DATA_HOME/songhuo（通常是 ~/.local/share/songhuo）。\n"
    "Data folder: the one given with --data-dir; else the program's own folder, where it\n"
    "can be written; else $XDG_DATA_HOME/songhuo (normally ~/.local/share/songhuo).\n";

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    const std::vector<Option> options = {
        {QCommandLineOption(QStringList{"d", "data-dir"}, QString(), "<文件夹 folder>"),
         "在这个文件夹里读写数据文件，没有就新建", "read and write the data files in this folder, made where missing"},
        {QCommandLineOption(QStringList{"set-password"}), "在终端上设置管理密码（输入两遍，不回显）后退出",
         "set the administrator password on the terminal (typed twice, not shown) and exit"},
        {QCommandLineOption(QStringList{"h", "help"}), "显示本说明后退出", "show this help and exit"},
        {QCommandLineOption(QStringList{"v", "version"}), "显示版本后退出", "show the version and exit"},
    };
    QCommandLineParser parser;
    for (const Option& o : options) parser.addOption(o.option);

    CommandLine line;
    // Fills the shared result and returns a copy of it, so a failed check can leave the function
    // in one statement.
    const auto usageError = [&](const std::string& what) {
        line.exitCode = 2;
        line.err = "songhuo: " + what + "\n\n" + usageText(options);
        return line;
    };
    // parse() only reports failure, where process() would print a message and end the program by
    // itself.
    if (!parser.parse(arguments)) {
        // The parser gives unknown names without their dashes, so they are put back: "foo" is
        // shown as "--foo", "x" as "-x". Only the first one is named.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString name = unknown.first();
            return usageError("未知的选项 · unknown option: " +
                              (QString(name.size() == 1 ? "-" : "--") + name).toStdString());
        }
        // Reached when the names are known but used wrongly, such as --data-dir as the last
        // argument with no folder after it.
        return usageError("选项用错了 · " + parser.errorText().toStdString());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return usageError("多余的参数 · unexpected argument: " + parser.positionalArguments().first().toStdString());
    }
    if (parser.isSet("help")) {
        line.exitCode = 0;
        line.out = std::string(kVersionLine) + "\n" + usageText(options) + kDataFolderNote;
        return line;
    }
    if (parser.isSet("version")) {
        line.exitCode = 0;
        line.out = kVersionLine;
        return line;
    }
    line.setPassword = parser.isSet("set-password");
    if (parser.isSet("data-dir")) {
        const QString dir = parser.value("data-dir");
        // "--data-dir=" counts as set but has an empty value. With --help or --version it is not
        // reported, since those have already returned.
        if (dir.isEmpty()) return usageError("数据文件夹不能是空的 · the data folder must not be empty");
        // The folder's name as the file system spells it.
        line.dataDir = std::filesystem::path(QFile::encodeName(dir).toStdString());
    }
    return line;
}

}  // namespace songhuo
