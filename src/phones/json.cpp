/*
 * Reads a flat JSON object of text fields and writes JSON text. Reading is strict: Reader goes
 * through the body once, and the first thing out of place makes parseJsonFields return nothing,
 * not the fields read so far. For writing, jsonText quotes names and texts, JsonObject appends
 * fields to a body that is still open, and jsonList joins values that are already JSON.
 */
#include "phones/json.h"

#include <cstdint>
#include <cstdio>

namespace songhuo {
namespace {

// A cursor that only moves forward. A failed string() leaves it wherever it stopped, so the caller
// has to give up the whole parse.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    void blanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    // Blanks are passed over even when the character is not there, but another character stays
    // unread, so the caller can go on to try a different one.
    bool take(char c) {
        blanks();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool atEnd() {
        blanks();
        return i_ == s_.size();
    }
    std::optional<std::string> string() {
        if (!take('"')) return std::nullopt;
        std::string out;
        while (i_ < s_.size()) {
            const unsigned char c = static_cast<unsigned char>(s_[i_++]);
            // Bytes of 0x80 and above are copied unchecked in the loop, so the finished text is
            // tested as a whole here.
            if (c == '"') return validUtf8(out) ? std::optional(out) : std::nullopt;
            // JSON wants control characters escaped; a raw line break inside a string is refused.
            if (c < 0x20) return std::nullopt;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (i_ >= s_.size()) return std::nullopt;
            const char e = s_[i_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::optional<std::uint32_t> cp = hex4();
                    if (!cp) return std::nullopt;
                    if (*cp >= 0xD800 && *cp < 0xDC00) {
                        if (!(i_ + 1 < s_.size() && s_[i_] == '\\' && s_[i_ + 1] == 'u')) return std::nullopt;
                        i_ += 2;
                        const std::optional<std::uint32_t> low = hex4();
                        if (!low || *low < 0xDC00 || *low >= 0xE000) return std::nullopt;
                        *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
                    } else if (*cp >= 0xDC00 && *cp < 0xE000) {
                        // A low half with no high half before it.
                        return std::nullopt;
                    }
                    appendUtf8(out, *cp);
                    break;
                }
                default: return std::nullopt;
            }
        }
        // The text ran out before the closing quote.
        return std::nullopt;
    }

private:
    std::optional<std::uint32_t> hex4() {
        // Tested once for all four digits, so the loop can read without looking at the end.
        if (i_ + 4 > s_.size()) return std::nullopt;
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = s_[i_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else return std::nullopt;
        }
        return v;
    }
    // The lead byte tells the length and each later byte carries six bits: U+20AC becomes E2 82
    // AC.
    static void appendUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
    static bool validUtf8(std::string_view s) {
        for (std::size_t i = 0; i < s.size();) {
            const unsigned char b = static_cast<unsigned char>(s[i]);
            // The length the lead byte promises. Zero marks a byte that cannot begin a character:
            // a continuation byte, C0 or C1, which could only begin overlong forms, or F5 and
            // above.
            std::size_t n = b < 0x80 ? 1 : b >= 0xC2 && b < 0xE0 ? 2 : b >= 0xE0 && b < 0xF0 ? 3 : b >= 0xF0 && b < 0xF5 ? 4 : 0;
            if (n == 0 || i + n > s.size()) return false;
            for (std::size_t k = 1; k < n; ++k) {
                if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
            }
            const unsigned char c = n > 1 ? static_cast<unsigned char>(s[i + 1]) : 0;
            // After these four lead bytes the second byte has a narrower range: E0 below A0 and F0
            // below 90 would be overlong, ED from A0 on is a surrogate, and F4 from 90 on lies
            // past U+10FFFF.
            if ((b == 0xE0 && c < 0xA0) || (b == 0xED && c >= 0xA0) || (b == 0xF0 && c < 0x90) ||
                (b == 0xF4 && c >= 0x90)) {
                return false;
            }
            i += n;
        }
        return true;
    }

    // A view, not a copy: the text must outlive the Reader.
    std::string_view s_;
    std::size_t i_ = 0;
};

}  // namespace

// Values must be strings: a number, true, null or a nested object fails the parse. {} gives an
// empty map.
std::optional<std::map<std::string, std::string>> parseJsonFields(std::string_view body) {
    Reader r(body);
    std::map<std::string, std::string> fields;
    if (!r.take('{')) return std::nullopt;
    if (!r.take('}')) {
        do {
            std::optional<std::string> name = r.string();
            if (!name || !r.take(':')) return std::nullopt;
            std::optional<std::string> value = r.string();
            // emplace does not replace an existing name, so a repeated one is refused instead of
            // one value quietly winning.
            if (!value || !fields.emplace(std::move(*name), std::move(*value)).second) return std::nullopt;
        } while (r.take(','));
        // A comma before the brace never gets this far: after it the loop asks for another name
        // and finds no quote.
        if (!r.take('}')) return std::nullopt;
    }
    if (!r.atEnd()) return std::nullopt;
    return fields;
}

// Bytes of 0x80 and above pass through unchanged, so the caller must hand in valid UTF-8.
std::string jsonText(std::string_view utf8) {
    std::string out = "\"";
    for (char ch : utf8) {
        // Unsigned, because where char is signed those bytes would be negative and fall under the
        // 0x20 test below.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// Drops the closing brace so that more fields can follow. Only the outer two characters are looked
// at; text without them leaves the object as newly made.
JsonObject JsonObject::extending(std::string_view object) {
    JsonObject o;
    if (object.size() >= 2 && object.front() == '{' && object.back() == '}') o.body_ = std::string(object.substr(0, object.size() - 1));
    return o;
}

void JsonObject::name(std::string_view name) {
    // Length alone decides the comma: a body that is just the opening brace, as after extending
    // {}, gets none.
    if (body_.size() > 1) body_ += ',';
    body_ += jsonText(name);
    body_ += ':';
}

JsonObject& JsonObject::text(std::string_view n, std::string_view utf8) {
    name(n);
    body_ += jsonText(utf8);
    return *this;
}

JsonObject& JsonObject::flag(std::string_view n, bool value) {
    name(n);
    body_ += value ? "true" : "false";
    return *this;
}

// The value goes in as it stands, so it must be JSON already; plain text belongs in text().
JsonObject& JsonObject::json(std::string_view n, std::string_view value) {
    name(n);
    body_ += value;
    return *this;
}

// The values are not quoted here; jsonTexts does that first for plain texts. No values give [].
std::string jsonList(const std::vector<std::string>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += values[i];
    }
    return out + "]";
}

std::string jsonTexts(const std::vector<std::string>& texts) {
    std::vector<std::string> quoted;
    quoted.reserve(texts.size());
    for (const std::string& t : texts) quoted.push_back(jsonText(t));
    return jsonList(quoted);
}

}  // namespace songhuo
