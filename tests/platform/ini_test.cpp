// The INI engine, rule by rule, then replaying the recorded behaviour of the
// Windows profile functions (tests/fixtures/ini, see its record script).
#include "platform/ini.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/staged_files.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

Text gbk(const char* utf8) { return encodeGbk(utf8).value(); }

struct ReadCase {
    const char* rule;
    const char* content;  // UTF-8 here, GBK in the engine
    const char* section;
    const char* key;
    const char* value;
};

TEST(Ini, ReadingRules) {
    const ReadCase cases[] = {
        {"R1 CR LF and LF", "[s]\r\na=1\r\nb=2\nc=3", "s", "b", "2"},
        {"R1 last line without end", "[s]\r\nc=3", "s", "c", "3"},
        {"R2 blanks and tabs", " \t[ s ] \r\n \t a \t= \t1 \t\r\n", "s", "a", "1"},
        {"R2 inner blanks stay", "[s]\r\na b= x  y \r\n", "s", "a b", "x  y"},
        {"R3 name up to the last ]", "[a]b] tail\r\nk=1\r\n", "a]b", "k", "1"},
        {"R3 no ] is a key line", "[s]\r\n[open\r\nk=1\r\n", "s", "k", "1"},
        {"R3 ] as second byte of 乚", "[乚]\r\nk=1\r\n", "乚", "k", "1"},
        {"R4 lines before the first header", "k=0\r\n[s]\r\nk=1\r\n", "", "k", "0"},
        {"R5 first = splits", "[s]\r\nk=a=b\r\n", "s", "k", "a=b"},
        {"R5 no = is an empty value", "[s]\r\nk\r\n", "s", "k", ""},
        {"R5 ; line is a key line", "[s]\r\n;k=1\r\n", "s", ";k", "1"},
        {"R6 ASCII case", "[Sec]\r\nKey=1\r\n", "sEC", "kEY", "1"},
        {"R6 second bytes exact", "[丄]\r\nk=A\r\n[乤]\r\nk=a\r\n", "乤", "k", "a"},
        {"R6 no case beyond ASCII", "[Ａ]\r\nk=1\r\n", "ａ", "k", ""},
        {"R7 first section", "[s]\r\na=1\r\n[S]\r\na=2\r\nb=2\r\n", "s", "b", ""},
        {"R7 first key", "[s]\r\na=1\r\nA=2\r\n", "s", "a", "1"},
        {"R8 double quotes", "[s]\r\nk=\" x \"\r\n", "s", "k", " x "},
        {"R8 single quotes", "[s]\r\nk='x'\r\n", "s", "k", "x"},
        {"R8 unmatched quotes", "[s]\r\nk=\"x'\r\n", "s", "k", "\"x'"},
        {"R8 lone quote", "[s]\r\nk=\"\r\n", "s", "k", "\""},
        {"R9 missing key", "[s]\r\nk=1\r\n", "s", "x", ""},
        {"R9 missing section", "[s]\r\nk=1\r\n", "t", "k", ""},
        {"R9 empty file", "", "s", "k", ""},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(readIniValue(gbk(c.content), gbk(c.section), gbk(c.key)), gbk(c.value)) << c.rule;
    }
}

struct WriteCase {
    const char* rule;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST(Ini, WritingRules) {
    const WriteCase cases[] = {
        {"W1 trimmed", "", " s ", " k ", " v ", "[s]\r\nk=v\r\n"},
        {"W2 line replaced, key as stored", "[s]\n  Key = old ; x\nz=1\n", "s", "key", "new",
         "[s]\nKey=new\r\nz=1\n"},
        {"W2 key without =", "[s]\r\nflag\r\n", "s", "flag", "1", "[s]\r\nflag=1\r\n"},
        {"W3 after the last key", "[s]\r\na=1\r\n\r\n[t]\r\n", "s", "b", "2", "[s]\r\na=1\r\nb=2\r\n\r\n[t]\r\n"},
        {"W3 right after a bare header", "[s]\r\n\r\n[t]\r\n", "s", "b", "2", "[s]\r\nb=2\r\n\r\n[t]\r\n"},
        {"W3 the first of two sections", "[s]\r\na=1\r\n[S]\r\nb=1\r\n", "S", "b", "2",
         "[s]\r\na=1\r\nb=2\r\n[S]\r\nb=1\r\n"},
        {"W3 before the first header", "; note\r\n[s]\r\n", "", "k", "1", "; note\r\nk=1\r\n[s]\r\n"},
        {"W3 empty-name section in a file that starts with a header", "[s]\r\n", "", "k", "1",
         "k=1\r\n[s]\r\n"},
        {"W4 new section at the end", "[s]\r\na=1\r\n\r\n", "t", "k", "v", "[s]\r\na=1\r\n\r\n[t]\r\nk=v\r\n"},
        {"W4 into an empty file", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
        {"W5 last line gets its end", "[s]\r\na=1", "s", "b", "2", "[s]\r\na=1\r\nb=2\r\n"},
        {"W5 last line gets its end before a new section", "[s]\na=1", "t", "b", "2",
         "[s]\na=1\r\n[t]\r\nb=2\r\n"},
        {"W5 header without end", "[s]", "s", "k", "v", "[s]\r\nk=v\r\n"},
        {"W5 LF lines and comments stay", "; c\n\n[s]\n; c2\na=1\n\n", "s", "b", "2",
         "; c\n\n[s]\n; c2\na=1\nb=2\r\n\n"},
        {"empty value", "", "s", "k", "", "[s]\r\nk=\r\n"},
        {"empty key", "[s]\r\n", "s", "", "v", "[s]\r\n=v\r\n"},
        {"value with = and quotes", "", "s", "k", "\"a=b\"", "[s]\r\nk=\"a=b\"\r\n"},
    };
    for (const WriteCase& c : cases) {
        std::string content = gbk(c.before);
        EXPECT_EQ(writeIniValue(content, gbk(c.section), gbk(c.key), gbk(c.value)), std::nullopt) << c.rule;
        EXPECT_EQ(content, gbk(c.after)) << c.rule;
    }
}

TEST(Ini, RefusesWhatTheFormatCannotHold) {
    const struct {
        const char* section;
        std::string key;
        std::string value;
        IniProblem problem;
    } cases[] = {
        {"a]b", "k", "v", IniProblem::SectionHasBracket},
        {"a=b", "k=1", "v", IniProblem::KeyHasEquals},
        {"s", "[k]", "v", IniProblem::KeyLooksLikeHeader},
        {"s", " [k", "v", IniProblem::KeyLooksLikeHeader},
        {"s", ";k", "v", IniProblem::KeyLooksLikeComment},
        {"s", "k", "a\r\nb", IniProblem::HasLineBreakOrNul},
        {"s", "k", "a\nb", IniProblem::HasLineBreakOrNul},
        {"s", "k\r", "v", IniProblem::HasLineBreakOrNul},
        {"s\n", "k", "v", IniProblem::HasLineBreakOrNul},
        {"s", "k", std::string("a\0b", 3), IniProblem::HasLineBreakOrNul},
    };
    for (const auto& c : cases) {
        std::string content = "[s]\r\nk=1\r\n";
        EXPECT_EQ(writeIniValue(content, c.section, c.key, c.value), c.problem) << c.section << ' ' << c.key;
        EXPECT_EQ(content, "[s]\r\nk=1\r\n");
    }
    // "]" as the second byte of a character is no bracket; "[" and ";" inside a key are fine.
    std::string content;
    EXPECT_EQ(writeIniValue(content, gbk("乚"), "a[b;c", "v"), std::nullopt);
    EXPECT_EQ(readIniValue(content, gbk("乚"), "a[b;c"), "v");
}

// --- the recorded reference ---------------------------------------------

std::string unescape(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char c = field[++i];
        if (c == '0') break;
        out += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    }
    return out;
}

std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

// Replays a script of the reference's format through StagedFiles, one
// committed operation per line, and gives the reads as the reference prints them.
std::string replay(const fs::path& script, const fs::path& folder) {
    std::istringstream lines(readBytes(script));
    std::string line, output;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        if (line[0] == '#') {
            output += line + "\n";
            continue;
        }
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) f.push_back(unescape(field));
        f.resize(5);
        StagedFiles files(folder, systemDisk());
        const Path path = folder / f[1];
        if (f[0] == "W") {
            files.writeIniItem(path, gbk(f[2].c_str()), gbk(f[3].c_str()), gbk(f[4].c_str()));
            EXPECT_EQ(files.commit(), std::nullopt) << line;
        } else {
            const Text value = files.readIniItem(path, gbk(f[2].c_str()), gbk(f[3].c_str()));
            output += "R " + escape(f[2]) + " " + escape(f[3]) + " => " + escape(decodeGbk(value)) + "\n";
        }
    }
    return output;
}

class IniReference : public ::testing::TestWithParam<const char*> {};

TEST_P(IniReference, ReadsAndFilesMatchByteForByte) {
    const fs::path recorded = fixture(std::string("ini/") + GetParam());
    TempDir folder;
    if (fs::exists(recorded / "before")) copyFolder(recorded / "before", folder.path());
    EXPECT_EQ(replay(recorded / "script.txt", folder.path()), readBytes(recorded / "reads.txt"));
    EXPECT_EQ(snapshot(folder.path()), snapshot(recorded / "after"));
}

TEST(IniKeysTest, TheKeysOfASectionInFileOrderEachOnce) {
    const std::string content = encodeGbk("lead=0\r\n[总明细]\r\n总=1\r\n[月份]\r\n\r\n 5日 = 5\r\nkey\r\n;note=x\r\n"
                                          "KEY=2\r\n7日=7\n[月份]\r\n9日=9\r\n").value();
    EXPECT_EQ(readIniKeys(content, encodeGbk(" 月份 ").value()),
              (std::vector<Text>{encodeGbk("5日").value(), "key", ";note", encodeGbk("7日").value()}));
    EXPECT_EQ(readIniKeys(content, ""), std::vector<Text>{"lead"});
    EXPECT_TRUE(readIniKeys(content, "none").empty());
}

INSTANTIATE_TEST_SUITE_P(Recorded, IniReference,
                         ::testing::Values("reading", "writing", "delivery-example", "delivery-months",
                                           "hand-edited"));

}  // namespace
}  // namespace songhuo
