// The delivery note's preview on the real widgets: opened from 送货单… and
// from a row of the statement, each paper rendered to PDF and its text read
// back by poppler's pdftotext, and the print dialog given the paper.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>

#include "forms/controls.h"
#include "forms/runtime.h"
#include "money/price_book.h"
#include "dialogs.h"
#include "operator.h"
#include "program/forms.h"
#include "qt_window.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace m = main_window;

// The output of a command, or nothing where it failed.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "(failed)";
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    return pclose(pipe) == 0 ? out : "(failed)";
}

class DeliveryNoteWindowTest : public ::testing::Test {
protected:
    DeliveryNoteWindowTest() {
        host.folder = dir.path();
        {
            StagedFiles files = rt.stageFiles();
            stageBusiness(files, dir.path(), "城东配送部"_gbk, "0571-88886666"_gbk);
            stagePrice(files, dir.path(), "东街饭店"_gbk, {2024, 5, 1}, 350);
            EXPECT_EQ(files.commit(), std::nullopt);
        }
        main = host.show(MainWindow);
        host.setText(m::编辑框15, "2024年5月");
        host.setText(m::编辑框16, "7日");
    }
    void deliver(const char* customer, const char* quantity) {
        host.setText(m::编辑框1, customer);
        host.setText(m::编辑框13, quantity);
        Operator(host, WindowId::Main).click("按钮4");
    }

    TempDir dir;
    TestQtHost host;
    Runtime rt{host};
    FormWindow* main = nullptr;
};

TEST_F(DeliveryNoteWindowTest, EachPaperSavedAsPdfShowsTheWholeNoteOnItsSheet) {
    deliver("东街饭店", "10");
    deliver("东街饭店", "05");
    Operator(host, WindowId::Main).click("按钮12");
    DeliveryNoteWindow* window = host.deliveryNoteWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "送货单 000001");
    auto* paper = window->findChild<QComboBox*>("paper");
    ASSERT_EQ(paper->count(), 3);

    // The sheet in whole points, as pdfinfo gives Qt's: 241 x 140 mm, A5
    // lying wide, A4 upright.
    const char* sizes[] = {"683 x 397 pts", "595 x 420 pts (A5)", "595 x 842 pts (A4)"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(paper->itemText(i).toStdString());
        paper->setCurrentIndex(i);
        const fs::path pdf = dir / ("送货单" + std::to_string(i) + ".pdf");
        ASSERT_TRUE(window->savePdf(QString::fromStdString(pdf.string())));
        const std::string info = run("pdfinfo '" + pdf.string() + "'");
        EXPECT_NE(info.find(sizes[i]), std::string::npos) << info;
        // -layout keeps each line's texts in their places: nothing is
        // missing, nothing ran off the sheet (pdftotext reads only what lies
        // on the page).
        const std::string text = run("pdftotext -layout -enc UTF-8 '" + pdf.string() + "' -");
        for (const char* shown : {"城东配送部", "送 货 单", "电话：0571-88886666", "单号：000001", "客户：东街饭店",
                                  "录入时间：", "2024年5月7日", "05", "3.50", "17.50",
                                  "本次送货后欠款合计：52.50 元", "送货人：", "收货人签字："}) {
            EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
        }
    }
}

TEST_F(DeliveryNoteWindowTest, ThePrintDialogGetsTheChosenPaper) {
    deliver("东街饭店", "10");
    Operator(host, WindowId::Main).click("按钮12");
    DeliveryNoteWindow* window = host.deliveryNoteWindow();
    ASSERT_TRUE(window);
    window->findChild<QComboBox*>("paper")->setCurrentIndex(1);
    const fs::path printed = dir / "printed.pdf";
    window->printer().setOutputFormat(QPrinter::PdfFormat);
    window->printer().setOutputFileName(QString::fromStdString(printed.string()));
    QPageLayout seen;
    DialogAnswerer<QPrintDialog> answer([&](QPrintDialog& dialog) {
        seen = dialog.printer()->pageLayout();
        dialog.accept();
    });
    QTest::mouseClick(window->findChild<QPushButton*>("print"), Qt::LeftButton);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(seen.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(seen.orientation(), QPageLayout::Landscape);
    ASSERT_TRUE(fs::exists(printed));
    EXPECT_NE(run("pdftotext -layout -enc UTF-8 '" + printed.string() + "' -").find("单号：000001"), std::string::npos);
}

// The note of the delivery chosen in the statement, with its amount, as
// saved (which rows take a note, and their numbers, are a window case).
TEST_F(DeliveryNoteWindowTest, TheNoteOfTheDeliveryChosenInTheStatementHasItsAmountInThePdf) {
    deliver("东街饭店", "10");
    deliver("东街饭店", "05");
    host.setText(m::编辑框1, "东街饭店");
    Operator(host, WindowId::Main).click("按钮6");
    StatementWindow* statement = host.statementWindow();
    ASSERT_TRUE(statement);
    auto* table = statement->findChild<QTableWidget*>("table");
    auto* button = statement->findChild<QPushButton*>("deliveryNote");
    ASSERT_TRUE(table && button);
    table->setCurrentCell(0, 0);  // the first delivery, 10
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    DeliveryNoteWindow* window = host.deliveryNoteWindow();
    ASSERT_TRUE(window);
    const fs::path pdf = dir / "first.pdf";
    ASSERT_TRUE(window->savePdf(QString::fromStdString(pdf.string())));
    EXPECT_NE(run("pdftotext -layout -enc UTF-8 '" + pdf.string() + "' -").find("35.00"), std::string::npos);
}

// 显示单价和金额 cleared in the preview: the note printed shows the quantity
// and no price, amount or balance, and the next note of the customer too.
TEST_F(DeliveryNoteWindowTest, ANoteWithoutPricesPrintsNoPriceNoAmountNoBalance) {
    deliver("东街饭店", "10");
    Operator(host, WindowId::Main).click("按钮12");
    DeliveryNoteWindow* window = host.deliveryNoteWindow();
    ASSERT_TRUE(window);
    auto* choice = window->findChild<QCheckBox*>("choice");
    ASSERT_TRUE(choice && choice->isVisible());
    EXPECT_EQ(choice->text(), "显示单价和金额");
    EXPECT_TRUE(choice->isChecked());
    QTest::mouseClick(choice, Qt::LeftButton);
    EXPECT_FALSE(choice->isChecked());
    const fs::path pdf = dir / "without.pdf";
    ASSERT_TRUE(window->savePdf(QString::fromStdString(pdf.string())));
    const std::string text = run("pdftotext -layout -enc UTF-8 '" + pdf.string() + "' -");
    for (const char* kept : {"单号：000001", "东街饭店", "数量", "10", "收货人签字："}) {
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " in " << text;
    }
    for (const char* gone : {"单价", "金额", "3.50", "35.00", "欠款"}) {
        EXPECT_EQ(text.find(gone), std::string::npos) << gone << " in " << text;
    }

    deliver("东街饭店", "4");
    Operator(host, WindowId::Main).click("按钮12");
    EXPECT_FALSE(choice->isChecked()) << "kept for the customer";
    EXPECT_EQ(window->windowTitle(), "送货单 000002");
}

// The note of the README's picture, on 241×140 mm paper, saved as
// $SONGHUO_PICTURES/delivery-note.pdf (docs/delivery-note.png is its page
// rendered by pdftoppm).
TEST_F(DeliveryNoteWindowTest, DISABLED_SavedForThePicture) {
    const char* folder = std::getenv("SONGHUO_PICTURES");
    ASSERT_TRUE(folder);
    // Booked today, as most deliveries are: the date and the time recorded agree.
    const QDate today = QDate::currentDate();
    host.setText(m::编辑框15, QString("%1年%2月").arg(today.year()).arg(today.month()).toStdString());
    host.setText(m::编辑框16, QString("%1日").arg(today.day()).toStdString());
    deliver("东街饭店", "10");
    deliver("东街饭店", "05");
    Operator(host, WindowId::Main).click("按钮12");
    ASSERT_TRUE(host.deliveryNoteWindow());
    EXPECT_TRUE(host.deliveryNoteWindow()->savePdf(QString::fromStdString((fs::path(folder) / "delivery-note.pdf").string())));
}

}  // namespace
}  // namespace songhuo
