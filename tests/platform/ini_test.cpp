// The INI engine, rule by rule, then replaying the recorded behaviour of the
// Windows profile functions (tests/fixtures/ini, see its record script).
#include "platform/ini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <array>
#include <cctype>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "platform/staged_files.h"
#include "support/files.h"
#include "support/unicode.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

// Gives the GBK bytes the engine works on from the UTF-8 literals of this file. Text that GBK
// cannot hold makes value() throw, so a mistyped case fails its test at once. A case that needs
// bytes that are no GBK, or that must keep a NUL, cannot come through here and is spelled out in
// escapes.
Text gbk(const char* utf8) { return encodeGbk(utf8).value(); }

// One lookup in a small file. An empty value stands both for an entry that is there without a
// value and for one that is missing, because readIniValue gives the same for both; only
// readIniEntry tells them apart.
struct ReadCase {
    const char* rule;
    const char* content;  // UTF-8 here, GBK in the engine
    const char* section;
    const char* key;
    const char* value;
};

// Several rows rest on the second byte of a GBK character looking like ASCII. 乚 is 81 5D, which
// ends in "]", and 乕 is 81 5B, which ends in "[". 丄 (81 41) and 乤 (81 61) differ just as "A" and
// "a" do, so folding case byte by byte would take one section for the other. The table is run
// again on Unicode files below, so a row has to hold there too.
const ReadCase kReadCases[] = {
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
        // A card number is looked for as its bytes (R6: no letter to fold).
        {"R2 blanks and a CR inside the brackets of a number", "[ \r\t1001 ]\r\nk=1\r\n", "1001", "k", "1"},
        {"R3 a number after a [ inside a line", "[s]\r\nk=[1001]\r\n乕1001]\r\n[1001]\r\nk=2\r\n", "1001", "k", "2"},
        {"R6 a number that begins a longer one", "[10010]\r\nk=0\r\n[1001]\r\nk=1\r\n", "1001", "k", "1"},
        {"R7 the first of two sections of a number", "[1001]\r\na=1\r\n[1001]\r\nk=2\r\n", "1001", "k", ""},
};

TEST(Ini, ReadingRules) {
    for (const ReadCase& c : kReadCases) {
        EXPECT_EQ(readIniValue(gbk(c.content), gbk(c.section), gbk(c.key)), gbk(c.value)) << c.rule;
    }
}

// One write, with the whole file before and after it. Comparing the whole file also shows that the
// lines the write does not concern keep their bytes.
struct WriteCase {
    const char* rule;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

// The line written ends in CR LF even among LF lines, while its neighbours keep their own ends. In
// the second W2 row the stored line "  Key = old ; x" becomes "Key=new": the spelling of the key
// comes from the file, its blanks go, and "; x" was part of the old value. A new key goes before
// the blank lines that close its section. A value in matching quotes gets another pair because
// reading takes one pair off.
const WriteCase kWriteCases[] = {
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
        {"value with = in quotes gets one more pair", "", "s", "k", "\"a=b\"", "[s]\r\nk=\"\"a=b\"\"\r\n"},
        {"value in single quotes gets one more pair", "[s]\r\nk=1\r\n", "s", "k", " 'x' ", "[s]\r\nk=''x''\r\n"},
        {"unmatched quotes stay as they are", "", "s", "k", "\"x'", "[s]\r\nk=\"x'\r\n"},
};

TEST(Ini, WritingRules) {
    for (const WriteCase& c : kWriteCases) {
        std::string content = gbk(c.before);
        // The result is the problem that stopped the write, so nullopt means that it was made.
        EXPECT_EQ(writeIniValue(content, gbk(c.section), gbk(c.key), gbk(c.value)), std::nullopt) << c.rule;
        EXPECT_EQ(content, gbk(c.after)) << c.rule;
    }
}

// Writes laid out together give the bytes of the same writes made one after
// another, where the later ones land on what the earlier ones wrote.
TEST(Ini, WritesLaidOutTogetherGiveTheBytesOfOneAfterAnother) {
    // The writes are applied in the order listed, and the order matters: a later one may replace a
    // line, or extend a section, that an earlier one has just created.
    struct Case {
        const char* name;
        const char* before;
        std::vector<std::array<const char*, 3>> writes;  // section, key, value
    };
    // In the third case "k=1" first becomes "k=1", "[t]", "a=1", and then b=2 has to go between
    // k=1 and [t], although the write to t came first. In the fourth the three spellings are one
    // section: the header stays [New], and the last write changes a to 3 under its first spelling.
    const Case cases[] = {
        {"a last line without end replaced, then a key after it", "[s]\r\nk=1", {{"s", "k", "2"}, {"s", "j", "3"}}},
        {"a key after a last line without end, then that line replaced", "[s]\r\nk=1",
         {{"s", "j", "3"}, {"s", "k", "2"}}},
        {"a new section, then a key before the first header", "k=1", {{"t", "a", "1"}, {"", "b", "2"}}},
        {"a new section named in three cases", "[s]\r\n", {{"New", "a", "1"}, {"new", "b", "2"}, {"NEW", "A", "3"}}},
        {"a key written twice in two cases", "[s]\r\nk=0\r\n\r\n", {{"s", "x", "1"}, {"S", "X", "2"}, {"s", "k", "3"}}},
        {"cards, one of them new", "[10010]\r\nk=0\r\n[1001]\r\n\r\n",
         {{"1001", "姓名", "张三"}, {"1002", "姓名", "李四"}, {"10010", "k", "5"}, {"1001", "积分", "7"}}},
        {"a refused write among others", "[s]\r\n", {{"s", "a", "1"}, {"s", "b=", "2"}, {"t", "c", "3"}}},
    };
    for (const Case& c : cases) {
        // The expected bytes come from writeIniValue itself, so this test holds the two functions
        // to each other; the table of writing rules is what holds writeIniValue to fixed bytes.
        std::string oneByOne = gbk(c.before);
        std::vector<IniWrite> batch;
        for (const auto& [section, key, value] : c.writes) {
            // The result is left aside on purpose of the case with a refused write: the key "b="
            // changes nothing here, and the batch likewise has to leave it out and still make the
            // writes before and after it.
            writeIniValue(oneByOne, gbk(section), gbk(key), gbk(value));
            batch.push_back({gbk(section), gbk(key), gbk(value)});
        }
        std::string together = gbk(c.before);
        writeIniValues(together, batch);
        EXPECT_EQ(together, oneByOne) << c.name;
    }
}

// The rules read and written a line at a time, one write after another,
// without the engine's shortcuts: what the engine must give, however many
// writes it lays out at once and however long the sections they land in.
namespace by_lines {

struct Line {
    std::string text;  // without its LF
    bool terminated;
};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool lead(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    return b >= 0x81 && b <= 0xFE && i + 1 < s.size();
}

bool same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lead(a, i)) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
        } else if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

std::optional<std::string_view> header(std::string_view line) {
    line = trimmed(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    std::size_t close = line.npos;
    for (std::size_t i = 1; i < line.size(); i += lead(line, i) ? 2 : 1) {
        if (line[i] == ']') close = i;
    }
    if (close == line.npos) return std::nullopt;
    return trimmed(line.substr(1, close - 1));
}

std::string_view keyOf(std::string_view line) { return trimmed(trimmed(line).substr(0, trimmed(line).find('='))); }

std::vector<Line> split(std::string_view content) {
    std::vector<Line> lines;
    while (!content.empty()) {
        const std::size_t lf = content.find('\n');
        lines.push_back({std::string(content.substr(0, lf)), lf != content.npos});
        content.remove_prefix(lf == content.npos ? content.size() : lf + 1);
    }
    return lines;
}

std::string join(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& l : lines) out += l.text + (l.terminated ? "\n" : "");
    return out;
}

// [begin, end) of the lines of the section where it first stands.
std::optional<std::pair<std::size_t, std::size_t>> region(const std::vector<Line>& lines, std::string_view section) {
    std::size_t begin = 0;
    if (!section.empty()) {
        while (begin < lines.size() && !(header(lines[begin].text) && same(*header(lines[begin].text), section))) {
            ++begin;
        }
        if (begin == lines.size()) return std::nullopt;
        ++begin;
    }
    std::size_t end = begin;
    while (end < lines.size() && !header(lines[end].text)) ++end;
    return std::pair{begin, end};
}

void write(std::vector<Line>& lines, std::string_view section, std::string_view key, std::string_view value) {
    const auto terminateLast = [&] {
        if (!lines.empty() && !lines.back().terminated) lines.back() = {lines.back().text + "\r", true};
    };
    const auto r = region(lines, section);
    if (!r) {
        terminateLast();
        lines.push_back({"[" + std::string(section) + "]\r", true});
        lines.push_back({std::string(key) + "=" + std::string(value) + "\r", true});
        return;
    }
    std::size_t after = r->first;  // after the header, or the last non-blank line
    for (std::size_t i = r->first; i < r->second; ++i) {
        if (trimmed(lines[i].text).empty()) continue;
        if (same(keyOf(lines[i].text), key)) {
            lines[i] = {std::string(keyOf(lines[i].text)) + "=" + std::string(value) + "\r", true};
            return;
        }
        after = i + 1;
    }
    if (after > 0 && !lines[after - 1].terminated) lines[after - 1] = {lines[after - 1].text + "\r", true};
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after),
                 {std::string(key) + "=" + std::string(value) + "\r", true});
}

// The first value of each key of the section where it first stands.
std::vector<std::pair<std::string, std::string>> section(const std::vector<Line>& lines, std::string_view name) {
    std::vector<std::pair<std::string, std::string>> entries;
    const auto r = region(lines, name);
    if (!r) return entries;
    for (std::size_t i = r->first; i < r->second; ++i) {
        const std::string_view line = trimmed(lines[i].text);
        if (line.empty()) continue;
        const std::string_view key = keyOf(line);
        if (std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return same(e.first, key); })) continue;
        const std::size_t eq = line.find('=');
        entries.emplace_back(key, eq == line.npos ? std::string_view() : trimmed(line.substr(eq + 1)));
    }
    return entries;
}

}  // namespace by_lines

// Hundreds of writes at once into sections of many keys, and into many
// sections: names in other letter case, keys that stand twice, names whose
// second bytes are letters (丄 and 乤 differ only there), keys written twice,
// blank lines closing a section, a section that stands twice, a last line
// without line end; laid out together, they give the bytes of the writes
// made one by one by the rules, and every section of the result reads as
// the rules read it.
TEST(Ini, ManyWritesIntoLongSectionsGiveTheBytesOfTheRulesWriteByWrite) {
    // Names with letters, and names that match only their own bytes, as a
    // registry's cards and the price file's dates.
    const std::vector<std::string> lettered = {"", gbk("价"), "Price", "price2", gbk("丄"), gbk("乤"), "S1", "s2"};
    const std::vector<std::string> exact = {"", gbk("价"), "1001", "10010", gbk("丄"), gbk("2024年5月1日"), "1", "[2"};
    std::vector<std::string> keys;
    for (int i = 0; i < 40; ++i) keys.push_back("Key" + std::to_string(i));
    for (const char* k : {"丄", "乤", "东街饭店", "客户A", "客户a"}) keys.push_back(gbk(k));
    for (int i = 0; i < 20; ++i) keys.push_back("new" + std::to_string(i));
    std::mt19937 random(11);
    const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    const auto flip = [&](std::string name) {
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (by_lines::lead(name, i)) ++i;
            else if (random() % 2 && std::isalpha(static_cast<unsigned char>(name[i]))) name[i] ^= 0x20;
        }
        return name;
    };
    for (int file = 0; file < 12; ++file) {
        const std::vector<std::string>& sections = file % 4 < 2 ? lettered : exact;
        std::string before;
        for (int line = 0; line < 300; ++line) {
            const unsigned what = random() % 20;
            if (what == 0) before += "[" + flip(pick(sections)) + "]";
            else if (what == 1) before += "";
            else if (what == 2) before += ";" + pick(keys);
            else if (what == 3) before += " " + flip(pick(keys)) + " ";
            else before += flip(pick(keys)) + "=" + std::to_string(random() % 1000);
            before += random() % 4 ? "\r\n" : "\n";
        }
        if (file % 2) before += "Key0=last";  // no line end
        if (file % 3 == 0) before = "[" + pick(sections) + "]\r\n" + before;
        std::vector<by_lines::Line> lines = by_lines::split(before);
        std::vector<IniWrite> batch;
        for (int w = 0; w < 400; ++w) {
            const std::string section = flip(w % 3 ? sections[1 + file % 3] : pick(sections));
            const std::string key = flip(pick(keys));
            const std::string value = std::string(random() % 6, 'v') + std::to_string(w);
            by_lines::write(lines, section, key, value);
            batch.push_back({section, key, value});
        }
        // Sections enough to be looked for by their folded names.
        for (int n = 0; n < 30; ++n) {
            const std::string section = flip((file % 4 < 2 ? "Many" : "50") + std::to_string(n % 20));
            const std::string key = flip(pick(keys));
            by_lines::write(lines, section, key, "m");
            batch.push_back({section, key, "m"});
        }
        SCOPED_TRACE(file);
        std::string together = before;
        EXPECT_EQ(writeIniValues(together, batch), std::nullopt);
        ASSERT_EQ(together, by_lines::join(lines));
        for (const std::string& section : sections) {
            std::vector<std::pair<std::string, std::string>> visited;
            forEachIniValue(together, [&](std::string_view s, std::string_view k, std::string_view v) {
                if (by_lines::same(s, section)) visited.emplace_back(k, v);
            });
            const auto expected = by_lines::section(lines, section);
            EXPECT_EQ(visited, expected) << decodeGbk(section);
            EXPECT_EQ(readIniSection(together, section), expected) << decodeGbk(section);
        }
    }
}

// What the program keeps of a large registry (membership/kept_registry.h)
// tells from its sections' names alone whether a card's new section goes
// after the file, and newIniSections gives its bytes without the file: the
// same decision and the same bytes as the writes laid out on the whole file.
TEST(Ini, TheSectionsNamesAloneTellWhereANewSectionGoesAndItsBytes) {
    const std::string files[] = {
        gbk("[1001]\r\n姓名=张三\r\n"),
        gbk("k=0\r\n[ \t1001 ]\r\n"),
        gbk("[A1]\r\n[乚]\r\n[a]b] tail\r\n"),
        gbk("[s]\r\nk=[1001]\r\n乕1001]\r\n[1001\r\n[10010]\r\n"),  // no header of 1001
        gbk("[s]\r\n\r\n; 手工\n"),
        gbk("[s]\r\nk=1"),         // no line end: laid out anew
        gbk("[s]\r\nk=1\r\n  "),  // blanks after it: the same
        "",
        "\xEF\xBB\xBF[s]\r\n",    // UTF-8 with its mark
    };
    const char* cards[] = {"1001", " 1001 ", "a1", "A1", "乚", "a]b", "10010", "1002", "", "  "};
    for (const std::string& file : files) {
        std::vector<std::string> keys;
        forEachIniSection(file, [&](std::string_view name) { keys.push_back(iniNameKey(name)); });
        for (const char* c : cards) {
            SCOPED_TRACE(decodeGbk(file) + " / " + c);
            const Text card = gbk(c);
            const std::vector<IniWrite> writes = {
                {card, gbk("姓名"), gbk("张三")}, {card, gbk("手机"), " 139 "}, {card, gbk("积分"), "\"7\""}};
            std::string laidOut = file;
            const IniChange onFile = layOutIniWrites(laidOut, writes);
            const IniChange alone = newIniSections(writes);
            const bool named = std::find(keys.begin(), keys.end(), iniNameKey(card)) != keys.end();
            EXPECT_EQ(alone.problem, onFile.problem);
            EXPECT_EQ(onFile.appended, takesIniSectionsAfterIt(file) && !named && alone.appended);
            if (onFile.appended) {
                EXPECT_EQ(alone.appendix, onFile.appendix);
            }
        }
    }
    std::vector<std::string> names;
    forEachIniSection(gbk("k=[x]\r\n [ a ] \r\n[乚]\r\n[open\r\n[a]b] tail\r\n[A]\r\n"),
                      [&](std::string_view name) { names.push_back(decodeGbk(Text(name))); });
    EXPECT_EQ(names, (std::vector<std::string>{"a", "乚", "a]b", "A"}));
    EXPECT_EQ(iniNameKey(" Ab1 "), iniNameKey("aB1"));
    EXPECT_NE(iniNameKey(gbk("丄")), iniNameKey(gbk("乤")));  // second bytes A and a, compared exactly
}

// Reading strips one pair of matching quotes, so writing has to add one wherever the value has
// such a pair itself. "x" with its double quotes is stored as ""x"" and comes back as "x", quotes
// included. A lone quote is no pair and is stored as it is.
TEST(Ini, ValuesInQuotesReadBackWhole) {
    for (const char* value : {"\"x\"", "'x'", "\"\"", "''", "\"", "\"\"x\"\"", "\" x \""}) {
        std::string content = "[s]\r\nk=1\r\n";
        ASSERT_EQ(writeIniValue(content, "s", "k", value), std::nullopt) << value;
        EXPECT_EQ(readIniValue(content, "s", "k"), value) << content;
    }
}

TEST(Ini, RefusesWhatTheFormatCannotHold) {
    // Key and value are std::string so that they can hold bytes a C string cannot: the value with
    // a NUL is built with its length, 3, and would otherwise end after "a". These texts go to the
    // engine as they stand, not through gbk(), since some of them are no valid UTF-8.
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
        {"", "\xEF\xBB\xBF\xBF", "v", IniProblem::KeyLooksLikeByteOrderMark},  // 锘靠 would make a GBK file UTF-8
        {"s", "\xFE\xFFk", "v", IniProblem::KeyLooksLikeByteOrderMark},
        {"s", "\xFF\xFEk", "v", IniProblem::KeyLooksLikeByteOrderMark},
        {"s", "k", "a\r\nb", IniProblem::HasLineBreakOrNul},
        {"s", "k", "a\nb", IniProblem::HasLineBreakOrNul},
        {"s", "k\r", "v", IniProblem::HasLineBreakOrNul},
        {"s\n", "k", "v", IniProblem::HasLineBreakOrNul},
        {"s", "k", std::string("a\0b", 3), IniProblem::HasLineBreakOrNul},
        // "[新\xC7]" would hold no header: the lead byte takes the "]".
        {" \xD0\xC2\xC7\t", "k", "v", IniProblem::SectionEndsInHalfCharacter},
    };
    // A refusal must leave the file untouched. The row with section "a=b" shows that "=" is a
    // problem in the key alone, and " [k" that leading blanks do not hide a bracket, since they
    // are trimmed before the key is stored.
    for (const auto& c : cases) {
        std::string content = "[s]\r\nk=1\r\n";
        EXPECT_EQ(writeIniValue(content, c.section, c.key, c.value), c.problem) << c.section << ' ' << c.key;
        EXPECT_EQ(content, "[s]\r\nk=1\r\n");
    }
    // "]" as the second byte of a character is no bracket; "[" and ";" inside a key are fine.
    std::string content;
    // The content starts empty, so this also creates the section, whose header holds the byte of
    // "]" twice: once inside 乚 and once as the real bracket.
    EXPECT_EQ(writeIniValue(content, gbk("乚"), "a[b;c", "v"), std::nullopt);
    EXPECT_EQ(readIniValue(content, gbk("乚"), "a[b;c"), "v");
}

// --- files saved in Unicode ---------------------------------------------

TEST(Ini, EveryRuleHoldsInFilesWithAByteOrderMark) {
    // The file is in the encoding under test, but section, key and value are still passed and
    // returned in GBK. Callers therefore need not know how a file was saved, and a write has to
    // keep the encoding it finds.
    for (const UnicodeEncoding& e : kUnicodeEncodings) {
        SCOPED_TRACE(e.name);
        for (const ReadCase& c : kReadCases) {
            EXPECT_EQ(readIniValue(e.bytes(c.content), gbk(c.section), gbk(c.key)), gbk(c.value)) << c.rule;
        }
        for (const WriteCase& c : kWriteCases) {
            std::string content = e.bytes(c.before);
            EXPECT_EQ(writeIniValue(content, gbk(c.section), gbk(c.key), gbk(c.value)), std::nullopt) << c.rule;
            EXPECT_EQ(content, e.bytes(c.after)) << c.rule;
        }
    }
}

TEST(Ini, ScansUnicodeFilesWithoutTakingBytesForGbkCharacters) {
    // In UTF-8, "总明细" ends on a byte that GBK would pair with the "]",
    // and "乚" holds no "]" at all.
    for (const UnicodeEncoding& e : kUnicodeEncodings) {
        SCOPED_TRACE(e.name);
        // 细 is E7 BB 86 in UTF-8, and 86 followed by the 5D of "]" would read as one GBK
        // character, which would swallow the end of the header. The line "]=乚" does not begin with
        // "[", so it is a key line whose key is "]".
        std::string content = e.bytes("[总明细]\r\n总=15\r\n[乚]\r\n]=乚\r\n");
        EXPECT_EQ(readIniValue(content, gbk("总明细"), gbk("总")), "15");
        EXPECT_EQ(readIniValue(content, gbk("乚"), "]"), gbk("乚"));
        EXPECT_EQ(writeIniValue(content, gbk("总明细"), gbk("月"), "1"), std::nullopt);
        EXPECT_EQ(content, e.bytes("[总明细]\r\n总=15\r\n月=1\r\n[乚]\r\n]=乚\r\n"));
    }
}

TEST(Ini, AValueThatCodePage936CannotHoldIsUnreadableAndItsLineStays) {
    using State = IniEntry::State;
    for (const UnicodeEncoding& e : kUnicodeEncodings) {
        SCOPED_TRACE(e.name);
        // Two values that have no GBK form: 😀 is outside the code page, and C3 opens a UTF-8
        // sequence that the CR after it does not continue. The line ok=好 between them and the end
        // shows that damage in one value does not reach the next.
        const std::string text = "[s]\r\n笑=😀\r\n半=a\xC3\r\nok=好\r\n";
        std::string content = e.bytes(text);
        // The broken byte is asserted on in UTF-8 only, the encoding in which this literal is
        // written.
        if (std::string_view(e.name) == "UTF-8") {
            EXPECT_EQ(readIniEntry(content, "s", gbk("半")).state, State::Unreadable) << "broken UTF-8";
        }
        const IniEntry smile = readIniEntry(content, "s", gbk("笑"));
        // The state is what tells this entry from a missing or an empty one, as its value is empty
        // too. A caller that looks at the value alone would take an unreadable entry for one
        // without content.
        EXPECT_EQ(smile.state, State::Unreadable);
        EXPECT_EQ(smile.value, "");
        EXPECT_EQ(readIniValue(content, "s", gbk("笑")), "") << "never a substitute such as ?";
        EXPECT_EQ(readIniEntry(content, "s", "ok").value, gbk("好"));
        EXPECT_EQ(readIniEntry(content, "s", "none").state, State::Missing);

        // One write replaces a line and the other adds a section, and both must carry the lines of
        // 笑 and 半 over as the bytes they are. Passing the whole file through GBK and back would
        // lose them.
        EXPECT_EQ(writeIniValue(content, "s", "ok", gbk("坏")), std::nullopt);
        EXPECT_EQ(writeIniValue(content, "t", "k", "v"), std::nullopt);
        EXPECT_EQ(content, e.bytes("[s]\r\n笑=😀\r\n半=a\xC3\r\nok=坏\r\n[t]\r\nk=v\r\n"));
        // Writing that very key replaces it, as in any file.
        EXPECT_EQ(writeIniValue(content, "s", gbk("笑"), "1"), std::nullopt);
        EXPECT_EQ(readIniEntry(content, "s", gbk("笑")).value, "1");
    }
}

TEST(Ini, AUtf16FileWithBrokenBytesIsReadButNeverRewritten) {
    // FF FE marks UTF-16 with the low byte first. The text stops right after "z=", so whatever is
    // appended becomes the value of z.
    const std::string start = "\xFF\xFE" + utf16("[s]\r\nk=1\r\nz=", false);
    const std::string broken[] = {
        start + "x",                                                       // an odd last byte
        start + std::string("\x00\xD8", 2) + utf16("\r\n", false),  // a lone surrogate
    };
    for (const std::string& before : broken) {
        std::string content = before;
        // The damage lies in z, so k before it can still be read. Writing k is refused all the
        // same, though its own line is whole: the check concerns the file, not the line.
        EXPECT_EQ(readIniValue(content, "s", "k"), "1");
        EXPECT_EQ(readIniEntry(content, "s", "z").state, IniEntry::State::Unreadable);
        EXPECT_EQ(writeIniValue(content, "s", "k", "2"), IniProblem::FileNotWholeUnicode);
        EXPECT_EQ(content, before);
    }
    // Bytes that are no GBK cannot be put into a Unicode file as they are.
    const std::string whole = "\xFF\xFE" + utf16("[s]\r\nk=1\r\n", false);
    std::string content = whole;
    // 81 is the first half of a two-byte character with nothing after it, so it has no counterpart
    // in UTF-16. In a file of GBK bytes no conversion would be needed.
    EXPECT_EQ(writeIniValue(content, "s", "k", "\x81"), IniProblem::NotValidGbk);
    EXPECT_EQ(content, whole);
}

TEST(Ini, AFileWithoutMarkIsGbkAndItsUtf8SpelledEntriesAreUnreadable) {
    using State = IniEntry::State;
    // Saved in UTF-8 without a mark: "密码" is there, but not as GBK.
    const std::string utf8NoMark = "[999999]\r\n密码=Ab1\r\n[会员]\r\n姓名=x\r\n";
    // The encoding is decided by the mark alone; that the bytes happen to be good UTF-8 does not
    // change it.
    EXPECT_EQ(iniEncodingOf(utf8NoMark), IniEncoding::Gbk);
    // Unreadable here means that section and key were found under their UTF-8 spelling. The next
    // line needs this for the section name as well as for the key.
    EXPECT_EQ(readIniEntry(utf8NoMark, "999999", gbk("密码")).state, State::Unreadable);
    EXPECT_EQ(readIniEntry(utf8NoMark, gbk("会员"), gbk("姓名")).state, State::Unreadable);
    EXPECT_EQ(readIniValue(utf8NoMark, "999999", gbk("密码")), "");
    // 姓名 does occur in the file, but under another section, and 1001 is no section at all. Both
    // are plainly missing, so the search for UTF-8 spellings must respect sections like the
    // ordinary one.
    EXPECT_EQ(readIniEntry(utf8NoMark, "999999", gbk("姓名")).state, State::Missing);
    EXPECT_EQ(readIniEntry(utf8NoMark, "1001", gbk("密码")).state, State::Missing);
    // The same entry in GBK is read as always.
    const std::string gbkFile = gbk("[999999]\r\n密码=Ab1\r\n");
    EXPECT_EQ(readIniEntry(gbkFile, "999999", gbk("密码")).state, State::Readable);
    EXPECT_EQ(readIniEntry(gbkFile, "999999", gbk("密码")).value, "Ab1");
}

// --- the recorded reference ---------------------------------------------

std::string unescape(const std::string& field) {
    // Undoes the escapes of one script field. Any character after a backslash other than t, r, n
    // and 0 stands for itself, so two backslashes give one.
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept; without the second test
        // the next step would read past the field.
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char c = field[++i];
        // An escaped NUL ends the field as it would end a C string: a\0b gives "a".
        if (c == '0') break;
        out += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    }
    return out;
}

// Keeps a value with tabs or line ends on one line of the output. Going byte by byte is right
// because the texts passed in are UTF-8, where no byte of a longer character equals one of these
// four; in GBK a second byte can be a backslash.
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
// committed operation per line, or the whole script as one operation (its
// writes laid out together between its reads), and gives the reads as the
// reference prints them.
enum class Operations { OnePerLine, OneForAll };
std::string replay(const fs::path& script, const fs::path& folder, Operations operations) {
    std::istringstream lines(readBytes(script));
    std::string line, output;
    // The lifetime of this object is one operation. It is optional so that it can be dropped and
    // built anew for each line, or kept over the whole script.
    std::optional<StagedFiles> files;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        if (line[0] == '#') {
            output += line + "\n";
            continue;
        }
        std::vector<std::string> f;
        std::istringstream fields(line);
        // The line is split at real tabs first and each field unescaped afterwards, so a tab
        // written as \t stays inside its field.
        for (std::string field; std::getline(fields, field, '\t');) f.push_back(unescape(field));
        // The fields are operation, file, section, key and value. A read has no fifth, and getline
        // gives none for an empty value after the last tab either, so the missing ones are filled
        // in as empty strings.
        f.resize(5);
        // With one operation per line a read goes through a fresh object and can see only what was
        // committed to the folder. With one for all, the object stays, and a read has to see the
        // writes still waiting in it.
        if (operations == Operations::OnePerLine) files.reset();
        if (!files) files.emplace(folder, systemDisk());
        const Path path = folder / pathFromUtf8(f[1]);
        if (f[0] == "W") {
            files->writeIniItem(path, gbk(f[2].c_str()), gbk(f[3].c_str()), gbk(f[4].c_str()));
            if (operations == Operations::OnePerLine) {
                EXPECT_EQ(files->commit(), std::nullopt) << line;
            }
        } else {
            const Text value = files->readIniItem(path, gbk(f[2].c_str()), gbk(f[3].c_str()));
            // The section and key are printed as the script gave them, and the value is turned
            // back into UTF-8, because the recorded reads are compared as bytes.
            output += "R " + escape(f[2]) + " " + escape(f[3]) + " => " + escape(decodeGbk(value)) + "\n";
        }
    }
    // Commits the whole script when it ran as one operation. With one per line, a write has been
    // committed already, and committing that object again must still report no problem. A script
    // of nothing but notes never builds one.
    if (files) {
        EXPECT_EQ(files->commit(), std::nullopt);
    }
    return output;
}

// The parameter is the name of a folder under the ini fixtures.
class IniReference : public ::testing::TestWithParam<const char*> {};

TEST_P(IniReference, ReadsAndFilesMatchByteForByte) {
    const fs::path recorded = fixture(std::string("ini/") + GetParam());
    for (const Operations operations : {Operations::OnePerLine, Operations::OneForAll}) {
        SCOPED_TRACE(operations == Operations::OnePerLine ? "one operation per line" : "one operation");
        // Made anew in each round, so the second way of running starts from the same files as the
        // first. Both are held to the same recording.
        TempDir folder;
        // A recording without a "before" folder starts from an empty one, so its script creates
        // its files itself.
        if (fs::exists(recorded / "before")) copyFolder(recorded / "before", folder.path());
        EXPECT_EQ(replay(recorded / "script.txt", folder.path(), operations), readBytes(recorded / "reads.txt"));
        EXPECT_EQ(snapshot(folder.path()), snapshot(recorded / "after"));
    }
}

TEST(IniKeysTest, TheKeysOfASectionInFileOrderEachOnce) {
    // In 月份, KEY=2 repeats "key" in another case and is left out, and 9日 stands in a second
    // section of the same name, which is not looked at. The blank line does not end the section,
    // so 7日 still belongs to it.
    const std::string content = encodeGbk("lead=0\r\n[总明细]\r\n总=1\r\n[月份]\r\n\r\n 5日 = 5\r\nkey\r\n;note=x\r\n"
                                          "KEY=2\r\n7日=7\n[月份]\r\n9日=9\r\n").value();
    EXPECT_EQ(readIniKeys(content, encodeGbk(" 月份 ").value()),
              (std::vector<Text>{encodeGbk("5日").value(), "key", ";note", encodeGbk("7日").value()}));
    // The empty name asks for the lines before the first header.
    EXPECT_EQ(readIniKeys(content, ""), std::vector<Text>{"lead"});
    EXPECT_TRUE(readIniKeys(content, "none").empty());
}

// A section read alone gives what the whole file's pass gives of it, and
// each value as readIniValue reads it: a long section (a ledger's month
// totals) with a key repeated in other letter case past its first sixteen,
// quoted values, a section that stands twice, blank and odd lines, in GBK
// and in UTF-8 with its mark.
TEST(IniKeysTest, ASectionReadAloneIsWhatTheWholeFilesPassGivesOfIt) {
    std::string longSection = "[月明细]\r\n";
    for (int m = 1; m <= 20; ++m) longSection += "M" + std::to_string(m) + "=" + std::to_string(m * 30) + "\r\n";
    longSection += "m3=999\r\n m18 = \"998\"\r\n\r\nlast\r\n";
    const std::string utf8 = "[总明细]\r\n总=1\r\n" + longSection +
                             "[2024年5月]\r\n2024年5月7日=\"10\"\r\n;x=1\r\n[月明细]\r\nM1=0\r\n[总明细]\r\n总=2\r\n";
    for (const std::string& content : {encodeGbk(utf8).value(), "\xEF\xBB\xBF" + utf8}) {
        std::map<Text, std::vector<std::pair<Text, Text>>> whole;
        forEachIniValue(content, [&](std::string_view s, std::string_view k, std::string_view v) {
            whole[Text(s)].emplace_back(k, v);
        });
        ASSERT_EQ(whole.size(), 3u);
        ASSERT_EQ(whole[encodeGbk("月明细").value()].size(), 21u);  // M1..M20 and "last"
        for (const auto& [section, entries] : whole) {
            SCOPED_TRACE(decodeGbk(section));
            EXPECT_EQ(readIniSection(content, section), entries);
            for (const auto& [key, value] : entries) EXPECT_EQ(readIniValue(content, section, key), value);
        }
        EXPECT_TRUE(readIniSection(content, "none").empty());
    }
}

// Each name is a folder with script.txt, reads.txt and "after", and "before" where files existed
// at the start. A new recording is run only once its name is added here.
INSTANTIATE_TEST_SUITE_P(Recorded, IniReference,
                         ::testing::Values("reading", "writing", "delivery-example", "delivery-months",
                                           "hand-edited", "byte-order-marks"));

TEST(Ini, EachValueIsVisitedOnceAsTheReaderReadsIt) {
    const Text content = gbk("k=0\r\n[a]\r\nk=1\r\nK=2\r\n\r\n  名 = \"张 三\" \r\n[b]\r\n;x\r\n[A]\r\nk=3\r\n"
                             "[乚]\r\nv='q'\r\n[]\r\nk=4\r\n[b]\r\ny=5");
    std::vector<std::string> visited;
    forEachIniValue(content, [&](std::string_view section, std::string_view key, std::string_view value) {
        visited.push_back(decodeGbk(Text(section)) + "/" + decodeGbk(Text(key)) + "=" + decodeGbk(Text(value)));
        // Checked inside the visit, while the views are valid: what is handed out must be what a
        // lookup of that same section and key finds.
        EXPECT_EQ(readIniValue(content, section, key), value);
    });
    // Five of the nine entries remain. K=2 repeats k, [A] is a second [a], the last [b] a second
    // [b], and [] a second section without a name after the lines that open the file, so a lookup
    // would reach none of them.
    EXPECT_EQ(visited, (std::vector<std::string>{"/k=0", "a/k=1", "a/名=张 三", "b/;x=", "乚/v=q"}));
}

TEST(Ini, EachValueOfAUnicodeFileIsVisitedInGbk) {
    for (const testing::UnicodeEncoding& encoding : testing::kUnicodeEncodings) {
        SCOPED_TRACE(encoding.name);
        // 😀 is in no GBK text: its key cannot be asked for, its value reads as empty.
        const std::string content = encoding.bytes("[1001]\r\n姓名=张三\r\n积分=70\r\n[1002]\r\n姓名=😀\r\n"
                                                   "😀=1\r\n[1001]\r\n姓名=李四\r\n");
        std::vector<std::string> visited;
        std::vector<const char*> sections;
        forEachIniValue(content, [&](std::string_view section, std::string_view key, std::string_view value) {
            visited.push_back(decodeGbk(Text(section)) + "/" + decodeGbk(Text(key)) + "=" + decodeGbk(Text(value)));
            // Keeps the address of the name, not its text; the comparisons of these pointers below
            // are therefore comparisons of addresses.
            sections.push_back(section.data());
            EXPECT_EQ(readIniValue(content, section, key), value);
        });
        // 1002 is visited with an empty value, while the line whose key is 😀 is passed over, and
        // so is the second [1001] with 李四.
        EXPECT_EQ(visited, (std::vector<std::string>{"1001/姓名=张三", "1001/积分=70", "1002/姓名="}));
        // A section's keys share one view of its name.
        ASSERT_EQ(sections.size(), 3u);
        EXPECT_EQ(sections[0], sections[1]);
        EXPECT_NE(sections[1], sections[2]);
    }
}

}  // namespace
}  // namespace songhuo
