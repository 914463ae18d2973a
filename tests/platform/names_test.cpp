#include "platform/names.h"

#include <gtest/gtest.h>

namespace songhuo {
namespace {

TEST(Names, FileNameProblems) {
    const struct {
        std::string name;
        std::optional<Text> problem;
    } cases[] = {
        {"东街饭店", std::nullopt},
        {"  ", std::nullopt},
        {"a.b", std::nullopt},
        {"...", "不能以“.”开头"_gbk},
        {".东街", "不能以“.”开头"_gbk},  // a dot file, which the backups leave out
        {".7日", "不能以“.”开头"_gbk},
        {"东街.", std::nullopt},
        {"\x81\x5C", std::nullopt},  // 乗: its second byte is the byte of "\"
        {"a/b", "不能含有“/”或“\\”"_gbk},
        {"a\\b", "不能含有“/”或“\\”"_gbk},
        {"..", "不能是“.”或“..”"_gbk},
        {".", "不能是“.”或“..”"_gbk},
        {"a\tb", "不能含有控制字符"_gbk},
        {std::string("a\0b", 3), "不能含有控制字符"_gbk},
        {"a\x7F", "不能含有控制字符"_gbk},
        // What a Windows folder cannot hold.
        {"a<b", "不能含有“<”"_gbk},
        {"a>b", "不能含有“>”"_gbk},
        {"a:b", "不能含有“:”"_gbk},
        {"a\"b", "不能含有“\"”"_gbk},
        {"a|b", "不能含有“|”"_gbk},
        {"a?b", "不能含有“?”"_gbk},
        {"a*b", "不能含有“*”"_gbk},
        {"\x81\x7C", std::nullopt},  // a character whose second byte is the byte of "|"
        {"CON", "不能是设备名“CON”"_gbk},
        {"con", "不能是设备名“con”"_gbk},
        {"Prn.txt", "不能是设备名“Prn”"_gbk},
        {"aux.tar.gz", "不能是设备名“aux”"_gbk},
        {"NUL ", "不能是设备名“NUL ”"_gbk},
        {"COM1", "不能是设备名“COM1”"_gbk},
        {"com9", "不能是设备名“com9”"_gbk},
        {"LPT1", "不能是设备名“LPT1”"_gbk},
        {"lpt9.ini", "不能是设备名“lpt9”"_gbk},
        {"COM0", std::nullopt},
        {"COM10", std::nullopt},
        {"CONSOLE", std::nullopt},
        {"CON1", std::nullopt},
        {"东CON", std::nullopt},
        {"CON东", std::nullopt},
        {std::string(251, 'x'), std::nullopt},
        {std::string(252, 'x'), "太长，不能作为文件名"_gbk},
    };
    for (const auto& c : cases) {
        const Text name = encodeGbk(c.name).value_or(c.name);
        EXPECT_EQ(fileNameProblem(name, ".ini"), c.problem) << c.name;
    }
    // The limit counts the UTF-8 bytes on disk: 84 characters are 168 bytes
    // of GBK but 252 of UTF-8.
    std::string chinese;
    for (int i = 0; i < 84; ++i) chinese += "东";
    EXPECT_EQ(fileNameProblem(encodeGbk(chinese).value(), ".ini"), "太长，不能作为文件名"_gbk);
    EXPECT_EQ(fileNameProblem(encodeGbk(chinese).value(), ""), std::nullopt);
}

}  // namespace
}  // namespace songhuo
