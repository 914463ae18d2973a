// The INI engine: reads and writes one value in the bytes of an INI file,
// with the behaviour of the Windows private-profile functions
// (GetPrivateProfileString / WritePrivateProfileString) on code page 936.
//
// Reading
//   R1  A line ends at LF; a CR right before the LF belongs to the line end.
//   R2  Blanks and tabs around a line, a name or a value are not part of it.
//   R3  A line that starts with "[" and holds a "]" after it is a section
//       header; the name is what stands between the "[" and the last "]"
//       (text after that "]" is ignored). Without a "]" it is a key line.
//   R4  Lines before the first header form the section with the empty name.
//   R5  Every other line that is not blank is a key line: the key is the text
//       before the first "=", the value the text after it; a line without
//       "=" is a key with the empty value. A line beginning with ";" is a key
//       line like any other.
//   R6  Section and key names match without regard to ASCII letter case;
//       the bytes of double-byte characters are compared exactly.
//   R7  Where a section or a key stands twice, only the first one counts.
//   R8  A value wholly enclosed in a matching pair of double or single
//       quotes is read without them.
//   R9  A missing file, section or key reads as the empty text.
//
// Writing
//   W1  Names and the value are written without surrounding blanks and tabs.
//       A value wholly enclosed in a matching pair of quotes is written
//       inside one more pair of them, so that it reads back whole (R8).
//   W2  An existing key's line is replaced whole by the key as stored, "=",
//       the value and CR LF.
//   W3  A new key goes right after the last non-blank line of its section
//       (its header, when it has no key yet), so blank lines that close the
//       section stay behind it.
//   W4  A new section goes at the end of the file as "[name]" CR LF
//       "key=value" CR LF, with no blank line before it.
//   W5  Every other byte of the file stays as it was: comments, blank lines,
//       spacing, LF-only line ends, lines before the first section. A last
//       line without a line end gets CR LF before anything is put after it.
//   W6  What the format cannot hold faithfully is refused, and nothing is
//       written (see iniWriteProblem): the reference implementation writes
//       such names and corrupts the file, so that later reads and writes
//       land on another key or section.
//
// Encodings
//   E1  A file is GBK, unless it begins with a byte-order mark: UTF-8
//       (EF BB BF), UTF-16 LE (FF FE) or UTF-16 BE (FE FF). Such a file is
//       read and written in its own encoding, its mark kept; R1..R9 and
//       W1..W6 hold in it as they do in GBK. A new file is GBK, without mark.
//   E2  Names and values reach the program as GBK whatever the file's
//       encoding. A value that code page 936 cannot hold (or that is not
//       well-formed in the file's encoding) is unreadable: it reads as the
//       empty text, never as a substitute, and the line that holds it stays
//       as it was unless that very key is written.
//   E3  A write into a UTF-16 file whose bytes are not whole UTF-16 (a lone
//       surrogate, an odd last byte) is refused: rewriting it would change
//       lines the write does not touch.
//
// In GBK every scan steps over double-byte characters, so a second byte that
// happens to be "]" or a letter is never mistaken; in the Unicode encodings
// the scan goes byte by byte through UTF-8, where no byte of a multi-byte
// character is an ASCII one.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace songhuo {

enum class IniProblem {
    SectionHasBracket,           // a section name with "]"
    SectionEndsInHalfCharacter,  // a section name whose last byte is a GBK lead byte
    KeyHasEquals,                // a key with "="
    KeyLooksLikeHeader,          // a key that begins with "["
    KeyLooksLikeComment,         // a key that begins with ";"
    KeyLooksLikeByteOrderMark,   // a key that begins with the bytes of a byte-order mark (E1)
    HasLineBreakOrNul,           // CR, LF or NUL in a name or the value
    NotValidGbk,                 // bytes that are no GBK text, for a file in Unicode (E1)
    FileNotWholeUnicode,         // a UTF-16 file with broken bytes (E3)
};

enum class IniEncoding { Gbk, Utf8, Utf16Le, Utf16Be };

// The encoding of an INI file's bytes, by its byte-order mark (E1).
IniEncoding iniEncodingOf(std::string_view content);

// One entry as the file holds it.
struct IniEntry {
    enum class State {
        Missing,     // no such file, section or key (R9)
        Readable,    // value holds it
        Unreadable,  // there, but not as GBK: a character outside code page
                     // 936 in a Unicode file (E2), or, in a file without
                     // mark, section and key spelled in UTF-8 (a file saved
                     // in UTF-8 without its mark)
    };
    State state = State::Missing;
    Text value;  // GBK; empty unless Readable
};

IniEntry readIniEntry(std::string_view content, std::string_view section, std::string_view key);

// Why a write of this section, key and value would not read back as written;
// nothing when it can be written. Blanks around names are trimmed before the
// test, as the write trims them (W1).
std::optional<IniProblem> iniWriteProblem(std::string_view section, std::string_view key,
                                          std::string_view value);

// The value of section/key in the bytes of an INI file (R1..R9, E1, E2):
// the empty text where the entry is missing or unreadable.
Text readIniValue(std::string_view content, std::string_view section, std::string_view key);

// Every value of the file as readIniValue would give it (R1..R9, E1, E2), in
// the order of the file, in one pass: a section or a key that stands twice is
// visited where it first stands only. For files too large to ask key by key.
// The views stay valid until the call returns; a section's name is one view,
// the same for each of its keys.
void forEachIniValue(std::string_view content,
                     const std::function<void(std::string_view section, std::string_view key,
                                              std::string_view value)>& visit);

// Stores value under section/key in content (W1..W5), in the content's own
// encoding (E1). Returns the problem and leaves content untouched where
// iniWriteProblem finds one, or the file's encoding cannot take the write.
std::optional<IniProblem> writeIniValue(std::string& content, std::string_view section,
                                        std::string_view key, std::string_view value);

// Why a write into a file of this encoding is refused (iniWriteProblem, or,
// in a Unicode file, bytes that are no GBK text); a UTF-16 file with broken
// bytes (E3) shows only once the write is laid out.
std::optional<IniProblem> iniWriteProblem(IniEncoding encoding, std::string_view section, std::string_view key,
                                          std::string_view value);

struct IniWrite {
    Text section;
    Text key;
    Text value;
};

// A batch of writes laid out at once into content: the file scanned once
// and its bytes changed in one pass, whatever the number of writes, to the
// same bytes as writeIniValue gives, write after write. A write refused is
// left out.
struct IniChange {
    bool changed = false;
    // Where the writes do no more than add sections after a GBK file that
    // ends with a line end (W4), content stays as it is and the new sections
    // are in appendix, to go after it.
    bool appended = false;
    std::string appendix;
    std::optional<IniProblem> problem;  // of the first write refused
};
IniChange layOutIniWrites(std::string& content, std::span<const IniWrite> writes);

// layOutIniWrites, its appendix appended; the problem of the first write refused.
std::optional<IniProblem> writeIniValues(std::string& content, std::span<const IniWrite> writes);

// Whether writes that only add sections leave the file's bytes as they are,
// the sections after them (W4, W5): a GBK file, not empty, that ends with a
// line end. Any other file is laid out anew.
bool takesIniSectionsAfterIt(std::string_view content);
// What layOutIniWrites gives for such a file where it holds none of the
// writes' sections, made without the file: appended, and the new sections
// in appendix. Not appended where a write is to the lines before the first
// header, which every file holds (R4).
IniChange newIniSections(std::span<const IniWrite> writes);

// The name of every section header of a GBK file, in file order, as the
// scan that finds a section sees them (R3): a name that stands twice is
// visited twice. For whoever keeps which sections a large file holds.
void forEachIniSection(std::string_view content, const std::function<void(std::string_view name)>& visit);
// A section's name as a key of a set of names: trimmed (R2), its ASCII
// letters folded (R6), so that names that match give the same key.
std::string iniNameKey(std::string_view name);

// The keys of the section as stored, in file order, each once (R7: of a key
// that stands twice, the first). Nothing where the section is missing.
std::vector<Text> readIniKeys(std::string_view content, std::string_view section);
// The keys of the section with their values, as readIniValue gives them, in
// one pass of that section alone.
std::vector<std::pair<Text, Text>> readIniSection(std::string_view content, std::string_view section);

}  // namespace songhuo
