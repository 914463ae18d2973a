#include "import/import_window.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>

#include "accounts/kept_accounts.h"
#include "delivery/delivery_log.h"
#include "forms/controls.h"
#include "forms/form_builders.h"
#include "forms/runtime.h"
#include "import/spreadsheet_import.h"
#include "lookup/name_index.h"

namespace songhuo {
namespace {

using namespace form_builders;
namespace w = import_window;

const std::array kImportControls{
    label(w::标签1, kTop, {16, 12, 528, 24}, ""),
    with(edit(w::编辑框1, kTop, {16, 40, 528, 256}, 2, InputMode::ReadOnly),
         [](ControlForm& c) {
             // onImportWindowCreated fills this box with one line per row, parted by CR LF.
             c.multiLine = true;
             c.verticalScrollBar = true;
         }),
    label(w::标签2, kTop, {16, 304, 528, 24}, ""),
    button(w::按钮1, kTop, {328, 336, 104, 28}, "导入", 0, importAcceptedRows),
    button(w::按钮2, kTop, {440, 336, 104, 28}, "取消", 1, cancelImport),
};

// A spreadsheet of a shop's customers is a few hundred kilobytes; what is
// far larger is no such file.
constexpr std::uintmax_t kLargestSheet = 64u << 20;

struct SheetFile {
    std::optional<std::string> bytes;  // nothing where it cannot be read or is too large
    bool tooManyRows = false;
};

// The file's bytes, a piece at a time, its rows counted as they come: a
// file of more rows than a sheet may hold is given up as soon as that shows,
// so that millions of short rows cost no more than the first 100,001.
SheetFile readSheet(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kLargestSheet) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    constexpr std::size_t kPiece = 1u << 20;
    std::string bytes;
    SheetRowCount rows;
    for (;;) {
        const std::size_t at = bytes.size();
        bytes.resize(at + kPiece);
        in.read(bytes.data() + at, static_cast<std::streamsize>(kPiece));
        bytes.resize(at + static_cast<std::size_t>(in.gcount()));
        rows.take(std::string_view(bytes).substr(at));
        if (rows.tooMany()) return {std::nullopt, true};
        if (bytes.size() > kLargestSheet || in.bad()) return {};  // grown since, or failed
        if (in.eof()) return {std::move(bytes)};
    }
}

// A row of the preview: first a column of what becomes of it, 可导入 or
// 不导入 (words of one width, so that the rows' starts line up), then the
// row's number and its customer, and what it will write or why not.
std::string previewLine(const ImportRow& row) {
    if (row.accepted()) return "可导入｜第" + std::to_string(row.number) + "行 " + row.doing;
    const std::string at = "第" + std::to_string(row.number) + "行 ";
    std::string why = row.refusal.starts_with(at) ? row.refusal.substr(at.size()) : row.refusal;
    const std::string customer = decodeGbk(row.customer);
    return "不导入｜" + at + (customer.empty() ? "" : customer + " ") + why;
}

// Goes to the host directly, since the message is UTF-8 already. Runtime::showMessage takes GBK,
// which could not hold every file name.
void tell(Runtime& rt, const std::string& utf8) {
    rt.host().showMessage(utf8, 0, "错误");
}

}  // namespace

const WindowForm ImportWindow{WindowId::Import, "导入客户、期初欠款和单价", {140, 100, 560, 380}, true,
                              onImportWindowCreated, nullptr, kImportControls};

void importFromSpreadsheet(Runtime& rt) {
    const std::optional<std::filesystem::path> path =
        rt.host().chooseFileToOpen("导入客户、期初欠款和单价", "CSV 文件（逗号分隔）", "*.csv");
    if (!path) return;
    const std::u8string utf8Name = path->filename().u8string();
    const std::string name(utf8Name.begin(), utf8Name.end());
    const SheetFile sheet = readSheet(*path);
    if (sheet.tooManyRows) return tell(rt, tooManyRowsProblem(name));
    const std::optional<std::string>& bytes = sheet.bytes;
    if (!bytes) return tell(rt, "读取文件“" + name + "”失败：文件不存在、不能读取或大于 64 MB。");
    const SheetDecoding decoding = sheetEncodings(*bytes);
    if (decoding.possible.size() != 1) {
        return tell(rt, "无法确定文件“" + name +
                            "”的编码。请在 Excel 或 WPS 中把它另存为“CSV UTF-8（逗号分隔）”或“CSV（逗号分隔）”后再导入。");
    }
    auto preview = std::make_shared<ImportPreview>();
    {
        StagedFiles files = rt.stageFiles();
        *preview = previewImport(files, rt.runDirectory(), keptAccounts(rt), sheetText(*bytes, decoding.possible[0]),
                                 dateOf(rt.now()));
    }
    if (!preview->problem.empty()) return tell(rt, preview->problem);
    preview->source = name;
    rt.importPreview = preview;
    rt.host().loadWindow(ImportWindow, true);
    rt.importPreview.reset();
}

void onImportWindowCreated(Runtime& rt) {
    const ImportPreview* p = rt.importPreview.get();
    if (!p) return;
    rt.host().setText(w::标签1, "文件：" + p->source);
    std::string rows;
    for (const ImportRow& row : p->rows) {
        rows += previewLine(row) + "\r\n";
    }
    rt.host().setText(w::编辑框1, rows);
    const int accepted = p->acceptedCount();
    std::string summary = "可导入 " + std::to_string(accepted) + " 行，不导入 " +
                          std::to_string(static_cast<int>(p->rows.size()) - accepted) + " 行";
    if (!p->ignoredColumns.empty()) {
        summary += "；不认识的列（不导入）：";
        for (std::size_t i = 0; i < p->ignoredColumns.size(); ++i) summary += (i ? "、" : "") + p->ignoredColumns[i];
    }
    rt.host().setText(w::标签2, summary);
    rt.setFocus(w::按钮2);
}

void importAcceptedRows(Runtime& rt) {
    // A share of its own keeps the rows alive to the end of this function, even if the preview in
    // the Runtime is reset once the window is destroyed.
    const std::shared_ptr<ImportPreview> shown = rt.importPreview;
    if (!shown) return;
    std::optional<Text> problem;
    bool changed = false;
    {
        // Checked again under the commit's own lock: another copy of the
        // program may have booked an opening balance since the preview.
        StagedFiles files = rt.stageFiles();
        const ImportPreview now = previewImport(files, rt.runDirectory(), keptAccounts(rt), shown->sheet, dateOf(rt.now()));
        // Both previews come from the same text, so their rows pair up in order. A refusal that
        // appeared, vanished or names another amount means that the operator agreed to something
        // else.
        changed = !std::equal(now.rows.begin(), now.rows.end(), shown->rows.begin(), shown->rows.end(),
                              [](const ImportRow& a, const ImportRow& b) { return a.refusal == b.refusal; });
        // Commits through the StagedFiles that the check has just read with, and takes the fresh
        // rows rather than the shown ones.
        if (!changed) problem = commitImport(files, rt.runDirectory(), now, dateOf(rt.now()), logTimeText(rt.now()));
    }
    if (changed) {
        rt.showMessage("账款在预览之后有了变化，什么也没有写入。请重新导入。"_gbk, 0, "错误"_gbk);
        rt.host().destroyWindow(WindowId::Import);
        return;
    }
    if (problem) {
        rt.showMessage(*problem, 0, "错误"_gbk);
        // The window stays open with its preview, so the operator can try again or cancel.
        return;
    }
    int openings = 0, prices = 0;
    for (const ImportRow& row : shown->rows) {
        if (!row.accepted()) continue;
        // Adds 1 where there is a value. A row with both counts in both sums, so 3 rows may give 3
        // openings and 2 prices.
        openings += row.opening.has_value();
        prices += row.price.has_value();
        // At once in every list of choices, a ledger or not.
        if (rt.names) rt.names->addCustomer(row.customer);
    }
    rt.host().showMessage("已导入 " + std::to_string(shown->acceptedCount()) + " 行：期初欠款 " +
                              std::to_string(openings) + " 笔，单价 " + std::to_string(prices) + " 个。",
                          0, "成功");
    rt.host().destroyWindow(WindowId::Import);
}

void cancelImport(Runtime& rt) { rt.host().destroyWindow(WindowId::Import); }

}  // namespace songhuo
