#include "platform/names.h"

#include <algorithm>
#include <array>

#include "platform/csv.h"

namespace songhuo {
namespace {

char foldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The names Windows keeps for its devices: a file named CON, con.ini or
// Com1.tar.gz cannot be made in a Windows folder, so a data folder holding
// one could not be copied there and back.
bool isDeviceName(std::string_view stem) {
    static constexpr std::array<std::string_view, 22> kDevices{
        "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
        "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    // Windows reads the name up to its first dot, blanks before the dot left out.
    stem = stem.substr(0, stem.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    for (std::string_view device : kDevices) {
        if (stem.size() != device.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < stem.size() && same; ++i) same = foldAscii(stem[i]) == device[i];
        if (same) return true;
    }
    return false;
}

// The longest file name, the same on both systems so that a data folder
// moves between them whole: Linux takes 255 bytes of UTF-8, Windows 255
// UTF-16 units, and no name of 255 UTF-8 bytes has more UTF-16 units.
constexpr std::size_t kLongestName = 255;

// The characters besides "/" and "\" that no Windows file name may hold.
constexpr std::string_view kWindowsForbidden = "<>:\"|?*";

std::size_t utf8CharLength(std::string_view text, std::size_t at) {
    const auto b = static_cast<unsigned char>(text[at]);
    const std::size_t n = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    return std::min(n, text.size() - at);
}

}  // namespace

std::optional<Text> fileNameProblem(const Text& baseName, std::string_view extension) {
    for (std::size_t i = 0; i < baseName.size(); i += gbkCharLength(baseName, i)) {
        const auto b = static_cast<unsigned char>(baseName[i]);
        if (b == '/' || b == '\\') return "不能含有“/”或“\\”"_gbk;
        if (b < 0x20 || b == 0x7F) return "不能含有控制字符"_gbk;
        if (kWindowsForbidden.find(static_cast<char>(b)) != std::string_view::npos) {
            return "不能含有“"_gbk + static_cast<char>(b) + "”"_gbk;
        }
    }
    if (baseName == "." || baseName == "..") return "不能是“.”或“..”"_gbk;
    // A dot file is the program's own (the lock, the journal, temporaries):
    // the backups leave it out, so data kept in one would be lost at a
    // restore while the books still count it.
    if (baseName.starts_with('.')) return leadingDotPhrase();
    if (isDeviceName(baseName)) return "不能是设备名“"_gbk + baseName.substr(0, baseName.find('.')) + "”"_gbk;
    // On disk the name is UTF-8, up to kLongestName bytes. A double-byte
    // character takes at most three of them: only a name that might be too
    // long needs decoding (the member registry's cards are checked by the
    // hundred thousand at start-up).
    std::size_t mostBytes = 0;
    for (std::size_t i = 0; i < baseName.size(); i += gbkCharLength(baseName, i)) {
        mostBytes += static_cast<unsigned char>(baseName[i]) < 0x80 ? 1 : 3;
    }
    if (mostBytes + extension.size() > kLongestName &&
        decodeGbk(baseName).size() + extension.size() > kLongestName) {
        return "太长，不能作为文件名"_gbk;
    }
    return std::nullopt;
}

std::string offeredFileName(std::string_view stemUtf8, std::string_view suffix) {
    while (stemUtf8.starts_with('.')) stemUtf8.remove_prefix(1);
    const std::size_t room = kLongestName - std::min(kLongestName, suffix.size() + 1);
    std::string name;
    for (std::size_t i = 0; i < stemUtf8.size();) {
        const std::size_t n = utf8CharLength(stemUtf8, i);
        if (name.size() + n > room) break;
        const auto b = static_cast<unsigned char>(stemUtf8[i]);
        if (n == 1 && (b < 0x20 || b == 0x7F || b == '/' || b == '\\' ||
                       kWindowsForbidden.find(static_cast<char>(b)) != std::string_view::npos)) {
            name += '_';
        } else {
            name += stemUtf8.substr(i, n);
        }
        i += n;
    }
    return name + "." + std::string(suffix);
}

Text leadingDotPhrase() { return "不能以“.”开头"_gbk; }

Text describeIniProblem(IniProblem problem) {
    switch (problem) {
        case IniProblem::SectionHasBracket: return "不能含有“]”"_gbk;
        case IniProblem::SectionEndsInHalfCharacter: return "不能以半个汉字结尾"_gbk;
        case IniProblem::KeyHasEquals: return "不能含有“=”"_gbk;
        case IniProblem::KeyLooksLikeHeader: return "不能以“[”开头"_gbk;
        case IniProblem::KeyLooksLikeComment: return "不能以“;”开头"_gbk;
        case IniProblem::KeyLooksLikeByteOrderMark: return "不能以文件编码标记（BOM）的字节开头"_gbk;
        case IniProblem::HasLineBreakOrNul: return "不能含有换行符"_gbk;
        // After "名称", as a failed save puts it.
        case IniProblem::NotValidGbk: return "或内容含有无效的GBK字节"_gbk;
        case IniProblem::FileNotWholeUnicode: return "所在的文件不是完整的Unicode文本"_gbk;
    }
    return {};
}

std::optional<Text> spreadsheetFormulaProblem(const Text& text) {
    // The first byte decides, and it is ASCII in both GBK and UTF-8.
    if (!csvTakenForFormula(text)) return std::nullopt;
    const Text sign(1, text.front());
    if (text.front() == '+' || text.front() == '-') {
        return "以“"_gbk + sign + "”开头时只能是数字（否则电子表格会把它当作公式）"_gbk;
    }
    if (text.front() == '=' || text.front() == '@') return "不能以“"_gbk + sign + "”开头（电子表格会把它当作公式）"_gbk;
    return "不能以控制字符开头（电子表格会把它当作公式）"_gbk;
}

Text unencodablePhrase() { return "含有不能保存的字符（如生僻字或表情符号）"_gbk; }

Text inputProblem(const Text& boxName, const Text& phrase) { return boxName + phrase + "。"_gbk; }

}  // namespace songhuo
