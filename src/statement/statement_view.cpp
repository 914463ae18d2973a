/*
 * Turns a statement into display-ready UTF-8 texts: heading, warnings, table, file name and the
 * message for a failed save. The statement's own functions supply GBK lines and cells, and each is
 * decoded here once. The functions keep no state between calls.
 */
#include "statement/statement_view.h"

namespace songhuo {

StatementView statementView(const Statement& s) {
    StatementView view;
    view.windowTitle = std::string(statement_captions::kWindowTitle) + " - " + decodeGbk(s.customer) + " - " +
                       decodeGbk(s.yearMonth);
    for (const Text& line : statementHeading(s)) view.headingLines.push_back(decodeGbk(line));
    // At most the first three heading lines go into the single line, four spaces between them;
    // notes further down stay out of it.
    for (std::size_t i = 0; i < 3 && i < view.headingLines.size(); ++i) {
        view.headingLine += (i == 0 ? "" : "    ") + view.headingLines[i];
    }
    // Empty notes are skipped, so noteLines counts just the notes that headingLines is expected to
    // end with.
    for (const Text& line : {s.discrepancyNote, unpricedNote(s)}) {
        if (line.empty()) continue;
        if (!view.note.empty()) view.note += '\n';
        view.note += decodeGbk(line);
        ++view.noteLines;
    }
    // The figures: everything after 日期 and 时间.
    for (const Text& column : statementColumns(s)) {
        // The size before the push is this column's index: 0 and 1 give false, 2 onwards true.
        view.rightAligned.push_back(view.columns.size() >= 2);
        view.columns.push_back(decodeGbk(column));
    }
    for (const StatementRow& row : statementRows(s)) {
        std::vector<std::string>& cells = view.rows.emplace_back();
        for (const Text& cell : row) cells.push_back(decodeGbk(cell));
    }
    return view;
}

std::string statementFileName(const Statement& s, std::string_view suffix) {
    return "对账单-" + decodeGbk(s.customer) + "-" + decodeGbk(s.yearMonth) + "." + std::string(suffix);
}

std::string withSuffix(std::string_view pathUtf8, std::string_view suffix) {
    // Only the part after the last slash is searched, so a dot in a folder name such as a.b/list
    // is not taken for a suffix.
    const std::size_t slash = pathUtf8.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? pathUtf8 : pathUtf8.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && name.size() - dot - 1 == suffix.size()) {
        bool same = true;
        for (std::size_t i = 0; i < suffix.size(); ++i) {
            const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
            same = same && lower(name[dot + 1 + i]) == lower(suffix[i]);
        }
        if (same) return std::string(pathUtf8);
    }
    return std::string(pathUtf8) + "." + std::string(suffix);
}

std::string saveFailedMessage(std::string_view fileNameUtf8, SaveFailure why) {
    // Stands for Other, and for a value outside the enumeration.
    const char* reason = "系统错误";
    switch (why) {
        case SaveFailure::NoPermission: reason = "没有读写权限"; break;
        case SaveFailure::CannotCreate: reason = "无法在该文件夹中创建文件"; break;
        case SaveFailure::WriteFailed: reason = "写入失败，磁盘可能已满"; break;
        case SaveFailure::Other: break;
    }
    return "保存文件“" + std::string(fileNameUtf8) + "”失败：" + reason + "。";
}

}  // namespace songhuo
