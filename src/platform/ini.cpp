#include "platform/ini.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace songhuo {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// How the scanner steps through a file's bytes: over GBK double-byte
// characters, or byte by byte in UTF-8, where no byte of a multi-byte
// character is ever an ASCII one.
enum class Scan { Gbk, Utf8 };

std::size_t charLength(std::string_view s, std::size_t i, Scan scan) {
    return scan == Scan::Gbk ? gbkCharLength(s, i) : 1;
}

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A name with its ASCII letters folded (R6), for sets of names.
std::string foldedName(std::string_view name, Scan scan) {
    std::string f(name);
    for (std::size_t i = 0; i < f.size(); i += charLength(f, i, scan)) f[i] = foldAscii(f[i]);
    return f;
}

// R6: ASCII letters fold; both bytes of a double-byte character compare exactly.
bool sameName(std::string_view a, std::string_view b, Scan scan) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t n = charLength(a, i, scan);
        if (n == 1) {
            if (foldAscii(a[i]) != foldAscii(b[i])) return false;
        } else if (a.compare(i, n, b, i, n) != 0) {
            return false;
        }
        i += n;
    }
    return true;
}

// Which names a growing list holds, and where each first stands (R6, R7):
// looked for along the list while it is short, through a hash of the folded
// names once it is long, so that each name of a section of a hundred
// thousand keys costs what it costs in a section of a few. The views must
// stay valid while they are in it.
class FirstPlaces {
public:
    // Where the first name that matches this one was added; nothing if none.
    std::optional<std::size_t> find(std::string_view name, Scan scan) const {
        if (folded_.empty()) {
            for (const auto& [n, at] : few_) {
                if (sameName(n, name, scan)) return at;
            }
            return std::nullopt;
        }
        const auto it = folded_.find(foldedName(name, scan));
        if (it == folded_.end()) return std::nullopt;
        return it->second;
    }
    // Adds the name unless one that matches it is there: whether it was new.
    bool add(std::string_view name, std::size_t at, Scan scan) {
        if (!folded_.empty()) return folded_.emplace(foldedName(name, scan), at).second;
        for (const auto& [n, first] : few_) {
            if (sameName(n, name, scan)) return false;
        }
        few_.emplace_back(name, at);
        if (few_.size() > kFew) {
            for (const auto& [n, first] : few_) folded_.emplace(foldedName(n, scan), first);
            few_.clear();
        }
        return true;
    }
    void clear() {
        few_.clear();
        // Only where there is something to clear: clearing a map costs the
        // size of its buckets, which stays that of the largest section.
        if (!folded_.empty()) folded_.clear();
    }

private:
    static constexpr std::size_t kFew = 16;
    std::vector<std::pair<std::string_view, std::size_t>> few_;
    std::unordered_map<std::string, std::size_t> folded_;
};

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

Parsed parse(std::string_view raw, Scan scan) {
    const std::string_view line = trim(raw);
    if (line.empty()) return {Kind::Blank, {}, {}};
    if (line.front() == '[') {
        std::size_t close = std::string_view::npos;
        for (std::size_t i = 1; i < line.size(); i += charLength(line, i, scan)) {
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

// A section's header line and its name.
struct Header {
    Line line;
    std::string_view name;
};

// The next header from a line start on. Only lines whose first character is
// "[" can be headers, so the search jumps from one "[" to the next instead of
// reading every line: a registry of many thousand sections is crossed at the
// speed of memchr.
std::optional<Header> nextHeader(std::string_view content, std::size_t from, Scan scan) {
    while (from < content.size()) {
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
        const Parsed parsed = parse(text(content, line), scan);
        if (parsed.kind == Kind::Header) return Header{line, parsed.name};
        from = line.next;
    }
    return std::nullopt;
}

// Whether a name matches only its own bytes (R6): it has no ASCII letter
// of its own (the second byte of a double-byte character is compared
// exactly whatever it is).
bool matchesExactly(std::string_view name, Scan scan) {
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t n = charLength(name, i, scan);
        const char c = name[i];
        if (n == 1 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
        i += n;
    }
    return true;
}

// The first header of the section named name (R6, R7). For a name that
// matches only its own bytes, such as a card number, a "[" not followed by
// them (after blanks) is passed over at once, and only a header that may be
// it is read whole: a registry of many thousand sections is crossed at the
// speed of memchr.
std::optional<Header> findHeader(std::string_view content, std::string_view name, Scan scan) {
    if (name.empty() || !matchesExactly(name, scan)) {
        std::optional<Header> header = nextHeader(content, 0, scan);
        while (header && !sameName(header->name, name, scan)) header = nextHeader(content, header->line.next, scan);
        return header;
    }
    for (std::size_t from = 0; from < content.size();) {
        const void* hit = std::memchr(content.data() + from, '[', content.size() - from);
        if (!hit) break;
        std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - content.data()) + 1;
        from = at;
        while (at < content.size() && (isBlank(content[at]) || content[at] == '\r')) ++at;  // as trim does
        // Byte by byte: most headers differ at their first bytes, sooner
        // than a call of memcmp returns.
        std::size_t same = 0;
        while (same < name.size() && at + same < content.size() && content[at + same] == name[same]) ++same;
        if (same < name.size()) continue;
        const std::optional<Header> header = nextHeader(content, from - 1, scan);
        if (!header) break;
        if (header->line.begin < from && sameName(header->name, name, scan)) return header;
    }
    return std::nullopt;
}

// The first key line of section/key in content, and whether the section is there.
struct Place {
    bool sectionFound = false;
    std::optional<Line> keyLine;
};

Place locate(std::string_view content, std::string_view section, std::string_view key, Scan scan) {
    Place place;
    std::size_t at = 0;
    // R4: the lines before the first header are the section with the empty name.
    if (!section.empty()) {
        const std::optional<Header> header = findHeader(content, section, scan);
        if (!header) return place;
        at = header->line.next;
    }
    place.sectionFound = true;
    while (at < content.size()) {
        const Line line = lineAt(content, at);
        at = line.next;
        const Parsed parsed = parse(text(content, line), scan);
        if (parsed.kind == Kind::Header) break;  // R7: later sections of that name do not count
        if (parsed.kind != Kind::Blank && sameName(parsed.name, key, scan)) {
            place.keyLine = line;
            break;
        }
    }
    return place;
}

bool hasLineBreakOrNul(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos; }

// The value of section/key as it stands in the scanned text, without its quotes (R8).
std::optional<std::string_view> lookup(std::string_view content, std::string_view section, std::string_view key,
                                       Scan scan, bool* sectionFound = nullptr) {
    const Place place = locate(content, section, key, scan);
    if (sectionFound) *sectionFound = place.sectionFound;
    if (!place.keyLine) return std::nullopt;
    return unquote(parse(text(content, *place.keyLine), scan).value);
}

// One write, its names and value trimmed, checked and quoted (W1), in the
// scanned text's encoding.
struct Write {
    std::string section;
    std::string key;
    std::string value;
};

// A batch of writes placed in the file as it stood before them, so that one
// scan finds every place and one layout writes them all (W2..W5): the same
// bytes as the writes made one after another, each on the file the one
// before it left.
//   - A section that exists keeps its first header (R7); its keys that
//     exist have their lines replaced (W2), and the new ones go, in the
//     order first written, after its last non-blank line (W3), where the
//     later ones of them follow the earlier.
//   - A section that does not exist is added at the end (W4), the new
//     sections in the order first written.
// A later write of a key already placed changes the value only: the key
// stays as the file, or the first write, spells it. The layout keeps views
// of the content and of the writes' names and values: both outlive it.
class Layout {
public:
    Layout(std::string_view content, Scan scan) : content_(content), scan_(scan) {}

    void place(const std::vector<Write>& writes) {
        findSections(writes);
        for (const Write& w : writes) placeOne(w);
    }

    // Whether the writes only add sections after a file that ends with a
    // line end: then the bytes to append are the whole change.
    bool onlyAppends() const {
        if (!takesIniSectionsAfterIt(content_) || !replaced_.empty()) return false;
        for (const Section& s : sections_) {
            if (s.found) return false;
        }
        return true;
    }

    // The new sections' bytes, as they go after the file.
    std::string appended() const {
        std::string out;
        for (const Section& s : sections_) {
            if (s.found) continue;
            out.append("[").append(s.name).append("]\r\n");
            appendKeys(out, s);
        }
        return out;
    }

    // Lays the writes out into the file's own bytes (those the layout was
    // made on): the edits in file order, the bytes between them copied once,
    // so that the work is the file's size and the edits', however many.
    void applyTo(std::string& content) const {
        struct Edit {
            std::size_t at;
            std::size_t end;  // what it replaces: [at, end)
            std::string bytes;
        };
        std::vector<Edit> edits;  // made whole before content changes: the keys are views into it
        for (const auto& [begin, r] : replaced_) {
            std::string line;
            line.append(r.storedKey).append("=").append(r.value).append("\r\n");
            edits.push_back({begin, r.next, std::move(line)});
        }
        for (const Section& s : sections_) {
            if (!s.found || s.added.empty()) continue;
            std::string bytes;
            // A last line without LF gets one before the key, unless its
            // own replacement gave it one already (W5).
            if (s.insertNeedsLineEnd && !replaced_.contains(s.lastLine)) bytes.append("\r\n");
            appendKeys(bytes, s);
            edits.push_back({s.insertAt, s.insertAt, std::move(bytes)});
        }
        // No two edits start at one place: a section's new keys go after its
        // last non-blank line, where a blank line, a header or the end of
        // the file stands, never a key line that could be replaced.
        std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
        if (!edits.empty()) {
            std::string out;
            std::size_t size = content.size();
            for (const Edit& e : edits) size += e.bytes.size() - (e.end - e.at);
            out.reserve(size);
            std::size_t from = 0;
            for (const Edit& e : edits) {
                out.append(content, from, e.at - from).append(e.bytes);
                from = e.end;
            }
            out.append(content, from, content.npos);
            content = std::move(out);
        }
        const std::string added = appended();
        if (!added.empty() && !content.empty() && content.back() != '\n') content.append("\r\n");
        content.append(added);
    }

private:
    struct Key {
        std::string_view key;
        std::string_view value;
    };
    struct KeyLine {
        std::string_view key;
        Line line;
    };
    struct Section {
        std::string_view name;            // as first written, for a new one
        bool found = false;
        std::size_t begin = 0;            // its first line, after the header
        std::size_t insertAt = 0;         // after its last non-blank line
        bool insertNeedsLineEnd = false;  // that line is a last line without LF
        std::size_t lastLine = std::string_view::npos;  // where that line begins, if a key line
        std::vector<KeyLine> lines;       // its key lines, in file order
        FirstPlaces lineOf;               // of lines, once a write looks for one
        bool linesPlaced = false;
        std::vector<Key> added;
        FirstPlaces addedAt;
    };
    struct Replacement {
        std::size_t next;  // where the replaced line's successor begins
        std::string_view storedKey;
        std::string_view value;
    };

    void appendKeys(std::string& out, const Section& s) const {
        for (const Key& k : s.added) out.append(k.key).append("=").append(k.value).append("\r\n");
    }

    Section* section(std::string_view name) {
        const std::optional<std::size_t> at = sectionAt_.find(name, scan_);
        return at ? &sections_[*at] : nullptr;
    }

    // Every section of the batch, with the first header of each that exists,
    // in one pass over the headers.
    void findSections(const std::vector<Write>& writes) {
        std::size_t missing = 0;
        for (const Write& w : writes) {
            if (section(w.section)) continue;
            Section& s = sections_.emplace_back();
            s.name = w.section;
            sectionAt_.add(s.name, sections_.size() - 1, scan_);
            // R4: the lines before the first header are the section with the empty name.
            s.found = s.name.empty();
            if (!s.found) ++missing;
        }
        const auto found = [&](Section& s, const Header& header) {
            s.found = true;
            s.insertAt = s.begin = header.line.next;
            s.insertNeedsLineEnd = !header.line.terminated;
            --missing;
        };
        // One pass over the headers finds them all; a few names that match
        // only their own bytes are found faster on their own (a card's
        // section in a registry of a hundred thousand), but many would each
        // cross the file once.
        const bool exactly =
            sections_.size() <= 16 && std::all_of(sections_.begin(), sections_.end(),
                                                   [&](const Section& s) { return matchesExactly(s.name, scan_); });
        for (std::optional<Header> header = exactly ? std::nullopt : nextHeader(content_, 0, scan_);
             header && missing > 0; header = nextHeader(content_, header->line.next, scan_)) {
            Section* s = section(header->name);
            if (s && !s->found) found(*s, *header);
        }
        for (Section& s : sections_) {
            if (s.found || !exactly) continue;
            if (const std::optional<Header> header = findHeader(content_, s.name, scan_)) found(s, *header);
        }
        for (Section& s : sections_) {
            if (s.found) scanKeys(s);
        }
    }

    // The section's lines up to the next header: where its new keys go, and
    // its key lines, in file order, for the writes to find their first (R7).
    void scanKeys(Section& s) {
        for (std::size_t at = s.begin; at < content_.size();) {
            const Line line = lineAt(content_, at);
            const Parsed parsed = parse(text(content_, line), scan_);
            if (parsed.kind == Kind::Header) break;  // R7: later sections of that name do not count
            at = line.next;
            if (parsed.kind == Kind::Blank) continue;
            s.lines.push_back({parsed.name, line});
            s.insertAt = line.next;
            s.insertNeedsLineEnd = !line.terminated;
            s.lastLine = line.begin;
        }
    }

    // The first key line of the section that the key names (R7).
    const KeyLine* lineOf(Section& s, std::string_view key) {
        if (!s.linesPlaced) {
            for (std::size_t i = 0; i < s.lines.size(); ++i) s.lineOf.add(s.lines[i].key, i, scan_);
            s.linesPlaced = true;
        }
        const std::optional<std::size_t> at = s.lineOf.find(key, scan_);
        return at ? &s.lines[*at] : nullptr;
    }

    void placeOne(const Write& w) {
        Section* s = section(w.section);
        if (s->found) {
            if (const KeyLine* k = lineOf(*s, w.key)) {
                Replacement& r = replaced_[k->line.begin];
                r.next = k->line.next;
                r.storedKey = k->key;
                r.value = w.value;
                return;
            }
        }
        if (const std::optional<std::size_t> at = s->addedAt.find(w.key, scan_)) {
            s->added[*at].value = w.value;
            return;
        }
        s->added.push_back({w.key, w.value});
        s->addedAt.add(w.key, s->added.size() - 1, scan_);
    }

    std::string_view content_;
    Scan scan_;
    std::vector<Section> sections_;
    FirstPlaces sectionAt_;
    std::map<std::size_t, Replacement> replaced_;  // by the line's begin
};

// --- files saved in Unicode ----------------------------------------------

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

std::string_view markOf(IniEncoding encoding) {
    switch (encoding) {
        case IniEncoding::Utf8: return kUtf8Mark;
        case IniEncoding::Utf16Le: return kUtf16LeMark;
        case IniEncoding::Utf16Be: return kUtf16BeMark;
        case IniEncoding::Gbk: break;
    }
    return {};
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// UTF-16 bytes (no mark) as UTF-8. A lone surrogate or an odd last byte
// fails, or, where lenient, reads as U+FFFD (which code page 936 lacks, so
// a value holding it reads as unreadable).
std::optional<std::string> utf16ToUtf8(std::string_view in, bool bigEndian, bool lenient) {
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(in[i]);
        const auto b = static_cast<unsigned char>(in[i + 1]);
        return bigEndian ? (char32_t{a} << 8 | b) : (char32_t{b} << 8 | a);
    };
    std::string out;
    out.reserve(in.size() + in.size() / 2);
    std::size_t i = 0;
    for (; i + 1 < in.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < in.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (!lenient) return std::nullopt;
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    if (i < in.size()) {
        if (!lenient) return std::nullopt;
        appendUtf8(out, kReplacement);
    }
    return out;
}

// Well-formed UTF-8 as UTF-16 bytes; nothing for malformed input.
std::optional<std::string> utf8ToUtf16(std::string_view in, bool bigEndian) {
    std::string out;
    out.reserve(in.size() * 2);
    const auto put = [&](char32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (std::size_t i = 0; i < in.size();) {
        const auto b = static_cast<unsigned char>(in[i]);
        const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > in.size()) return std::nullopt;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; k < n; ++k) {
            const auto cont = static_cast<unsigned char>(in[i + k]);
            if ((cont & 0xC0) != 0x80) return std::nullopt;
            c = c << 6 | (cont & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kLeast[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
        i += n;
    }
    return out;
}

// A GBK name or value as UTF-8; nothing where the bytes are no valid GBK,
// which could not come back from the file as they were.
std::optional<std::string> toUnicode(std::string_view gbk) {
    std::string unicode = decodeGbk(gbk);
    const std::optional<Text> back = encodeGbk(unicode);
    if (!back || *back != gbk) return std::nullopt;
    return unicode;
}

// The text of a Unicode file after its mark, as UTF-8 for the scanner.
std::optional<std::string> unicodeBody(std::string_view content, IniEncoding encoding, bool lenient) {
    const std::string_view body = content.substr(markOf(encoding).size());
    if (encoding == IniEncoding::Utf8) return std::string(body);
    return utf16ToUtf8(body, encoding == IniEncoding::Utf16Be, lenient);
}

}  // namespace

IniEncoding iniEncodingOf(std::string_view content) {
    if (content.starts_with(kUtf8Mark)) return IniEncoding::Utf8;
    if (content.starts_with(kUtf16LeMark)) return IniEncoding::Utf16Le;
    if (content.starts_with(kUtf16BeMark)) return IniEncoding::Utf16Be;
    return IniEncoding::Gbk;
}

std::optional<IniProblem> iniWriteProblem(std::string_view section, std::string_view key,
                                          std::string_view value) {
    if (hasLineBreakOrNul(section) || hasLineBreakOrNul(key) || hasLineBreakOrNul(value)) {
        return IniProblem::HasLineBreakOrNul;
    }
    section = trim(section);
    for (std::size_t i = 0; i < section.size(); i += gbkCharLength(section, i)) {
        if (section[i] == ']') return IniProblem::SectionHasBracket;
        // A last lead byte would take the closing "]" of the header as its second byte.
        const auto b = static_cast<unsigned char>(section[i]);
        if (i + 1 == section.size() && b >= 0x81 && b <= 0xFE) return IniProblem::SectionEndsInHalfCharacter;
    }
    key = trim(key);
    if (key.find('=') != key.npos) return IniProblem::KeyHasEquals;
    if (!key.empty() && key.front() == '[') return IniProblem::KeyLooksLikeHeader;
    if (!key.empty() && key.front() == ';') return IniProblem::KeyLooksLikeComment;
    // A key of the lines before the first header may stand at the very start
    // of the file, where these bytes would turn a GBK file into one that
    // reads as UTF-8 or UTF-16 (E1).
    for (std::string_view mark : {kUtf8Mark, kUtf16LeMark, kUtf16BeMark}) {
        if (key.starts_with(mark)) return IniProblem::KeyLooksLikeByteOrderMark;
    }
    return std::nullopt;
}

IniEntry readIniEntry(std::string_view content, std::string_view section, std::string_view key) {
    section = trim(section);
    key = trim(key);
    const IniEncoding encoding = iniEncodingOf(content);
    if (encoding == IniEncoding::Gbk) {
        bool sectionFound = false;
        if (auto value = lookup(content, section, key, Scan::Gbk, &sectionFound)) {
            return {IniEntry::State::Readable, Text(*value)};
        }
        const std::optional<std::string> unicodeSection = toUnicode(section), unicodeKey = toUnicode(key);
        // A file saved in UTF-8 without a mark spells the names in UTF-8:
        // the entry is there, but no GBK reader can take its value.
        const bool spelledOtherwise = unicodeSection && unicodeKey &&
                                      (*unicodeSection != section || (sectionFound && *unicodeKey != key));
        if (spelledOtherwise && lookup(content, *unicodeSection, *unicodeKey, Scan::Utf8)) {
            return {IniEntry::State::Unreadable, {}};
        }
        return {};
    }
    const std::optional<std::string> unicodeSection = toUnicode(section), unicodeKey = toUnicode(key);
    if (!unicodeSection || !unicodeKey) return {};
    std::string converted;
    std::string_view body = content.substr(markOf(encoding).size());
    if (encoding != IniEncoding::Utf8) body = converted = *unicodeBody(content, encoding, true);
    const std::optional<std::string_view> value = lookup(body, *unicodeSection, *unicodeKey, Scan::Utf8);
    if (!value) return {};
    // A character that code page 936 lacks, or broken UTF-8: the value is
    // not shown altered, it is not shown at all.
    std::optional<Text> gbk = encodeGbk(*value);
    if (!gbk) return {IniEntry::State::Unreadable, {}};
    return {IniEntry::State::Readable, std::move(*gbk)};
}

Text readIniValue(std::string_view content, std::string_view section, std::string_view key) {
    return readIniEntry(content, section, key).value;
}

std::vector<Text> readIniKeys(std::string_view content, std::string_view section) {
    std::vector<Text> keys;
    for (auto& [key, value] : readIniSection(content, section)) keys.push_back(std::move(key));
    return keys;
}

std::vector<std::pair<Text, Text>> readIniSection(std::string_view content, std::string_view section) {
    std::vector<std::pair<Text, Text>> entries;
    section = trim(section);
    if (iniEncodingOf(content) != IniEncoding::Gbk || section.empty()) {
        // A Unicode file, or the lines before the first header: the whole
        // file's pass, which knows both.
        forEachIniValue(content, [&](std::string_view s, std::string_view key, std::string_view value) {
            if (sameName(s, section, Scan::Gbk)) entries.emplace_back(key, value);
        });
        return entries;
    }
    // R7: the section where it first stands, from its header to the next;
    // a ledger's month totals are at its top, ten years of days below them.
    const std::optional<Header> header = findHeader(content, section, Scan::Gbk);
    if (!header) return entries;
    FirstPlaces keys;
    for (std::size_t at = header->line.next; at < content.size();) {
        const Line line = lineAt(content, at);
        at = line.next;
        const Parsed parsed = parse(text(content, line), Scan::Gbk);
        if (parsed.kind == Kind::Header) break;
        if (parsed.kind == Kind::Blank) continue;
        // R7: a key that stands twice is read where it first stands.
        if (!keys.add(parsed.name, 0, Scan::Gbk)) continue;
        entries.emplace_back(parsed.name, unquote(parsed.value));
    }
    return entries;
}

void forEachIniValue(std::string_view content,
                     const std::function<void(std::string_view, std::string_view, std::string_view)>& visit) {
    const IniEncoding encoding = iniEncodingOf(content);
    const Scan scan = encoding == IniEncoding::Gbk ? Scan::Gbk : Scan::Utf8;
    std::string converted;
    std::string_view body = content.substr(markOf(encoding).size());
    if (encoding == IniEncoding::Utf16Le || encoding == IniEncoding::Utf16Be) {
        body = converted = *unicodeBody(content, encoding, true);
    }
    const auto folded = [scan](std::string_view name) { return foldedName(name, scan); };
    std::unordered_set<std::string> sections{""};  // R4: the lines before the first header
    sections.reserve(body.size() / 32);  // a registry's sections take some 50 bytes each
    std::string_view section;
    bool skipping = false;  // R7: a section that stood before
    FirstPlaces keys;  // of the section, R7
    // A Unicode file's section names in GBK, each where the views handed to
    // visit can rely on it until the end of the call, as on the file's bytes.
    std::deque<std::optional<Text>> gbkSections;
    const char* gbkSectionOf = nullptr;
    for (std::size_t at = 0; at < body.size();) {
        const Line line = lineAt(body, at);
        at = line.next;
        const Parsed parsed = parse(text(body, line), scan);
        if (parsed.kind == Kind::Blank) continue;
        if (parsed.kind == Kind::Header) {
            section = parsed.name;
            skipping = !sections.insert(folded(section)).second;
            keys.clear();
            continue;
        }
        if (skipping || !keys.add(parsed.name, 0, scan)) continue;
        if (scan == Scan::Gbk) {
            visit(section, parsed.name, unquote(parsed.value));
            continue;
        }
        // E2: names that code page 936 cannot hold cannot be asked for; a
        // value it cannot hold reads as the empty text.
        if (gbkSections.empty() || gbkSectionOf != section.data()) {
            gbkSections.push_back(encodeGbk(section));
            gbkSectionOf = section.data();
        }
        const std::optional<Text>& gbkSection = gbkSections.back();
        const std::optional<Text> gbkKey = encodeGbk(parsed.name);
        if (!gbkSection || !gbkKey) continue;
        visit(*gbkSection, *gbkKey, encodeGbk(unquote(parsed.value)).value_or(Text{}));
    }
}

namespace {

// The write as the layout takes it (W1, E2); its problem where it cannot be
// written into a file of that encoding.
std::optional<IniProblem> prepare(const IniWrite& in, IniEncoding encoding, Write& out) {
    if (auto problem = iniWriteProblem(in.section, in.key, in.value)) return problem;
    const std::string_view section = trim(in.section), key = trim(in.key);
    std::string value(trim(in.value));
    // A value wholly in quotes would lose them when read (R8): one more pair
    // around it is what the reading takes off.
    if (unquote(value).size() != value.size()) value = value.front() + value + value.front();
    if (encoding == IniEncoding::Gbk) {
        out = {std::string(section), std::string(key), std::move(value)};
        return std::nullopt;
    }
    std::optional<std::string> unicodeSection = toUnicode(section), unicodeKey = toUnicode(key),
                               unicodeValue = toUnicode(value);
    if (!unicodeSection || !unicodeKey || !unicodeValue) return IniProblem::NotValidGbk;
    out = {std::move(*unicodeSection), std::move(*unicodeKey), std::move(*unicodeValue)};
    return std::nullopt;
}

// The writes that can be made, in order; the problem of the first refused
// goes into change.
std::vector<Write> prepareAll(std::span<const IniWrite> writes, IniEncoding encoding, IniChange& change) {
    std::vector<Write> prepared;
    for (const IniWrite& write : writes) {
        Write w;
        if (auto problem = prepare(write, encoding, w)) {
            if (!change.problem) change.problem = problem;
        } else {
            prepared.push_back(std::move(w));
        }
    }
    return prepared;
}

}  // namespace

std::optional<IniProblem> iniWriteProblem(IniEncoding encoding, std::string_view section, std::string_view key,
                                          std::string_view value) {
    Write ignored;
    return prepare({Text(section), Text(key), Text(value)}, encoding, ignored);
}

IniChange layOutIniWrites(std::string& content, std::span<const IniWrite> writes) {
    IniChange change;
    const IniEncoding encoding = iniEncodingOf(content);
    const std::vector<Write> prepared = prepareAll(writes, encoding, change);
    if (prepared.empty()) return change;
    if (encoding == IniEncoding::Gbk) {
        Layout layout(content, Scan::Gbk);
        layout.place(prepared);
        change.changed = true;
        change.appended = layout.onlyAppends();
        if (change.appended) {
            change.appendix = layout.appended();
        } else {
            layout.applyTo(content);
        }
        return change;
    }
    // Only a body that converts both ways unchanged is rewritten: every line
    // the writes do not touch must come back byte for byte (E3).
    std::optional<std::string> body = unicodeBody(content, encoding, false);
    if (body) {
        Layout layout(*body, Scan::Utf8);
        layout.place(prepared);
        std::string laidOut = *body;
        layout.applyTo(laidOut);
        body = encoding == IniEncoding::Utf8 ? std::move(laidOut)
                                             : utf8ToUtf16(laidOut, encoding == IniEncoding::Utf16Be);
    }
    if (!body) {
        change.problem = IniProblem::FileNotWholeUnicode;
        return change;
    }
    content.replace(markOf(encoding).size(), content.npos, *body);
    change.changed = true;
    return change;
}

bool takesIniSectionsAfterIt(std::string_view content) {
    return iniEncodingOf(content) == IniEncoding::Gbk && !content.empty() && content.back() == '\n';
}

IniChange newIniSections(std::span<const IniWrite> writes) {
    IniChange change;
    const std::vector<Write> prepared = prepareAll(writes, IniEncoding::Gbk, change);
    if (prepared.empty()) return change;
    change.changed = true;
    if (std::any_of(prepared.begin(), prepared.end(), [](const Write& w) { return w.section.empty(); })) return change;
    // No section of a file that has none: every write goes to a new one, as
    // it would after the last line end of such a file.
    Layout layout({}, Scan::Gbk);
    layout.place(prepared);
    change.appended = true;
    change.appendix = layout.appended();
    return change;
}

void forEachIniSection(std::string_view content, const std::function<void(std::string_view name)>& visit) {
    for (std::optional<Header> header = nextHeader(content, 0, Scan::Gbk); header;
         header = nextHeader(content, header->line.next, Scan::Gbk)) {
        visit(header->name);
    }
}

std::string iniNameKey(std::string_view name) { return foldedName(trim(name), Scan::Gbk); }

std::optional<IniProblem> writeIniValues(std::string& content, std::span<const IniWrite> writes) {
    const IniChange change = layOutIniWrites(content, writes);
    if (change.appended) content.append(change.appendix);
    return change.problem;
}

std::optional<IniProblem> writeIniValue(std::string& content, std::string_view section, std::string_view key,
                                        std::string_view value) {
    const IniWrite write{Text(section), Text(key), Text(value)};
    return writeIniValues(content, std::span(&write, 1));
}

}  // namespace songhuo
