#include "month_end/month_statements_window.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "accounts/kept_accounts.h"
#include "forms/controls.h"
#include "forms/form_builders.h"
#include "forms/runtime.h"
#include "money/calendar.h"
#include "month_end/month_statements.h"
#include "platform/names.h"
#include "statement/operations.h"
#include "statement/statement_view.h"

namespace songhuo {
namespace {

using namespace form_builders;
namespace w = month_statements_window;

const std::array kControls{
    label(w::标签1, kTop, {16, 18, 48, 20}, "年月："),
    edit(w::编辑框1, kTop, {64, 14, 120, 24}, 0),
    button(w::按钮1, kTop, {16, 52, 120, 28}, "打印…", 1, printMonthStatements),
    button(w::按钮2, kTop, {144, 52, 120, 28}, "保存为PDF…", 2, saveMonthStatementsPdf),
    button(w::按钮3, kTop, {272, 52, 132, 28}, "每户一个PDF…", 3, saveEachCustomersPdf),
    button(w::按钮5, kTop, {412, 52, 136, 28}, "每户一张图片…", 4, saveEachCustomersPicture),
    progressBar(w::进度条1, kTop, {16, 92, 532, 20}),
    label(w::标签2, kTop, {16, 120, 532, 24}, ""),
    // Why the PDF buttons are greyed out, where the system cannot save PDF.
    label(w::标签3, kTop, {16, 156, 420, 20}, "", kRed),
    button(w::按钮4, kTop, {448, 152, 100, 28}, "关闭", 5, closeMonthStatements),
};

std::string count(std::size_t n) { return std::to_string(n); }

// Given up (a dialog cancelled, nothing to do, a document not made): the bar
// empty again and the line saying so.
void givenUp(Runtime& rt, std::string_view line) {
    rt.host().setText(w::标签2, line);
    rt.host().setProgress(w::进度条1, 0, 0);
}

// The month's statements, each laid out on its pages.
struct Laid {
    MonthStatements month;
    std::vector<std::vector<PageLayout>> pages;  // a customer's each
    std::size_t pageCount = 0;
};

// The month of the box, its statements read at once under the folder's
// lock and then laid out, the bar showing the customers done; nothing
// where the box is at fault or the month has no statement, the operator
// told why.
std::optional<Laid> lay(Runtime& rt) {
    const std::optional<Text> yearMonth = rt.getText(w::编辑框1);
    std::optional<Text> problem = yearMonth ? monthProblem(*yearMonth) : inputProblem("年月"_gbk, unencodablePhrase());
    // The month's payments and opening entries are found by the calendar's
    // month: a text that is none has no statements, which is the operator's
    // slip to be told of, not a month without business.
    if (!problem && !parseYearMonth(*yearMonth)) {
        problem = inputProblem("年月"_gbk, "不是日历上的月份，请写成 2024年5月 这样"_gbk);
    }
    if (problem) {
        rt.showMessage(*problem, 0, "错误"_gbk);
        rt.setFocus(w::编辑框1);
        return std::nullopt;
    }
    Host& host = rt.host();
    host.setText(w::标签2, "正在读取账本…");
    host.setProgress(w::进度条1, 0, 0);
    Laid laid;
    {
        StagedFiles files = rt.stageFiles();
        laid.month = buildMonthStatements(files, rt.runDirectory(), keptAccounts(rt), *yearMonth);
    }
    const std::size_t customers = laid.month.statements.size();
    if (customers == 0) {
        givenUp(rt, "");
        rt.showMessage(*yearMonth + "没有要对账的客户：没有送货、收款，也没有欠款或预存余额。"_gbk, 0, "提示"_gbk);
        return std::nullopt;
    }
    for (std::size_t i = 0; i < customers; ++i) {
        const Statement& s = laid.month.statements[i];
        laid.pages.push_back(statementPages(s, laid.month.businessName, laid.month.businessPhone));
        laid.pageCount += laid.pages.back().size();
        if (i % 20 == 19 || i + 1 == customers) {
            host.setText(w::标签2, "正在排版：" + count(i + 1) + "/" + count(customers) + " 户");
            host.setProgress(w::进度条1, static_cast<int>(i + 1), static_cast<int>(customers));
        }
    }
    // One paper for the whole job: lying wide for every customer where one
    // customer's columns need it.
    const auto wide = [](const std::vector<PageLayout>& pages) {
        return !pages.empty() && pages.front().paper == Paper::A4Landscape;
    };
    if (std::any_of(laid.pages.begin(), laid.pages.end(), wide)) {
        for (std::size_t i = 0; i < customers; ++i) {
            if (wide(laid.pages[i])) continue;
            laid.pageCount -= laid.pages[i].size();
            laid.pages[i] = statementPages(laid.month.statements[i], laid.month.businessName,
                                           laid.month.businessPhone, Paper::A4Landscape);
            laid.pageCount += laid.pages[i].size();
        }
    }
    return laid;
}

// The bar and the line under it while the pages go out.
Host::PagesDone showPages(Runtime& rt, std::string doing, std::size_t first, std::size_t total) {
    return [&rt, doing = std::move(doing), first, total](std::size_t drawn) {
        const std::size_t done = first + drawn;
        if (done % 10 != 0 && done != total) return;
        rt.host().setText(w::标签2, doing + count(done) + "/" + count(total) + " 页");
        rt.host().setProgress(w::进度条1, static_cast<int>(done), static_cast<int>(total));
    };
}

std::vector<PageLayout> allPages(Laid& laid) {
    std::vector<PageLayout> pages;
    pages.reserve(laid.pageCount);
    for (auto& customer : laid.pages) {
        for (PageLayout& page : customer) pages.push_back(std::move(page));
    }
    return pages;
}

// A name as a message can show it: a control character (a tab, a line
// break, NUL, which a hand edit may have put into a file) as a box.
Text shownName(const Text& name) {
    Text shown;
    for (std::size_t i = 0; i < name.size(); i += gbkCharLength(name, i)) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (b < 0x20 || b == 0x7F) {
            shown += "□"_gbk;
        } else {
            shown += name.substr(i, gbkCharLength(name, i));
        }
    }
    return shown;
}

// The customers left without a PDF of their own, the first few by name.
Text unnamedCustomersMessage(const std::vector<Text>& customers, std::string_view kind) {
    constexpr std::size_t kNamed = 10;
    Text names;
    for (std::size_t i = 0; i < customers.size() && i < kNamed; ++i) {
        names += (i == 0 ? "“"_gbk : "、“"_gbk) + shownName(customers[i]) + "”"_gbk;
    }
    if (customers.size() > kNamed) names += "等 "_gbk + Text(count(customers.size())) + " 户"_gbk;
    return names + "的名字不能作为文件名，没有单独保存"_gbk + Text(kind) +
           "；他们的对账单在“打印…”和“保存为PDF…”里都有。"_gbk;
}

std::string documentTitle(const Laid& laid) { return "对账单-" + decodeGbk(laid.month.yearMonth); }

std::string made(const Laid& laid) {
    return count(laid.month.statements.size()) + " 户，" + count(laid.pageCount) + " 页";
}

}  // namespace

const WindowForm MonthStatementsWindow{WindowId::MonthStatements, "全部对账单", {150, 120, 568, 196}, true,
                                       onMonthStatementsCreated, nullptr, kControls};

void openMonthStatements(Runtime& rt) { rt.host().loadWindow(MonthStatementsWindow, true); }

void onMonthStatementsCreated(Runtime& rt) {
    rt.host().setText(w::编辑框1, rt.host().text(main_window::编辑框15));
    rt.host().setProgress(w::进度条1, 0, 0);
    if (!rt.host().savesPdf()) {
        rt.host().setEnabled(w::按钮2, false);
        rt.host().setEnabled(w::按钮3, false);
        rt.host().setText(w::标签3, "本机没有PDF打印机，不能保存为PDF。");
    }
    rt.setFocus(w::编辑框1);
}

void printMonthStatements(Runtime& rt) {
    std::optional<Laid> laid = lay(rt);
    if (!laid) return;
    const std::string title = documentTitle(*laid);
    const bool printed = rt.host().printPages(title, allPages(*laid), showPages(rt, "正在打印：", 0, laid->pageCount));
    if (!printed) return givenUp(rt, "没有打印。");
    rt.host().setText(w::标签2, "已打印 " + made(*laid) + "。");
}

void saveMonthStatementsPdf(Runtime& rt) {
    std::optional<Laid> laid = lay(rt);
    if (!laid) return;
    const std::string title = documentTitle(*laid);
    const std::optional<Path> path = rt.host().chooseFileToSave("保存全部对账单", "PDF 文件", "pdf", title + ".pdf");
    if (!path) return givenUp(rt, "没有保存。");
    if (!rt.host().savePagesAsPdf(*path, title, allPages(*laid), showPages(rt, "正在保存：", 0, laid->pageCount))) {
        return givenUp(rt, "没有保存。");
    }
    const std::u8string name = path->filename().u8string();
    rt.host().setText(w::标签2, "已保存 " + made(*laid) + "：" + std::string(name.begin(), name.end()) + "。");
}

void saveEachCustomersPdf(Runtime& rt) {
    std::optional<Laid> laid = lay(rt);
    if (!laid) return;
    const std::optional<Path> folder = rt.host().chooseFolder("每户一个PDF：选择保存到的文件夹");
    if (!folder) return givenUp(rt, "没有保存。");
    std::size_t first = 0, saved = 0, savedPages = 0;
    bool stopped = false;
    std::vector<Text> unnamed;  // customers whose names cannot be a file
    for (std::size_t i = 0; i < laid->pages.size() && !stopped; ++i) {
        const Statement& s = laid->month.statements[i];
        const std::vector<PageLayout>& pages = laid->pages[i];
        const std::optional<Path> path = customerPdfPath(*folder, s);
        if (!path) {
            unnamed.push_back(s.customer);
        } else {
            const std::string title = statementFileName(s, "pdf");
            // The host has told why a save failed; the files saved so far stay.
            stopped = !rt.host().savePagesAsPdf(*path, title.substr(0, title.size() - 4), pages,
                                                showPages(rt, "正在保存：", first, laid->pageCount));
            if (stopped) break;
            savedPages += pages.size();
            ++saved;
        }
        first += pages.size();
    }
    // The bar as far as the files came, not where the laying out left it.
    rt.host().setProgress(w::进度条1, static_cast<int>(first), static_cast<int>(laid->pageCount));
    const std::u8string where = folder->u8string();
    std::string done = "已保存 " + count(saved) + " 个PDF文件，" + count(savedPages) + " 页";
    if (stopped) done += "（共 " + made(*laid) + "，其余没有保存）";
    rt.host().setText(w::标签2, done + "：" + std::string(where.begin(), where.end()) + "。");
    if (!unnamed.empty()) rt.showMessage(unnamedCustomersMessage(unnamed, "PDF"), 0, "提示"_gbk);
}

// As 每户一个PDF…, a PNG of each customer's pages one under the other,
// 东街饭店-2024年5月.png, to send to that customer's phone.
void saveEachCustomersPicture(Runtime& rt) {
    std::optional<Laid> laid = lay(rt);
    if (!laid) return;
    const std::optional<Path> folder = rt.host().chooseFolder("每户一张图片：选择保存到的文件夹");
    if (!folder) return givenUp(rt, "没有保存。");
    const std::size_t customers = laid->pages.size();
    std::size_t saved = 0;
    bool stopped = false;
    std::vector<Text> unnamed;  // customers whose names cannot be a file
    for (std::size_t i = 0; i < customers; ++i) {
        const std::optional<Path> path = customerPicturePath(*folder, laid->month.statements[i]);
        if (!path) {
            unnamed.push_back(laid->month.statements[i].customer);
        } else if (!rt.host().savePicture(*path, laid->pages[i])) {
            stopped = true;
            break;  // the host has told why; the pictures saved so far stay
        } else {
            ++saved;
        }
        if (i % 10 == 9 || i + 1 == customers) {
            rt.host().setText(w::标签2, "正在保存：" + count(i + 1) + "/" + count(customers) + " 户");
            rt.host().setProgress(w::进度条1, static_cast<int>(i + 1), static_cast<int>(customers));
        }
    }
    // The bar as far as the pictures came, not where the laying out left it.
    rt.host().setProgress(w::进度条1, static_cast<int>(saved), static_cast<int>(customers));
    const std::u8string where = folder->u8string();
    std::string done = "已保存 " + count(saved) + " 张图片";
    if (stopped) done += "（共 " + count(customers) + " 户，其余没有保存）";
    rt.host().setText(w::标签2, done + "：" + std::string(where.begin(), where.end()) + "。");
    if (!unnamed.empty()) rt.showMessage(unnamedCustomersMessage(unnamed, "PNG"), 0, "提示"_gbk);
}

void closeMonthStatements(Runtime& rt) { rt.host().destroyWindow(WindowId::MonthStatements); }

}  // namespace songhuo
