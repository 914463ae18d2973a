// Fuzzes the INI engine: one write into any file content, then checks that
//   - a refused write leaves the content byte for byte as it was, and the
//     refusal is the one iniWriteProblem announces;
//   - an accepted write reads back as written (trimmed of blanks and tabs,
//     as names and values are stored), and writing it again changes nothing;
//   - every other item of the file reads as before, and no item appears that
//     was not there, but the written one;
//   - before and after the write, every item reads as a scan of the file by
//     the rules finds it.
//
// Input: section, key and value as FuzzedDataProvider strings (each ended by
// a backslash and one more byte; two backslashes stand for one), then the file
// content, then one selector byte at the very end. The selector may replace the section and
// the key by names found in the content, so that writes land on existing
// items as often as on new ones:
//   bit 0  the section is one found in the content
//   bit 1  the key is one found in the content (of that section, with bit 0)
//   bit 2  the chosen names change the case of their ASCII letters
//   bit 3  names and value get blanks and tabs around them
//   bits 4-7  which one of the names found
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini.h"

namespace {

using namespace songhuo;

// The items of a file, found by a scan of its own, written from the rules and
// not from the engine, so that both do not share one mistake: the lines,
// headers and key lines, with the section each key line stands in.
struct Item {
    std::string section;
    std::string key;
};

struct KeyLine {
    Item item;
    std::string value;
    std::size_t header;  // which header it follows, 0 for none
};

std::string_view trimmed(std::string_view s) {
    const auto edge = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && edge(s.front())) s.remove_prefix(1);
    while (!s.empty() && edge(s.back())) s.remove_suffix(1);
    return s;
}

bool isLeadByte(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    return b >= 0x81 && b <= 0xFE && i + 1 < s.size();
}

struct Scan {
    std::vector<std::string> sections{""};
    std::vector<KeyLine> keyLines;
};

Scan scan(std::string_view content) {
    Scan result;
    std::string section;
    while (!content.empty()) {
        const std::size_t lf = content.find('\n');
        const std::string_view line = trimmed(content.substr(0, lf));
        content.remove_prefix(lf == content.npos ? content.size() : lf + 1);
        if (line.empty()) continue;
        if (line.front() == '[') {
            std::size_t close = line.npos;
            for (std::size_t i = 1; i < line.size(); i += isLeadByte(line, i) ? 2 : 1) {
                if (line[i] == ']') close = i;
            }
            if (close != line.npos) {
                section = trimmed(line.substr(1, close - 1));
                result.sections.push_back(section);
                continue;
            }
        }
        const std::size_t eq = line.find('=');
        const std::string_view value = eq == line.npos ? std::string_view() : trimmed(line.substr(eq + 1));
        result.keyLines.push_back({{section, std::string(trimmed(line.substr(0, eq)))}, std::string(value),
                                   result.sections.size() - 1});
    }
    return result;
}

// Names match without regard to the case of ASCII letters; both bytes of a
// double-byte character match exactly.
bool sameName(std::string_view a, std::string_view b) {
    a = trimmed(a);
    b = trimmed(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (isLeadByte(a, i)) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

bool sameItem(const Item& a, const Item& b) { return sameName(a.section, b.section) && sameName(a.key, b.key); }

// What the rules read: the lines before the first header for the empty
// section name, else the first section of that name; in it the first key of
// that name; its value without a pair of quotes around it.
std::string_view valueByRules(const Scan& scan, std::string_view section, std::string_view key) {
    std::size_t header = 0;
    if (!trimmed(section).empty()) {
        while (++header < scan.sections.size() && !sameName(scan.sections[header], section)) {}
        if (header == scan.sections.size()) return {};
    }
    for (const KeyLine& line : scan.keyLines) {
        if (line.header != header || !sameName(line.item.key, key)) continue;
        std::string_view v = line.value;
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
        return v;
    }
    return {};
}

std::string flipCase(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (isLeadByte(out, i)) ++i;
        else if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 32);
        else if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] + 32);
    }
    return out;
}

std::string_view withoutBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A file that starts with a byte-order mark is read by rules of its own (its
// text may be UTF-8 or UTF-16, not GBK), which the scan above does not know:
// for such files only what needs no scan is checked.
bool startsWithByteOrderMark(std::string_view content) {
    return content.starts_with("\xEF\xBB\xBF") || content.starts_with("\xFF\xFE") ||
           content.starts_with("\xFE\xFF");
}

[[noreturn]] void fail(const char* what, const Item& written, const std::string& value,
                       const Item* other = nullptr) {
    std::fprintf(stderr, "INI engine: %s\n  written [%s] %s = %s\n", what, written.section.c_str(),
                 written.key.c_str(), value.c_str());
    if (other) std::fprintf(stderr, "  item [%s] %s\n", other->section.c_str(), other->key.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::uint8_t selector = input.ConsumeIntegralInRange<std::uint8_t>(0, 255);
    std::string section = input.ConsumeRandomLengthString();
    std::string key = input.ConsumeRandomLengthString();
    std::string value = input.ConsumeRandomLengthString();
    const std::string before = input.ConsumeRemainingBytesAsString();

    const bool scanned = !startsWithByteOrderMark(before);
    const Scan found = scan(before);
    const std::size_t pick = selector >> 4;
    if ((selector & 3) == 3 && !found.keyLines.empty()) {
        const Item& item = found.keyLines[pick % found.keyLines.size()].item;
        section = item.section;
        key = item.key;
    } else if (selector & 1) {
        section = found.sections[pick % found.sections.size()];
    } else if ((selector & 2) && !found.keyLines.empty()) {
        key = found.keyLines[pick % found.keyLines.size()].item.key;
    }
    if (selector & 4) {
        section = flipCase(section);
        key = flipCase(key);
    }
    if (selector & 8) {
        section = " " + section + "\t";
        key = "\t" + key + " ";
        value = " \t" + value + " ";
    }
    const Item written{section, key};

    std::string after = before;
    const std::optional<IniProblem> problem = writeIniValue(after, section, key, value);
    // A file in Unicode also refuses what is no GBK text, or a body that does
    // not convert both ways unchanged: that depends on the content, which
    // iniWriteProblem does not see.
    const bool refusedForItsEncoding = !scanned && (problem == IniProblem::NotValidGbk ||
                                                    problem == IniProblem::FileNotWholeUnicode);
    if (problem != iniWriteProblem(section, key, value) && !refusedForItsEncoding) {
        fail("write and iniWriteProblem disagree", written, value);
    }
    if (problem) {
        if (after != before) fail("a refused write changed the content", written, value);
        return 0;
    }

    if (readIniValue(after, section, key) != withoutBlanks(value)) fail("the value does not read back", written, value);
    std::string again = after;
    if (writeIniValue(again, section, key, value) || again != after) {
        fail("writing the same value again changed the content", written, value);
    }
    if (!scanned) return 0;

    // Every item found before or after, and the written key in every section
    // and every key in the written section, read as before, but the written one.
    const Scan now = scan(after);
    std::vector<Item> probes{written};
    for (const KeyLine& line : found.keyLines) probes.push_back(line.item);
    for (const KeyLine& line : now.keyLines) probes.push_back(line.item);
    for (const std::string& s : found.sections) probes.push_back({s, key});
    for (const KeyLine& line : found.keyLines) probes.push_back({section, line.item.key});
    for (const Item& probe : probes) {
        const Text read = readIniValue(after, probe.section, probe.key);
        if (read != valueByRules(now, probe.section, probe.key) ||
            readIniValue(before, probe.section, probe.key) != valueByRules(found, probe.section, probe.key)) {
            fail("the engine does not read what the rules give", written, value, &probe);
        }
        if (!sameItem(probe, written) && read != readIniValue(before, probe.section, probe.key)) {
            fail("another item changed", written, value, &probe);
        }
    }
    for (const KeyLine& line : now.keyLines) {
        if (sameItem(line.item, written)) continue;
        bool known = false;
        for (const KeyLine& old : found.keyLines) known = known || sameItem(line.item, old.item);
        if (!known) fail("an item appeared that was not written", written, value, &line.item);
    }
    for (const std::string& s : now.sections) {
        bool known = sameName(s, section);
        for (const std::string& old : found.sections) known = known || sameName(s, old);
        const Item appeared{s, ""};
        if (!known) fail("a section appeared that was not written", written, value, &appeared);
    }
    return 0;
}
