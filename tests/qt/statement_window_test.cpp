// The statement and chart windows, opened from their buttons on the real
// main window: what they show, and the statement printed and saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontMetricsF>
#include <QFileDialog>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QThread>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QValueAxis>

#include <QHeaderView>

#include "accounts/receivables_view.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "dialogs.h"
#include "operator.h"
#include "program/forms.h"
#include "qt_window.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace m = main_window;

class StatementWindowTest : public ::testing::Test {
protected:
    StatementWindowTest() {
        host.folder = dir.path();
        // The worked example: 10, then 05, to 东街饭店 under 2024年5月7日,
        // with its delivery log.
        copyFolder(fixture("ini/delivery-example/after"), dir.path());
        fs::create_directory(dir / "送货流水");
        fs::copy_file(fixture("delivery-log/worked-example.csv"), dir / "送货流水/2024年5月.csv");
        main = host.show(MainWindow);
        host.setText(m::编辑框15, "2024年5月");
        host.setText(m::编辑框16, "7日");
    }

    StatementWindow* openStatement(const char* customer) {
        host.setText(m::编辑框1, customer);
        Operator(host, WindowId::Main).click("按钮6");
        return host.statementWindow();
    }

    TempDir dir;
    TestQtHost host;
    Runtime rt{host};
    FormWindow* main = nullptr;
};

TEST_F(StatementWindowTest, SavedAsPdfWithTheCustomerAndTheTotalInItsText) {
    StatementWindow* window = openStatement("东街饭店");
    ASSERT_TRUE(window);
    const fs::path saved = dir / "对账单.pdf";
    DialogAnswerer<QFileDialog> answer([&](QFileDialog& dialog) { typeFileName(dialog, saved); });
    QTest::mouseClick(window->findChild<QPushButton*>("savePdf"), Qt::LeftButton);
    EXPECT_TRUE(answer.answered());
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_TRUE(readBytes(saved).starts_with("%PDF-"));
    const std::string text = pdfText(saved);
    EXPECT_NE(text.find("东街饭店"), std::string::npos) << text;
    EXPECT_NE(text.find("本月合计"), std::string::npos) << text;
    EXPECT_NE(text.find("15"), std::string::npos) << text;
}

TEST_F(StatementWindowTest, PrintedThroughThePrintDialogOnQtsPdfPrinter) {
    StatementWindow* window = openStatement("东街饭店");
    ASSERT_TRUE(window);
    const fs::path printed = dir / "printed.pdf";
    window->printer().setOutputFormat(QPrinter::PdfFormat);
    window->printer().setOutputFileName(QString::fromStdString(printed.string()));
    DialogAnswerer<QPrintDialog> answer([](QPrintDialog& dialog) { dialog.accept(); });
    QTest::mouseClick(window->findChild<QPushButton*>("print"), Qt::LeftButton);
    EXPECT_TRUE(answer.answered());
    ASSERT_TRUE(fs::exists(printed));
    const std::string text = pdfText(printed);
    EXPECT_NE(text.find("对账单"), std::string::npos) << text;
    EXPECT_NE(text.find("东街饭店"), std::string::npos) << text;
    EXPECT_NE(text.find("本月合计"), std::string::npos) << text;
}

// The accounts' files beside the worked example: 东街饭店's price 3.60 from
// 2024年5月1日, and 50.00 in cash from it in May.
void putAccounts(const fs::path& folder) {
    fs::create_directories(folder / "账款/收款流水");
    fs::copy_file(fixture("accounts/单价.ini"), folder / "账款/单价.ini");
    fs::copy_file(fixture("accounts/收款流水-2024年5月.csv"), folder / "账款/收款流水/2024年5月.csv");
}

// The figures' columns aligned right, every column within the table and
// none cut off, and the PDF with the money (the rows and the CSV are the
// window cases').
TEST_F(StatementWindowTest, TheStatementWithMoneyFitsTheTableAndItsPdfHasTheMoney) {
    putAccounts(dir.path());
    StatementWindow* window = openStatement("东街饭店");
    ASSERT_TRUE(window);
    auto* table = window->findChild<QTableWidget*>("table");
    ASSERT_EQ(table->columnCount(), 8);
    EXPECT_EQ(table->item(1, 4)->textAlignment(), Qt::AlignRight | Qt::AlignVCenter);
    window->resize(760, 560);
    QApplication::processEvents();
    const QHeaderView* header = table->horizontalHeader();
    EXPECT_LE(header->sectionPosition(7) + header->sectionSize(7), table->viewport()->width());
    for (int c = 1; c < 8; ++c) {
        const int needed = table->fontMetrics().horizontalAdvance(table->item(1, c)->text());
        EXPECT_GE(header->sectionSize(c), needed) << c;
    }

    const fs::path pdf = dir / "对账单.pdf";
    ASSERT_TRUE(window->savePdf(QString::fromStdString(pdf.string())));
    const std::string text = pdfText(pdf);
    for (const char* seen : {"日金额", "收款", "3.60", "54.00", "上月结欠", "本月已收", "50.00", "月末结欠", "4.00"}) {
        EXPECT_NE(text.find(seen), std::string::npos) << seen << "\n" << text;
    }
}

TEST_F(StatementWindowTest, TheReceivablesPdfHasTheirHeadsAndTotal) {
    putAccounts(dir.path());
    host.showReceivables("2024年5月31日");
    ReceivablesWindow* window = host.receivablesWindow();
    ASSERT_TRUE(window);
    const fs::path pdf = dir / "应收款.pdf";
    ASSERT_TRUE(window->savePdf(QString::fromStdString(pdf.string())));
    const std::string text = pdfText(pdf);
    for (const char* seen : {"应收款", "东街饭店", "30天内", "31–60天", "61–90天", "90天以上", "预存余额", "最后收款日",
                             "未计价送货", "合计", "4.00"}) {
        EXPECT_NE(text.find(seen), std::string::npos) << seen << "\n" << text;
    }
}

// The receivables printed at the largest figures and with a long name, as
// the shop sees them on paper: every figure, date and column head whole
// on its line, the name wrapped, the business on top and the page counted
// at the foot; and every text of the pages within its box as Qt's own face
// sets it.
// The receivables at the largest figures: a long name owing the largest
// amount in each of the four ages at 2027年1月3日, a customer in credit by
// as much, under the business's name and telephone.
const std::string kLongName = "城东新区幸福路一百二十八号幸福里小区东门综合农贸市场饭店";
void putLargestReceivables(const fs::path& dir) {
    const std::string& name = kLongName;
    const std::string header = "\xEF\xBB\xBF日期,录入时间,客户,金额,方式,备注\r\n";
    fs::create_directories(dir / "账款/收款流水");
    writeBytes(dir / "账款/单价.ini", encodeGbk("[商家]\r\n名称=城东送水站\r\n电话=0571-88886666\r\n").value());
    // Four openings, one in each age at 2027年1月3日; one customer in credit.
    for (const char* date : {"2026年9月15日", "2026年10月15日", "2026年11月15日"}) {
        const std::string month(date, std::string_view(date).find("月") + 3);
        writeBytes(dir / ("账款/收款流水/" + month + ".csv"),
                   header + date + ",2026-09-01 08:00:00," + name + ",99999999.99,期初欠款,\r\n");
    }
    writeBytes(dir / "账款/收款流水/2027年1月.csv",
               header + "2027年1月1日,2027-01-01 08:00:00," + name + ",99999999.99,期初欠款,\r\n" +
                   "2027年1月3日,2027-01-03 08:00:00,西湖酒家,99999999.99,现金,\r\n");
}

TEST_F(StatementWindowTest, TheReceivablesAtTheLargestFiguresPrintNoFigureBroken) {
    const std::string& name = kLongName;
    putLargestReceivables(dir.path());
    host.showReceivables("2027年1月3日");
    ReceivablesWindow* window = host.receivablesWindow();
    ASSERT_TRUE(window);
    const fs::path pdf = dir / "应收款.pdf";
    ASSERT_TRUE(window->savePdf(QString::fromStdString(pdf.string())));
    const std::string text = pdfText(pdf);
    for (const char* whole : {"99,999,999.99", "399,999,999.96", "30天内", "31–60天", "61–90天", "90天以上", "最后收款日",
                              "未计价送货", "2027年1月3日", "城东送水站", "电话：0571-88886666", "第1页/共1页"}) {
        EXPECT_NE(text.find(whole), std::string::npos) << whole << "\n" << text;
    }
    EXPECT_EQ(text.find(name), std::string::npos) << "the long name wraps\n" << text;
    EXPECT_NE(text.find(name.substr(0, 9)), std::string::npos) << text;

    ASSERT_FALSE(window->pages().empty());
    EXPECT_EQ(window->pages().front().paper, Paper::A4Landscape);
    const double pixelsPerMm = 600 / 25.4;
    for (const PageLayout& page : window->pages()) {
        for (const PageItem& item : page.items) {
            if (item.kind != PageItem::Kind::Text || item.text.empty()) continue;
            QFont font = QApplication::font();
            font.setPixelSize(static_cast<int>(std::lround(item.points * 25.4 / 72 * pixelsPerMm)));
            font.setBold(item.bold);
            EXPECT_LE(QFontMetricsF(font).horizontalAdvance(QString::fromStdString(item.text)),
                      item.width * pixelsPerMm)
                << item.text;
        }
    }
}

// Not a test: the receivables at the largest figures saved as
// $SONGHUO_PICTURES/receivables-a4.pdf (docs/receivables-a4.png is its page
// rendered by pdftoppm).
TEST_F(StatementWindowTest, DISABLED_TheReceivablesAtTheLargestFiguresSavedForThePicture) {
    const char* folder = std::getenv("SONGHUO_PICTURES");
    ASSERT_TRUE(folder);
    putLargestReceivables(dir.path());
    host.showReceivables("2027年1月3日");
    ASSERT_TRUE(host.receivablesWindow());
    EXPECT_TRUE(host.receivablesWindow()->savePdf(QString::fromStdString((fs::path(folder) / "receivables-a4.pdf").string())));
}

// Qt's own texts, as the program loads them at start: the buttons of a
// message box, the edit boxes' context menu.
TEST_F(StatementWindowTest, QtsOwnTextsAreChinese) {
    MessageAnswerer answerer(host);
    rt.showMessage("客户都没填，怎么加数量！"_gbk, 0, "错误"_gbk);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.okButtons, std::vector<QString>{"确定"});

    QLineEdit box;
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList items;  // without their shortcuts
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) items << action->text().section('\t', 0, 0);
    }
    EXPECT_EQ(items, (QStringList{"撤消(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除", "全选"}));

    // The file dialog's list: its heads and the kind of a folder, which
    // Qt's own translation leaves English.
    fs::create_directory(dir / "文件夹甲");
    QFileSystemModel model;
    const QModelIndex root = model.setRootPath(QString::fromStdString(dir.path().string()));
    QModelIndex folder;
    QElapsedTimer waited;  // the model lists the folder on a thread of its own
    waited.start();
    while (!folder.isValid() && waited.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
        for (int r = 0; r < model.rowCount(root); ++r) {
            if (model.index(r, 0, root).data().toString() == "文件夹甲") folder = model.index(r, 2, root);
        }
    }
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(folder.data().toString(), "文件夹");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "类型");
}

// A home folder of the test's own, with its XDG settings, for as long as it
// lives; HOME and XDG_CONFIG_HOME are put back afterwards.
class TestHome {
public:
    explicit TestHome(const fs::path& home) : home_(home) {
        fs::create_directories(home / ".config");
        // Where the desktop keeps it in a Chinese session.
        writeBytes(home / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n");
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) saved_.emplace_back(name, qgetenv(name));
        qputenv("HOME", QByteArray::fromStdString(home.string()));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / ".config").string()));
    }
    ~TestHome() {
        for (const auto& [name, value] : saved_) qputenv(name, value);
    }
    fs::path documents() const { return home_ / "文档"; }

private:
    fs::path home_;
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

QString path(const fs::path& p) { return QString::fromStdString(p.string()); }

// What a save dialog showed when it came up; then it is cancelled, or the
// file named is saved.
struct SeenDialog {
    QString folder, fileName, accept, reject, caption;
};

SeenDialog answerSaveDialog(QWidget* button, const fs::path& saveAs = {}) {
    SeenDialog seen;
    DialogAnswerer<QFileDialog> answer([&](QFileDialog& dialog) {
        seen.folder = dialog.directory().absolutePath();
        seen.fileName = dialog.findChild<QLineEdit*>("fileNameEdit")->text();
        auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        seen.accept = buttons->button(QDialogButtonBox::Save)->text();
        seen.reject = buttons->button(QDialogButtonBox::Cancel)->text();
        seen.caption = dialog.findChild<QLabel*>("fileNameLabel")->text();
        if (saveAs.empty()) {
            dialog.reject();
        } else {
            typeFileName(dialog, saveAs);
        }
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(answer.answered());
    return seen;
}

// Qt's own texts are Chinese, as the program loads them at start. A save
// dialog starts in the documents folder, then in the folder last saved
// into; where those are gone, in the home folder: never the working folder.
TEST_F(StatementWindowTest, SaveDialogsAreChineseAndStartInTheDocumentsFolderThenTheLastOne) {
    const TestHome home(dir / "home");
    fs::create_directory(home.documents());
    // Started from a terminal in some other folder.
    fs::create_directory(dir / "工作");
    const QString started = QDir::currentPath();
    QDir::setCurrent(path(dir / "工作"));
    StatementWindow* window = openStatement("东街饭店");
    ASSERT_TRUE(window);
    auto* csv = window->findChild<QPushButton*>("saveCsv");
    auto* pdf = window->findChild<QPushButton*>("savePdf");

    const SeenDialog first = answerSaveDialog(csv);
    EXPECT_EQ(first.folder, path(home.documents()));
    EXPECT_EQ(first.fileName, "对账单-东街饭店-2024年5月.csv");
    EXPECT_EQ(first.accept, "保存(&S)");
    EXPECT_EQ(first.reject, "取消");
    EXPECT_EQ(first.caption, "文件名称(&N)：");

    fs::create_directory(dir / "其他");
    answerSaveDialog(csv, dir / "其他/对账单.csv");
    EXPECT_EQ(readBytes(dir / "其他/对账单.csv"), readBytes(fixture("statement/worked-example.csv")));
    EXPECT_EQ(answerSaveDialog(pdf).folder, path(dir / "其他")) << "the folder last saved into";
    fs::remove_all(dir / "其他");
    EXPECT_EQ(answerSaveDialog(pdf).folder, path(home.documents())) << "the last folder is gone";
    fs::remove(home.documents());
    EXPECT_EQ(answerSaveDialog(csv).folder, path(dir / "home")) << "no documents folder";
    QDir::setCurrent(started);
}

TEST_F(StatementWindowTest, TheChartShowsTheMonthsDayTotalsAndTheCustomersBars) {
    writeBytes(dir / "2024年5月1日.ini", encodeGbk("[当日]\r\n总=40\r\n").value());
    host.setText(m::编辑框1, "东街饭店");
    Operator(host, WindowId::Main).click("按钮7");
    MonthChartWindow* window = host.monthChartWindow();
    ASSERT_TRUE(window);
    window->resize(800, 480);
    EXPECT_EQ(window->windowTitle(), "统计图 - 2024年5月");

    ASSERT_EQ(window->chart()->series().size(), 1);
    auto* series = qobject_cast<QBarSeries*>(window->chart()->series()[0]);
    ASSERT_TRUE(series);
    ASSERT_EQ(series->count(), 2);
    QBarSet* all = series->barSets()[0];
    QBarSet* customer = series->barSets()[1];
    EXPECT_EQ(all->label(), "全部客户");
    EXPECT_EQ(customer->label(), "东街饭店");
    ASSERT_EQ(all->count(), 31);
    EXPECT_EQ(all->at(0), 40);
    EXPECT_EQ(all->at(6), 15);
    EXPECT_EQ(customer->at(6), 15);
    EXPECT_EQ(customer->at(0), 0);
    // The colours and the value axis every host draws (statement/month_chart_view.h).
    EXPECT_EQ(all->color(), QColor(0x209fdf));
    EXPECT_EQ(customer->color(), QColor(0x99ca53));
    const auto axes = window->chart()->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    auto* values = qobject_cast<QValueAxis*>(axes[0]);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->min(), 0);
    EXPECT_EQ(values->max(), 40);
    EXPECT_EQ(values->tickCount(), 5);

    // Drawn offscreen: both kinds of bar are there to see.
    const QImage image = window->grab().toImage();
    auto pixelsOf = [&](const QColor& colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
        }
        return n;
    };
    EXPECT_GT(pixelsOf(all->color()), 50);
    EXPECT_GT(pixelsOf(customer->color()), 20);
}

}  // namespace
}  // namespace songhuo
