// The statement and chart windows of the Windows program, opened as the
// host opens them, worked through their real controls by the messages a
// keyboard and a mouse send, under Wine: what they show, what the statement
// saves and prints, and what the chart is drawn from and draws.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <set>

#include "accounts/receivables_view.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "support/files.h"
#include "win32/month_chart_drawing.h"
#include "win32/month_chart_window.h"
#include "win32/receivables_window.h"
#include "win32/report_windows.h"
#include "metafile_pages.h"
#include "month_end/month_statements.h"
#include "platform/text.h"
#include "win32/fonts.h"
#include "win32/statement_window.h"
#include "win32/wide_text.h"
#include "report_support.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

void pump() { pumpReportWindows(); }

// Every text drawn on a device context, in order, as a metafile records it.
std::vector<std::string> textsDrawn(const std::function<void(HDC)>& draw) {
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    draw(dc);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    std::vector<std::string> texts;
    EnumEnhMetaFile(
        nullptr, metafile,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM out) -> int {
            if (record->iType == EMR_EXTTEXTOUTW) {
                const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
                const auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) +
                                                                      text->emrtext.offString);
                reinterpret_cast<std::vector<std::string>*>(out)->push_back(
                    narrow(std::wstring_view(chars, text->emrtext.nChars)));
            }
            return 1;
        },
        &texts, nullptr);
    DeleteEnhMetaFile(metafile);
    return texts;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class NativeReportWindowsTest : public ::testing::Test {
protected:
    NativeReportWindowsTest() {
        host.folder = dir.path();
        // The worked example: 10, then 05, to 东街饭店 under 2024年5月7日,
        // with its delivery log.
        copyFolder(fixture("ini/delivery-example/after"), dir.path());
        fs::create_directory(dir / "送货流水");
        fs::copy_file(fixture("delivery-log/worked-example.csv"), dir / "送货流水/2024年5月.csv");
    }
    ~NativeReportWindowsTest() override {
        for (HWND window : {StatementWindow::open() ? StatementWindow::open()->handle() : nullptr,
                            MonthChartWindow::open() ? MonthChartWindow::open()->handle() : nullptr,
                            ReceivablesWindow::open() ? ReceivablesWindow::open()->handle() : nullptr}) {
            if (window) DestroyWindow(window);
        }
        pump();
    }

    StatementWindow& openStatement(std::string_view customer) {
        showStatementWindow(rt, customer, "2024年5月");
        pump();
        return *StatementWindow::open();
    }

    TempDir dir;
    MemoryHost host;
    Runtime rt{host};
};

// What only the native list and the dialog manager do: the figures' heads
// aligned right, Tab among the boxes and Enter on 查看 (what the window
// shows is the window cases').
TEST_F(NativeReportWindowsTest, TheListsHeadsAlignFiguresRightAndTabAndEnterWorkAsInADialog) {
    StatementWindow& window = openStatement("东街饭店");
    HWND list = window.control(StatementWindow::kList);
    const struct {
        int column;
        const char* head;
        int format;
    } heads[] = {{0, "日期", LVCFMT_LEFT}, {1, "录入时间", LVCFMT_LEFT}, {2, "数量", LVCFMT_RIGHT}, {3, "日合计", LVCFMT_RIGHT}};
    for (const auto& h : heads) {
        wchar_t text[64] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_FMT;
        column.pszText = text;
        column.cchTextMax = 64;
        ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(h.column), reinterpret_cast<LPARAM>(&column)));
        EXPECT_EQ(narrow(text), h.head);
        EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, h.format) << h.head;
    }

    fs::remove(dir / "送货流水/2024年5月.csv");
    typeInto(window.control(StatementWindow::kCustomer), "东街饭店", false);
    // Tab moves on to the month box, as among a dialog's controls.
    PostMessageW(window.control(StatementWindow::kCustomer), WM_KEYDOWN, VK_TAB, 1);
    pump();
    EXPECT_EQ(GetFocus(), window.control(StatementWindow::kYearMonth));
    // Enter on 查看 presses it.
    SetFocus(window.control(StatementWindow::kLookUp));
    PostMessageW(window.control(StatementWindow::kLookUp), WM_KEYDOWN, VK_RETURN, 1);
    pump();
    EXPECT_EQ(listRows(list).front(), "2024年5月7日|账本记录|5|5");
}

TEST_F(NativeReportWindowsTest, ThePdfButtonSaysWhyWhereTheSystemHasNoPdfPrinter) {
    StatementWindow& window = openStatement("东街饭店");
    HWND pdf = window.control(StatementWindow::kSavePdf);
    if (window.pdfPrinter().empty()) {
        EXPECT_FALSE(IsWindowEnabled(pdf));
        EXPECT_EQ(textOf(pdf), "保存为PDF（本机没有PDF打印机）");
        // Asked all the same: refused, and no file.
        EXPECT_FALSE(window.savePdf((dir / "对账单.pdf").wstring()));
        EXPECT_EQ(host.messages, (std::vector<MemoryHost::Message>{{"保存文件“对账单.pdf”失败：系统错误。", 0, "错误"}}));
        EXPECT_FALSE(fs::exists(dir / "对账单.pdf"));
    } else {
        EXPECT_TRUE(IsWindowEnabled(pdf));
        EXPECT_EQ(textOf(pdf), "保存为PDF…");
    }
}

// The print dialog, cancelled, prints nothing and says nothing; a system
// without any printer (Wine on a machine without CUPS printers) has no
// dialog to show, and the operator is told.
TEST_F(NativeReportWindowsTest, PrintingGoesThroughThePrintDialogOrSaysThereIsNoPrinter) {
    StatementWindow& window = openStatement("东街饭店");
    std::string seen;
    DialogAnswerer answer([&](HWND dialog) {
        seen = textOf(dialog);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    click(window.control(StatementWindow::kPrint));
    if (answer.answered()) {
        EXPECT_TRUE(host.messages.empty()) << seen;
    } else {
        EXPECT_EQ(host.messages, (std::vector<MemoryHost::Message>{{"本机没有可用的打印机。", 0, "错误"}}));
    }
}

// The accounts' files beside the worked example: 东街饭店's price 3.60 from
// 2024年5月1日, and 50.00 in cash from it in May.
void putAccounts(const fs::path& folder) {
    fs::create_directories(folder / u8"账款" / u8"收款流水");
    fs::copy_file(fixture("accounts/单价.ini"), folder / u8"账款" / u8"单价.ini");
    fs::copy_file(fixture("accounts/收款流水-2024年5月.csv"), folder / u8"账款" / u8"收款流水" / u8"2024年5月.csv");
}

// Every column at least as wide as its widest cell (labels of the balance
// aside, which stand alone in their rows), and all of them within the list:
// nothing cut off.
void expectColumnsFit(HWND list, const ReportView& view) {
    RECT inside{};
    GetClientRect(list, &inside);
    int total = 0;
    for (std::size_t c = 0; c < view.columns.size(); ++c) {
        const int width = ListView_GetColumnWidth(list, static_cast<int>(c));
        total += width;
        for (const auto& row : view.rows) {
            if (c == 0 && row.size() > 2 && row[1].empty() && row[2].empty()) continue;
            const std::wstring text = widen(row[c]);
            const int needed = static_cast<int>(
                SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
            EXPECT_GE(width, needed) << view.columns[c] << ": " << row[c];
        }
    }
    EXPECT_LE(total, inside.right);
}

TEST_F(NativeReportWindowsTest, TheStatementWithMoneysColumnsFitTheList) {
    putAccounts(dir.path());
    StatementWindow& window = openStatement("东街饭店");
    const ReportView view = statementView(window.statement());
    EXPECT_EQ(view.columns.size(), 8u);
    expectColumnsFit(window.control(StatementWindow::kList), view);
}

TEST_F(NativeReportWindowsTest, TheReceivablesColumnsFitTheList) {
    putAccounts(dir.path());
    showReceivablesWindow(rt, "2024年5月31日");
    pump();
    ReceivablesWindow* window = ReceivablesWindow::open();
    ASSERT_TRUE(window);
    ASSERT_EQ(listRows(window->control(ReceivablesWindow::kList)).size(), 3u);
    expectColumnsFit(window->control(ReceivablesWindow::kList), receivablesView(window->receivables()));
}

// With the columns of what the customers hold (在外桶数, 押金, 水票余), the
// table is wider than the list would hold with the room it leaves between
// columns: that room gives way first, and nothing scrolls or is cut off.
TEST_F(NativeReportWindowsTest, TheReceivablesColumnsWithContainersAndTicketsFitTheList) {
    putAccounts(dir.path());
    const fs::path accounts = dir / u8"账款";
    fs::create_directories(accounts / u8"桶流水");
    fs::create_directories(accounts / u8"水票流水");
    writeBytes(accounts / u8"桶.ini", *encodeGbk("[桶]\r\n名称=桶\r\n每桶押金=30.00\r\n[用桶客户]\r\n东街饭店=是\r\n德记茶餐厅=是\r\n"));
    writeBytes(accounts / u8"桶流水" / u8"2024年5月.csv",
               "\xEF\xBB\xBF日期,录入时间,客户,项目,送出,收回,押金,备注\r\n"
               "2024年5月7日,2024-05-07 09:30:00,东街饭店,送货,3,0,0.00,\r\n"
               "2024年5月7日,2024-05-07 09:31:00,东街饭店,押金,0,0,90.00,\r\n"
               "2024年5月7日,2024-05-07 09:33:00,德记茶餐厅,期初,7,0,120.00,\r\n");
    writeBytes(accounts / u8"水票流水" / u8"2024年5月.csv",
               "\xEF\xBB\xBF日期,录入时间,客户,项目,张数,赠送,金额,方式,备注\r\n"
               "2024年5月7日,2024-05-07 09:32:00,东街饭店,购买,20,2,70.00,记账,\r\n"
               "2024年5月7日,2024-05-07 09:34:00,德记茶餐厅,购买,10,0,30.00,记账,\r\n");
    showReceivablesWindow(rt, "2024年5月31日");
    pump();
    ReceivablesWindow* window = ReceivablesWindow::open();
    ASSERT_TRUE(window);
    const ReportView view = receivablesView(window->receivables());
    ASSERT_EQ(view.columns.size(), 13u);
    expectColumnsFit(window->control(ReceivablesWindow::kList), view);
}

// The width of a page's text as GDI sets it at 300 pixels to the inch, in
// the face and size the page's drawing takes, beside its box's.
void expectTextsFitTheirBoxes(const PageLayout& page) {
    HDC dc = CreateCompatibleDC(nullptr);
    const double pixelsPerMm = 300 / 25.4;
    LOGFONTW face = logFontOf(kDefaultFont, 96);
    for (const PageItem& item : page.items) {
        if (item.kind != PageItem::Kind::Text || item.text.empty()) continue;
        face.lfHeight = -std::max(1L, std::lround(item.points * 25.4 / 72 * pixelsPerMm));
        face.lfWidth = 0;
        face.lfWeight = item.bold ? FW_BOLD : FW_NORMAL;
        HFONT font = CreateFontIndirectW(&face);
        const HGDIOBJ old = SelectObject(dc, font);
        const std::wstring text = widen(item.text);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        EXPECT_LE(size.cx, std::lround(item.width * pixelsPerMm)) << item.text;
        SelectObject(dc, old);
        DeleteObject(font);
    }
    DeleteDC(dc);
}

// A statement with money on paper, at the largest figures: every cell
// drawn whole, each in its box as GDI measures it, the note on the
// unpriced delivery in the heading, the business on top.
TEST(StatementPagesTest, TheStatementWithMoneyOnAPage) {
    Statement s;
    s.customer = "东街饭店"_gbk;
    s.yearMonth = "2024年5月"_gbk;
    s.hasMoney = true;
    s.days.push_back({.date = "2024年5月2日"_gbk, .deliveries = {{.time = "2024-05-02 09:30:00", .quantity = "4", .amount = 4,
                                                               .unitPrice = {}, .money = {}}},
                      .sum = 4, .money = 0, .allPriced = false});
    s.days.push_back({.date = "2024年12月31日"_gbk,
                      .deliveries = {{.time = "2024-12-31 09:30:00", .quantity = "123456", .amount = 123456,
                                      .unitPrice = 99999999, .money = 9999999999}},
                      .sum = 123456, .money = 9999999999});
    s.payments.push_back({"2024年12月31日"_gbk, "2024-12-31 10:00:00", s.customer, 9999999999, "转账"_gbk, {}});
    s.monthTotal = 123460;
    s.runningTotal = "123460";
    s.unpriced = 1;
    s.deliveredMoney = s.monthMoney = s.owedAtEnd = 9999999999;
    const StatementView view = statementView(s);
    ASSERT_EQ(view.columns.size(), 8u);

    const std::vector<PageLayout> pages = statementPages(s, "城东送水站"_gbk, "0571-88886666"_gbk);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<std::string> texts = printedTexts(pages);
    ASSERT_EQ(texts.size(), 1u);
    std::vector<std::string> expected{"城东送水站", "电话：0571-88886666", "第1页/共1页"};
    expected.insert(expected.end(), view.headingLines.begin(), view.headingLines.end());
    expected.insert(expected.end(), view.columns.begin(), view.columns.end());
    for (const auto& row : view.rows) {
        for (const std::string& cell : row) {
            if (!cell.empty()) expected.push_back(cell);
        }
    }
    for (const std::string& shown : expected) {
        EXPECT_NE(("\n" + texts[0]).find("\n" + shown + "\n"), std::string::npos) << shown << "\n" << texts[0];
    }
    EXPECT_NE(texts[0].find("99,999,999.99"), std::string::npos);
    expectTextsFitTheirBoxes(pages[0]);
}

// A month of many deliveries and a note, as its pages print it: every row
// once across the pages, each page under the heading and the heads, and
// numbered at its foot.
TEST(StatementPagesTest, EveryRowOnceAcrossThePagesUnderTheHeadingAndTheHeads) {
    Statement s;
    s.customer = "东街饭店"_gbk;
    s.yearMonth = "2024年5月"_gbk;
    for (int d = 1; d <= 30; ++d) {
        StatementDay day{"2024年5月"_gbk + std::to_string(d) + "日"_gbk, false, {}, 0, 0, true};
        for (int i = 0; i < 4; ++i) {
            day.deliveries.push_back({"2024-05-0" + std::to_string(i + 1) + " 09:30:00", std::to_string(d * 10 + i),
                                      d * 10 + i, {}, {}});
            day.sum += d * 10 + i;
        }
        s.monthTotal += day.sum;
        s.days.push_back(day);
    }
    s.runningTotal = "99999";
    s.discrepancyNote = "注意：本月送货流水合计1，账本月合计2，两者不一致"_gbk;
    const StatementView view = statementView(s);

    const std::vector<PageLayout> pages = statementPages(s, {}, {});
    ASSERT_GE(pages.size(), 2u);
    const std::vector<std::string> texts = printedTexts(pages);
    ASSERT_EQ(texts.size(), pages.size());
    std::vector<std::string> cells;  // the table's cells of every page, heads aside
    for (std::size_t p = 0; p < texts.size(); ++p) {
        std::vector<std::string> lines;
        for (std::size_t at = 0, next; (next = texts[p].find('\n', at)) != std::string::npos; at = next + 1) {
            lines.push_back(texts[p].substr(at, next - at));
        }
        const std::string number = "第" + std::to_string(p + 1) + "页/共" + std::to_string(pages.size()) + "页";
        ASSERT_GE(lines.size(), 4 + view.columns.size() + 2);
        EXPECT_EQ(lines.back(), number) << "the page's number at its foot";
        EXPECT_EQ(lines[lines.size() - 2], "东街饭店  2024年5月");
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), view.headingLines) << "page " << p + 1;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 8), view.columns) << "page " << p + 1;
        cells.insert(cells.end(), lines.begin() + 8, lines.end() - 2);
        expectTextsFitTheirBoxes(pages[p]);
    }
    std::vector<std::string> expected;
    for (const auto& row : view.rows) {
        for (const std::string& cell : row) {
            if (!cell.empty()) expected.push_back(cell);
        }
    }
    EXPECT_EQ(cells, expected);
}

// Any figures a file can hold, on any size of window: drawn without fault,
// the scale's labels on the axis.
TEST(MonthChartDrawingTest, ExtremeFiguresAndTinyWindows) {
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const std::int64_t least = std::numeric_limits<std::int64_t>::min();
    const struct {
        std::vector<std::int64_t> all, customer;
    } cases[] = {
        {std::vector<std::int64_t>(28), {}},
        {{-5, 3, 0}, {-7, 0, 2}},
        {{most, least, 1}, {least, most, 0}},
    };
    for (const auto& c : cases) {
        const MonthChartView view = monthChartView(MonthChart{c.all, c.customer}, "2023年2月"_gbk,
                                                   c.customer.empty() ? Text{} : "东街饭店"_gbk);
        for (const RECT rect : {RECT{0, 0, 800, 480}, RECT{0, 0, 40, 30}, RECT{0, 0, 0, 0}}) {
            const std::vector<std::string> texts = textsDrawn([&](HDC dc) { drawMonthChart(dc, rect, view, 96); });
            if (rect.right == 800) {
                for (const std::string& label : view.scale.labels) EXPECT_TRUE(contains(texts, label)) << label;
            }
        }
    }
}

class MonthChartWindowTest : public NativeReportWindowsTest {
protected:
    MonthChartWindowTest() { writeBytes(dir / "2024年5月1日.ini", encodeGbk("[当日]\r\n总=40\r\n").value()); }
};

TEST_F(MonthChartWindowTest, TheChartsFiguresAxesAndLegendAsTheWindowDrawsThem) {
    showMonthChartWindow(rt, "2024年5月", "东街饭店");
    pump();
    MonthChartWindow* window = MonthChartWindow::open();
    ASSERT_TRUE(window);
    EXPECT_EQ(textOf(window->handle()), "统计图 - 2024年5月");
    ASSERT_TRUE(window->chart());
    const MonthChartView& chart = *window->chart();
    ASSERT_EQ(chart.bars.size(), 2u);
    EXPECT_EQ(chart.bars[0].name, "全部客户");
    EXPECT_EQ(chart.bars[1].name, "东街饭店");
    std::vector<std::int64_t> all(31), customer(31);
    all[0] = 40;
    all[6] = 15;
    customer[6] = 15;
    EXPECT_EQ(chart.bars[0].values, all);
    EXPECT_EQ(chart.bars[1].values, customer);
    EXPECT_EQ(chart.scale.labels, (std::vector<std::string>{"0", "10", "20", "30", "40"}));

    // What the chart's window draws: every text, and both kinds of bar.
    HWND view = window->control(MonthChartWindow::kChart);
    const std::vector<std::string> texts = textsDrawn([&](HDC dc) {
        SendMessageW(view, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    });
    for (const char* text : {"2024年5月 每日送货数量", "日", "数量", "0", "40", "1", "31", "全部客户", "东街饭店"}) {
        EXPECT_TRUE(contains(texts, text)) << text;
    }
    SetWindowPos(window->handle(), nullptr, 0, 0, 800, 480, SWP_NOMOVE | SWP_NOZORDER);
    pump();
    RECT client{};
    GetClientRect(view, &client);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(view, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
    auto pixelsOf = [&](std::uint32_t rgb) {
        int n = 0;
        const auto* pixel = static_cast<const std::uint32_t*>(bits);
        for (long i = 0; i < client.right * client.bottom; ++i) n += (pixel[i] & 0xffffff) == rgb;
        return n;
    };
    EXPECT_GT(pixelsOf(0x209fdf), 50);
    EXPECT_GT(pixelsOf(0x99ca53), 20);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST_F(MonthChartWindowTest, WithoutACustomerOnlyEveryCustomersBarsAndABadMonthIsRefused) {
    showMonthChartWindow(rt, "2024年5月", "");
    pump();
    MonthChartWindow* window = MonthChartWindow::open();
    ASSERT_TRUE(window && window->chart());
    ASSERT_EQ(window->chart()->bars.size(), 1u);

    typeInto(window->control(MonthChartWindow::kCustomer), "东街饭店", true);
    ASSERT_EQ(window->chart()->bars.size(), 2u);
    EXPECT_TRUE(host.messages.empty());

    typeInto(window->control(MonthChartWindow::kYearMonth), "2024/5", true);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "错误");
    EXPECT_TRUE(host.messages[0].text.starts_with("年月")) << host.messages[0].text;
    EXPECT_EQ(textOf(window->handle()), "统计图 - 2024年5月") << "the chart shown stays";
}

// Not a test: both windows shown with the worked example for a while, for
// docs/windows-report-pictures.sh to take their pictures from the screen.
// Each window's frame (WxH+X+Y) is printed first.
TEST_F(MonthChartWindowTest, DISABLED_ShownForPictures) {
    const int totals[] = {32, 28, 41, 0, 36, 30, 15, 44, 39, 27, 0, 35, 33, 40, 29, 31,
                          0,  38, 42, 26, 34, 37, 0, 30, 45, 28, 36, 33, 0, 41, 39};
    for (int d = 1; d <= 31; ++d) {
        if (d == 7 || totals[d - 1] == 0) continue;
        writeBytes(dir / ("2024年5月" + std::to_string(d) + "日.ini"),
                   encodeGbk("[当日]\r\n总=" + std::to_string(totals[d - 1]) + "\r\n").value());
    }
    // The statement with money: a price and a payment of the month.
    putAccounts(dir.path());
    showStatementWindow(rt, "东街饭店", "2024年5月");
    showMonthChartWindow(rt, "2024年5月", "东街饭店");
    showReceivablesWindow(rt, "2024年5月31日");
    const HWND windows[] = {StatementWindow::open()->handle(), MonthChartWindow::open()->handle(),
                            ReceivablesWindow::open()->handle()};
    int top = 20, left = 20;
    for (HWND window : windows) {
        SetWindowPos(window, HWND_TOP, left, top, 0, 0, SWP_NOSIZE);
        RECT r{};
        GetWindowRect(window, &r);
        std::printf("%ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
        top = r.bottom + 20;
        if (window == windows[1]) {
            // The receivables beside the statement.
            GetWindowRect(windows[0], &r);
            top = 20;
            left = r.right + 20;
        }
    }
    std::fflush(stdout);
    for (const DWORD end = GetTickCount() + 20000; GetTickCount() < end; Sleep(20)) pump();
}

}  // namespace
}  // namespace songhuo
