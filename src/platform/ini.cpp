#include "platform/ini.h"

#include <cstring>

namespace songhuo {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// R6: ASCII letters fold; both bytes of a double-byte character compare exactly.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t n = gbkCharLength(a, i);
        if (n == 1) {
            if (foldAscii(a[i]) != foldAscii(b[i])) return false;
        } else if (a.compare(i, n, b, i, n) != 0) {
            return false;
        }
        i += n;
    }
    return true;
}

// One line of the file: text [begin, end) without its line end; the next
// line starts at next. terminated is false only for a last line without LF.
struct Line {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
    bool terminated;
};

Line lineAt(std::string_view content, std::size_t begin) {
    const void* lf = std::memchr(content.data() + begin, '\n', content.size() - begin);
    if (!lf) return {begin, content.size(), content.size(), false};
    const auto at = static_cast<std::size_t>(static_cast<const char*>(lf) - content.data());
    return {begin, at, at + 1, true};  // a CR before the LF is trimmed with the blanks
}

enum class Kind { Blank, Header, Key };

struct Parsed {
    Kind kind;
    std::string_view name;   // section name or key
    std::string_view value;  // key lines only
};

Parsed parse(std::string_view raw) {
    const std::string_view line = trim(raw);
    if (line.empty()) return {Kind::Blank, {}, {}};
    if (line.front() == '[') {
        std::size_t close = std::string_view::npos;
        for (std::size_t i = 1; i < line.size(); i += gbkCharLength(line, i)) {
            if (line[i] == ']') close = i;
        }
        if (close != std::string_view::npos) return {Kind::Header, trim(line.substr(1, close - 1)), {}};
    }
    const std::size_t eq = line.find('=');  // '=' is never the second byte of a GBK character
    if (eq == std::string_view::npos) return {Kind::Key, line, {}};
    return {Kind::Key, trim(line.substr(0, eq)), trim(line.substr(eq + 1))};
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

std::string_view text(std::string_view content, const Line& line) {
    return content.substr(line.begin, line.end - line.begin);
}

// The header line of the first section named section. Only lines whose first
// character is "[" can be headers, so the search jumps from one "[" to the
// next instead of reading every line: a registry of many thousand sections
// is crossed at the speed of memchr.
std::optional<Line> findHeader(std::string_view content, std::string_view section) {
    for (std::size_t from = 0; from < content.size();) {
        const void* hit = std::memchr(content.data() + from, '[', content.size() - from);
        if (!hit) break;
        const auto bracket = static_cast<std::size_t>(static_cast<const char*>(hit) - content.data());
        std::size_t begin = bracket;
        while (begin > 0 && (isBlank(content[begin - 1]) || content[begin - 1] == '\r')) --begin;
        if (begin > 0 && content[begin - 1] != '\n') {
            from = bracket + 1;  // inside a line, possibly the second byte of a character
            continue;
        }
        const Line line = lineAt(content, begin);
        const Parsed parsed = parse(text(content, line));
        if (parsed.kind == Kind::Header && sameName(parsed.name, section)) return line;
        from = line.next;
    }
    return std::nullopt;
}

// Where section/key stands in content: the key's line if it exists, and the
// point where a new key of that section belongs.
struct Place {
    bool sectionFound = false;
    std::optional<Line> keyLine;
    std::string_view storedKey;
    std::size_t insertAt = 0;         // after the section's last non-blank line
    bool insertNeedsLineEnd = false;  // that line is a last line without LF
};

Place locate(std::string_view content, std::string_view section, std::string_view key) {
    Place place;
    std::size_t at = 0;
    // R4: the lines before the first header are the section with the empty name.
    if (!section.empty()) {
        const std::optional<Line> header = findHeader(content, section);
        if (!header) return place;
        at = place.insertAt = header->next;
        place.insertNeedsLineEnd = !header->terminated;
    }
    place.sectionFound = true;
    while (at < content.size()) {
        const Line line = lineAt(content, at);
        at = line.next;
        const Parsed parsed = parse(text(content, line));
        if (parsed.kind == Kind::Header) break;  // R7: later sections of that name do not count
        if (parsed.kind == Kind::Blank) continue;
        if (sameName(parsed.name, key)) {
            place.keyLine = line;
            place.storedKey = parsed.name;
            return place;
        }
        place.insertAt = line.next;
        place.insertNeedsLineEnd = !line.terminated;
    }
    return place;
}

bool hasLineBreakOrNul(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos; }

}  // namespace

std::optional<IniProblem> iniWriteProblem(std::string_view section, std::string_view key,
                                          std::string_view value) {
    if (hasLineBreakOrNul(section) || hasLineBreakOrNul(key) || hasLineBreakOrNul(value)) {
        return IniProblem::HasLineBreakOrNul;
    }
    section = trim(section);
    for (std::size_t i = 0; i < section.size(); i += gbkCharLength(section, i)) {
        if (section[i] == ']') return IniProblem::SectionHasBracket;
    }
    key = trim(key);
    if (key.find('=') != key.npos) return IniProblem::KeyHasEquals;
    if (!key.empty() && key.front() == '[') return IniProblem::KeyLooksLikeHeader;
    if (!key.empty() && key.front() == ';') return IniProblem::KeyLooksLikeComment;
    return std::nullopt;
}

Text readIniValue(std::string_view content, std::string_view section, std::string_view key) {
    const Place place = locate(content, trim(section), trim(key));
    if (!place.keyLine) return {};
    return Text(unquote(parse(text(content, *place.keyLine)).value));
}

std::vector<Text> readIniKeys(std::string_view content, std::string_view section) {
    std::vector<Text> keys;
    section = trim(section);
    std::size_t at = 0;
    if (!section.empty()) {
        const std::optional<Line> header = findHeader(content, section);
        if (!header) return keys;
        at = header->next;
    }
    while (at < content.size()) {
        const Line line = lineAt(content, at);
        at = line.next;
        const Parsed parsed = parse(text(content, line));
        if (parsed.kind == Kind::Header) break;
        if (parsed.kind == Kind::Blank) continue;
        bool seen = false;
        for (const Text& key : keys) seen = seen || sameName(key, parsed.name);
        if (!seen) keys.emplace_back(parsed.name);
    }
    return keys;
}

std::optional<IniProblem> writeIniValue(std::string& content, std::string_view section,
                                        std::string_view key, std::string_view value) {
    if (auto problem = iniWriteProblem(section, key, value)) return problem;
    section = trim(section);
    key = trim(key);
    value = trim(value);
    const Place place = locate(content, section, key);
    if (place.keyLine) {
        const Line& line = *place.keyLine;
        std::string replacement;
        replacement.reserve(place.storedKey.size() + value.size() + 3);
        replacement.append(place.storedKey).append("=").append(value).append("\r\n");
        content.replace(line.begin, line.next - line.begin, replacement);
        return std::nullopt;
    }
    std::string insertion;
    std::size_t at = place.insertAt;
    if (place.sectionFound) {
        if (place.insertNeedsLineEnd) insertion.append("\r\n");
    } else {
        at = content.size();
        if (!content.empty() && content.back() != '\n') insertion.append("\r\n");
        insertion.append("[").append(section).append("]\r\n");
    }
    insertion.append(key).append("=").append(value).append("\r\n");
    content.insert(at, insertion);
    return std::nullopt;
}

}  // namespace songhuo
