// The statement as its window shows, prints and saves it, for every host
// alike: the texts already in Unicode (UTF-8), so that a host only draws
// them. The figures are the statement's own (statement.h); nothing here
// reads a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "statement/statement.h"

namespace songhuo {

// The window's fixed texts.
namespace statement_captions {
inline constexpr std::string_view kWindowTitle = "对账单";
inline constexpr std::string_view kCustomer = "客户：";
inline constexpr std::string_view kYearMonth = "年月：";
inline constexpr std::string_view kLookUp = "查看";
inline constexpr std::string_view kPrint = "打印…";
inline constexpr std::string_view kSavePdf = "保存为PDF…";
inline constexpr std::string_view kSaveCsv = "保存为CSV…";
inline constexpr std::string_view kPrintDialogTitle = "打印对账单";
inline constexpr std::string_view kSaveDialogTitle = "保存对账单";
inline constexpr std::string_view kCsvFiles = "CSV 文件";
inline constexpr std::string_view kPdfFiles = "PDF 文件";
}  // namespace statement_captions

// A report as a window shows, prints and saves it: a heading over a table.
// The statement and the receivables are both shown so, by the same report
// window in each host.
struct ReportView {
    std::string windowTitle;  // 对账单 - 东街饭店 - 2024年5月
    // The heading as one line above the table (title, customer, month), and
    // as the lines of a page, the notes last where there are any.
    std::string headingLine;
    std::vector<std::string> headingLines;
    std::size_t noteLines = 0;  // how many of headingLines, at the end, are the note
    std::string note;  // shown in red, a line each; empty where there is nothing to warn of
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    // Figures to the right, as on any bill: column c is right-aligned.
    std::vector<bool> rightAligned;
};
using StatementView = ReportView;
StatementView statementView(const Statement& s);

// The name the save dialog offers: 对账单-东街饭店-2024年5月.csv.
std::string statementFileName(const Statement& s, std::string_view suffix);

// The path chosen in a save dialog, with the suffix added where its name
// does not end in it (letter case aside): 对账单 and 对账单.txt are saved as
// 对账单.csv and 对账单.txt.csv.
std::string withSuffix(std::string_view pathUtf8, std::string_view suffix);

// Why a statement file could not be saved, and what the operator is told.
enum class SaveFailure { NoPermission, CannotCreate, WriteFailed, Other };
std::string saveFailedMessage(std::string_view fileNameUtf8, SaveFailure why);

}  // namespace songhuo
