// The command line as both programs read it: options, their values, help,
// version and usage errors with their exit codes.
#include "program/command_line.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/file_system.h"

namespace songhuo {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The program's name goes in front as element zero, so the cases list only what a user types after
// it. The vector is taken by value, which keeps the insertion away from the caller's list.
CommandLine parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "songhuo");
    return parseCommandLine(arguments);
}

// Used for trace messages only: arguments are not quoted, so one containing a blank looks like
// two.
std::string joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments) text += (text.empty() ? "" : " ") + a;
    return text;
}

TEST(CommandLine, TheOptionsAndTheirValuesInEveryWritingOfThem) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> dataDir;  // UTF-8
        bool setPassword;
    };
    // A short option takes its value attached or as the next argument, a long one after "=" or as
    // the next argument. Only the first "=" separates, so "--data-dir=a=b" gives "a=b". A lone
    // "--" ends the options and adds nothing.
    const std::vector<Case> cases = {
        {{}, std::nullopt, false},
        {{"-d", "/srv/店"}, "/srv/店", false},
        {{"-d/srv/店"}, "/srv/店", false},
        {{"--data-dir", "/srv/店"}, "/srv/店", false},
        {{"--data-dir=/srv/店"}, "/srv/店", false},
        {{"--data-dir=a=b"}, "a=b", false},
        {{"-d", "--set-password"}, "--set-password", false},  // a value, whatever it looks like
        {{"--set-password"}, std::nullopt, true},
        {{"--set-password", "-d", "D:\\店"}, "D:\\店", true},
        {{"-d", "a", "-d", "b"}, "b", false},  // the last one counts
        {{"--", }, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const CommandLine line = parse(c.arguments);
        EXPECT_FALSE(line.exitCode);
        EXPECT_THAT(line.out, IsEmpty());
        EXPECT_THAT(line.err, IsEmpty());
        // Both sides are paths made from UTF-8, and an option not given must stay nullopt,
        // distinct from an empty path.
        EXPECT_EQ(line.dataDir, c.dataDir ? std::optional(pathFromUtf8(*c.dataDir)) : std::nullopt);
        EXPECT_EQ(line.setPassword, c.setPassword);
    }
}

TEST(CommandLine, HelpAndVersionPrintInChineseAndEnglishAndEndWithZero) {
    // The version is joined to the text as adjacent string literals, so SONGHUO_VERSION has to be
    // a quoted literal.
    const std::string version = "送货明细 · Delivery details " SONGHUO_VERSION "\n";
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"-v"}, {"--version"}, {"-d", "x", "-v"}}) {
        SCOPED_TRACE(joined(arguments));
        const CommandLine line = parse(arguments);
        EXPECT_EQ(line.exitCode, 0);
        EXPECT_EQ(line.out, version);
        EXPECT_THAT(line.err, IsEmpty());
        EXPECT_FALSE(line.dataDir) << "nothing is to be done on a folder";
    }
    // Help wins over version whichever comes first, as "-hv" and "--version --help" show.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"-h"}, {"--help"}, {"-hv"}, {"--version", "--help"}}) {
        SCOPED_TRACE(joined(arguments));
        const CommandLine line = parse(arguments);
        EXPECT_EQ(line.exitCode, 0);
        // The help text begins with the same line that the version option prints, then a blank
        // line and the usage. Only this beginning is fixed exactly; the parts below may stand
        // anywhere in the output.
        EXPECT_TRUE(line.out.starts_with(version + "\n用法 · Usage: songhuo [选项 options]\n"));
        for (const char* part : {"  -d, --data-dir <文件夹 folder>\n      在这个文件夹里读写数据文件，没有就新建\n",
                                 "  --set-password\n", "  -h, --help\n", "  -v, --version\n", "数据文件夹：",
                                 "Data folder: the one given with --data-dir"}) {
            EXPECT_THAT(line.out, HasSubstr(part));
        }
        EXPECT_THAT(line.err, IsEmpty());
    }
}

TEST(CommandLine, AWrongCommandLinePrintsTheUsageAndEndsWithTwo) {
    // An error outranks help: in "-hx" the h is valid, yet the x is still reported, and "--help
    // --bogus" fails likewise. An unknown long option is named without its value, so "--bogus=1"
    // reports "--bogus". After "--" even "--help" is a plain argument, and a lone "-" is one too.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "未知的选项 · unknown option: --bogus"},
        {{"--bogus=1"}, "未知的选项 · unknown option: --bogus"},
        {{"-x"}, "未知的选项 · unknown option: -x"},
        {{"-hx"}, "未知的选项 · unknown option: -x"},
        {{"--help", "--bogus"}, "未知的选项 · unknown option: --bogus"},
        {{"-d"}, "选项用错了 · 选项 -d 缺少值 · missing value after -d"},
        {{"--data-dir"}, "选项用错了 · 选项 --data-dir 缺少值 · missing value after --data-dir"},
        {{"--set-password=yes"}, "选项用错了 · 选项 --set-password 不带值 · unexpected value after --set-password"},
        {{"--data-dir="}, "数据文件夹不能是空的 · the data folder must not be empty"},
        {{"-d", ""}, "数据文件夹不能是空的 · the data folder must not be empty"},
        {{"vip.ini"}, "多余的参数 · unexpected argument: vip.ini"},
        {{"-"}, "多余的参数 · unexpected argument: -"},
        {{"--", "--help"}, "多余的参数 · unexpected argument: --help"},
    };
    for (const auto& [arguments, what] : cases) {
        SCOPED_TRACE(joined(arguments));
        const CommandLine line = parse(arguments);
        EXPECT_EQ(line.exitCode, 2);
        EXPECT_THAT(line.out, IsEmpty());
        // The message comes before the usage, with a blank line between them, all on the error
        // output.
        EXPECT_THAT(line.err, HasSubstr("songhuo: " + what + "\n\n用法 · Usage: songhuo [选项 options]\n"));
        EXPECT_FALSE(line.dataDir);
        // A rejected line must not leave an option switched on: "--set-password=yes" names a real
        // option but may not start a password change.
        EXPECT_FALSE(line.setPassword);
    }
}

}  // namespace
}  // namespace songhuo
