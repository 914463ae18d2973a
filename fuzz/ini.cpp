// Fuzzes the INI engine: one write into any file content, then checks that
//   - a refused write leaves the content byte for byte as it was, and the
//     refusal is the one iniWriteProblem announces;
//   - an accepted write reads back as written (trimmed of blanks and tabs,
//     as names and values are stored), and writing it again changes nothing;
//   - every other item of the file reads as before, and no item appears that
//     was not there, but the written one.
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
    std::vector<Item> items;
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
        result.items.push_back({section, std::string(trimmed(line.substr(0, line.find('='))))});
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
    if ((selector & 3) == 3 && !found.items.empty()) {
        const Item& item = found.items[pick % found.items.size()];
        section = item.section;
        key = item.key;
    } else if (selector & 1) {
        section = found.sections[pick % found.sections.size()];
    } else if ((selector & 2) && !found.items.empty()) {
        key = found.items[pick % found.items.size()].key;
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
    if (problem != iniWriteProblem(section, key, value)) fail("write and iniWriteProblem disagree", written, value);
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
    std::vector<Item> probes = found.items;
    probes.insert(probes.end(), now.items.begin(), now.items.end());
    for (const std::string& s : found.sections) probes.push_back({s, key});
    for (const Item& item : found.items) probes.push_back({section, item.key});
    for (const Item& probe : probes) {
        if (sameItem(probe, written)) continue;
        if (readIniValue(after, probe.section, probe.key) != readIniValue(before, probe.section, probe.key)) {
            fail("another item changed", written, value, &probe);
        }
    }
    for (const Item& item : now.items) {
        if (sameItem(item, written)) continue;
        bool known = false;
        for (const Item& old : found.items) known = known || sameItem(item, old);
        if (!known) fail("an item appeared that was not written", written, value, &item);
    }
    for (const std::string& s : now.sections) {
        bool known = sameName(s, section);
        for (const std::string& old : found.sections) known = known || sameName(s, old);
        const Item appeared{s, ""};
        if (!known) fail("a section appeared that was not written", written, value, &appeared);
    }
    return 0;
}
