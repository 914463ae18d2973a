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

// A name a save dialog offers: one file in the folder shown, whatever the
// hand-edited files hold (the containers' name of 桶.ini), cut to whole
// characters where it would be longer than a file name.
TEST(Names, OfferedFileNames) {
    const struct {
        std::string stem, offered;
    } cases[] = {
        {"对账单-东街饭店-2024年5月", "对账单-东街饭店-2024年5月.csv"},
        {"../桶账-2024年6月1日", "_桶账-2024年6月1日.csv"},
        {"a\\b:c*d?e\"f<g>h|i\tj", "a_b_c_d_e_f_g_h_i_j.csv"},
        {std::string(251, 'x'), std::string(251, 'x') + ".csv"},
        {std::string(252, 'x'), std::string(251, 'x') + ".csv"},
        // 250 bytes, then a character of three that would go past 251.
        {std::string(250, 'x') + "饭饭", std::string(250, 'x') + ".csv"},
        {std::string(248, 'x') + "饭饭", std::string(248, 'x') + "饭.csv"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(offeredFileName(c.stem, "csv"), c.offered) << c.stem;
        EXPECT_EQ(fileNameProblem(encodeGbk(c.offered).value(), ""), std::nullopt) << c.offered;
    }
}

}  // namespace
}  // namespace songhuo
