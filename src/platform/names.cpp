#include "platform/names.h"

#include <climits>

namespace songhuo {

std::optional<Text> fileNameProblem(const Text& baseName, std::string_view extension) {
    for (std::size_t i = 0; i < baseName.size(); i += gbkCharLength(baseName, i)) {
        const auto b = static_cast<unsigned char>(baseName[i]);
        if (b == '/' || b == '\\') return "不能含有“/”或“\\”"_gbk;
        if (b < 0x20 || b == 0x7F) return "不能含有控制字符"_gbk;
    }
    if (baseName == "." || baseName == "..") return "不能是“.”或“..”"_gbk;
    // On disk the name is UTF-8, up to NAME_MAX bytes.
    if (decodeGbk(baseName).size() + extension.size() > NAME_MAX) return "太长，不能作为文件名"_gbk;
    return std::nullopt;
}

Text describeIniProblem(IniProblem problem) {
    switch (problem) {
        case IniProblem::SectionHasBracket: return "不能含有“]”"_gbk;
        case IniProblem::SectionEndsInHalfCharacter: return "不能以半个汉字结尾"_gbk;
        case IniProblem::KeyHasEquals: return "不能含有“=”"_gbk;
        case IniProblem::KeyLooksLikeHeader: return "不能以“[”开头"_gbk;
        case IniProblem::KeyLooksLikeComment: return "不能以“;”开头"_gbk;
        case IniProblem::HasLineBreakOrNul: return "不能含有换行符"_gbk;
        // After "名称", as a failed save puts it.
        case IniProblem::NotValidGbk: return "或内容含有无效的GBK字节"_gbk;
        case IniProblem::FileNotWholeUnicode: return "所在的文件不是完整的Unicode文本"_gbk;
    }
    return {};
}

Text unencodablePhrase() { return "含有不能保存的字符（如生僻字或表情符号）"_gbk; }

Text inputProblem(const Text& boxName, const Text& phrase) { return boxName + phrase + "。"_gbk; }

}  // namespace songhuo
