// The pictures for the customer's phone on the real widgets: 保存为图片…
// and 复制为图片 of the statement window and of the delivery note's
// preview. Each picture is held against the PDF of the same pages drawn by
// poppler at the picture's size, whose texts pdftotext reads back: the
// picture shows the page the PDF prints.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>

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

// Where the picture has ink, in blocks of 8 × 8 pixels: a glyph drawn by
// one renderer a pixel off another's, or bolder, lands in the same blocks.
std::vector<bool> inkedBlocks(const QImage& picture) {
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const int across = (grey.width() + 7) / 8, down = (grey.height() + 7) / 8;
    std::vector<int> ink(static_cast<std::size_t>(across * down), 0);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) ink[static_cast<std::size_t>(y / 8 * across + x / 8)] += 255 - row[x];
    }
    std::vector<bool> inked;
    for (const int i : ink) inked.push_back(i > 2 * 255);  // two black pixels' worth
    return inked;
}

// The share of the blocks inked in either picture that are inked in one
// only: 0 for the same drawing, 1 for drawings that share no ink.
double inkDifference(const QImage& a, const QImage& b) {
    const std::vector<bool> inkA = inkedBlocks(a), inkB = inkedBlocks(b);
    int either = 0, one = 0;
    for (std::size_t i = 0; i < inkA.size() && i < inkB.size(); ++i) {
        either += inkA[i] || inkB[i];
        one += inkA[i] != inkB[i];
    }
    return either > 0 ? static_cast<double>(one) / either : 1;
}

// The PDF's pages drawn by poppler, each at the picture's width, one under
// the other: what the PDF shows a reader, at the picture's size.
QImage pdfDrawnAs(const fs::path& pdf, const QImage& picture, int pages) {
    const fs::path stem = pdf.string() + "-page";
    const int height = picture.height() / pages;
    const std::string command = "pdftoppm -gray -png -scale-to-x " + std::to_string(picture.width()) +
                                " -scale-to-y " + std::to_string(height) + " '" + pdf.string() + "' '" +
                                stem.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    QImage all(picture.width(), picture.height(), QImage::Format_Grayscale8);
    all.fill(Qt::white);
    for (int p = 1; p <= pages; ++p) {
        const QString name = QString::fromStdString(stem.string()) + (pages > 9 ? QString("-%1.png").arg(p, 2, 10, QChar('0'))
                                                                                 : QString("-%1.png").arg(p));
        const QImage page(name);
        if (page.isNull()) return {};
        for (int y = 0; y < page.height() && (p - 1) * height + y < all.height(); ++y) {
            std::memcpy(all.scanLine((p - 1) * height + y), page.convertToFormat(QImage::Format_Grayscale8).constScanLine(y),
                        static_cast<std::size_t>(std::min(page.width(), all.width())));
        }
    }
    return all;
}

bool blackOnWhite(const QImage& picture) {
    return picture.allGray() && picture.pixelColor(0, 0) == Qt::white &&
           picture.pixelColor(picture.width() - 1, picture.height() - 1) == Qt::white;
}

class PicturesTest : public ::testing::Test {
protected:
    PicturesTest() {
        host.folder = dir.path();
        {
            StagedFiles files = rt.stageFiles();
            stageBusiness(files, dir.path(), "城东配送部"_gbk, "0571-88886666"_gbk);
            stagePrice(files, dir.path(), "东街饭店"_gbk, {2024, 5, 1}, 350);
            EXPECT_EQ(files.commit(), std::nullopt);
        }
        main = host.show(MainWindow);
    }
    // The worked example: 10, then 05, to 东街饭店, booked on the day.
    void deliverOn(const std::string& yearMonth, const std::string& day) {
        host.setText(m::编辑框15, yearMonth);
        host.setText(m::编辑框16, day);
        for (const char* quantity : {"10", "05"}) {
            host.setText(m::编辑框1, "东街饭店");
            host.setText(m::编辑框13, quantity);
            Operator(host, WindowId::Main).click("按钮4");
        }
    }
    // Clicks 保存为图片… of the window and types the path into the dialog.
    QImage savedThroughDialog(QWidget& window, const fs::path& png) {
        auto* button = window.findChild<QPushButton*>("savePicture");
        EXPECT_TRUE(button && button->isEnabled());
        if (!button) return {};
        DialogAnswerer<QFileDialog> answer([&](QFileDialog& dialog) {
            offered = dialog.selectedFiles().value(0).toStdString();
            typeFileName(dialog, png);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(answer.answered());
        EXPECT_TRUE(readBytes(png).starts_with("\x89PNG\r\n"));
        return QImage(QString::fromStdString(png.string()));
    }
    QImage copied(QWidget& window) {
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(window.findChild<QPushButton*>("copyPicture"), Qt::LeftButton);
        return QGuiApplication::clipboard()->image();
    }

    TempDir dir;
    TestQtHost host;
    Runtime rt{host};
    FormWindow* main = nullptr;
    std::string offered;
};

TEST_F(PicturesTest, TheStatementAsThePdfShowsItUnderTheBusinessNameOnTheClipboardToo) {
    deliverOn("2024年5月", "7日");
    host.setText(m::编辑框1, "东街饭店");
    Operator(host, WindowId::Main).click("按钮6");
    StatementWindow* window = host.statementWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->findChild<QPushButton*>("copyPicture")->isEnabled());

    const QImage picture = savedThroughDialog(*window, dir / "对账单.png");
    EXPECT_TRUE(offered.ends_with("/对账单-东街饭店-2024年5月.png")) << offered;
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(1080, 1527)) << "an A4 page across a phone's 1,080 pixels";
    EXPECT_TRUE(blackOnWhite(picture));

    // The same pages as a PDF: its texts, and its page drawn at the picture's size.
    const fs::path pdf = dir / "对账单.pdf";
    ASSERT_TRUE(host.savePagesAsPdf(pdf, "对账单", window->pages(), [](std::size_t) {}));
    const std::string text = pdfText(pdf);
    for (const char* shown : {"城东配送部", "电话：0571-88886666", "东街饭店", "2024年5月7日", "52.50", "第1页/共1页"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    }
    const QImage drawn = pdfDrawnAs(pdf, picture, 1);
    ASSERT_FALSE(drawn.isNull());
    QImage white(picture.size(), QImage::Format_Grayscale8);
    white.fill(Qt::white);
    EXPECT_LT(inkDifference(picture, drawn), 0.2);
    // The measure tells drawings apart: the page beside an empty one, and
    // beside itself half a row lower or a few characters to the side.
    EXPECT_GT(inkDifference(picture, white), 0.9);
    EXPECT_GT(inkDifference(picture, drawn.copy(0, 17, 1080, 1527)), 0.5);
    EXPECT_GT(inkDifference(picture, drawn.copy(17, 0, 1080, 1527)), 0.4);

    // On the clipboard: the same picture.
    const QImage onClipboard = copied(*window);
    ASSERT_FALSE(onClipboard.isNull());
    EXPECT_EQ(onClipboard.convertToFormat(QImage::Format_Grayscale8), picture.convertToFormat(QImage::Format_Grayscale8));
}

TEST_F(PicturesTest, TheNoteAsItsPdfShowsIt) {
    deliverOn("2024年5月", "7日");
    Operator(host, WindowId::Main).click("按钮12");
    DeliveryNoteWindow* window = host.deliveryNoteWindow();
    ASSERT_TRUE(window);
    window->findChild<QComboBox*>("paper")->setCurrentIndex(0);  // 241 × 140 mm
    const QImage picture = savedThroughDialog(*window, dir / "送货单.png");
    EXPECT_TRUE(offered.ends_with("/送货单-000001.png")) << offered;
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(1239, 720));
    EXPECT_TRUE(blackOnWhite(picture));
    const fs::path pdf = dir / "送货单.pdf";
    ASSERT_TRUE(window->savePdf(QString::fromStdString(pdf.string())));
    const QImage drawn = pdfDrawnAs(pdf, picture, 1);
    ASSERT_FALSE(drawn.isNull());
    EXPECT_LT(inkDifference(picture, drawn), 0.2);
    const std::string text = pdfText(pdf);
    for (const char* shown : {"城东配送部", "单号：000001", "客户：东街饭店", "本次送货后欠款合计：52.50 元"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    }
    const QImage onClipboard = copied(*window);
    EXPECT_EQ(onClipboard.convertToFormat(QImage::Format_Grayscale8), picture.convertToFormat(QImage::Format_Grayscale8));
}

// A month of forty deliveries runs onto a second page: one tall picture of
// both, each where the PDF has it.
TEST_F(PicturesTest, ALongStatementIsOneTallPictureOfItsPages) {
    host.setText(m::编辑框15, "2024年5月");
    for (int day = 1; day <= 20; ++day) {
        host.setText(m::编辑框16, std::to_string(day) + "日");
        for (const char* quantity : {"10", "05"}) {
            host.setText(m::编辑框1, "东街饭店");
            host.setText(m::编辑框13, quantity);
            Operator(host, WindowId::Main).click("按钮4");
        }
    }
    host.setText(m::编辑框1, "东街饭店");
    Operator(host, WindowId::Main).click("按钮6");
    StatementWindow* window = host.statementWindow();
    ASSERT_TRUE(window);
    const std::vector<PageLayout> pages = window->pages();
    ASSERT_EQ(pages.size(), 2u);
    const QImage picture = savedThroughDialog(*window, dir / "对账单.png");
    EXPECT_EQ(picture.size(), QSize(1080, 3055));
    const fs::path pdf = dir / "对账单.pdf";
    ASSERT_TRUE(host.savePagesAsPdf(pdf, "对账单", pages, [](std::size_t) {}));
    const QImage drawn = pdfDrawnAs(pdf, picture, 2);
    ASSERT_FALSE(drawn.isNull());
    EXPECT_LT(inkDifference(picture, drawn), 0.2);
    EXPECT_GT(inkDifference(picture, drawn.copy(0, 17, 1080, 3055)), 0.5);
    const std::string text = pdfText(pdf);
    for (const char* shown : {"第1页/共2页", "第2页/共2页", "2024年5月20日", "月末结欠"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    }
}

// The worked example's statement and note as the customer's phone gets
// them, saved as $SONGHUO_PICTURES/statement-picture.png and
// note-picture.png for the README (docs/phone-pictures.sh frames them),
// booked today.
TEST_F(PicturesTest, DISABLED_SavedForThePhone) {
    const char* folder = std::getenv("SONGHUO_PICTURES");
    ASSERT_TRUE(folder);
    // Booked today, as most deliveries are: the date and the time recorded agree.
    const QDate today = QDate::currentDate();
    deliverOn(QString("%1年%2月").arg(today.year()).arg(today.month()).toStdString(),
              QString("%1日").arg(today.day()).toStdString());
    host.setText(m::编辑框1, "东街饭店");
    Operator(host, WindowId::Main).click("按钮6");
    ASSERT_TRUE(host.statementWindow());
    EXPECT_FALSE(savedThroughDialog(*host.statementWindow(), fs::path(folder) / "statement-picture.png").isNull());
    Operator(host, WindowId::Main).click("按钮12");
    ASSERT_TRUE(host.deliveryNoteWindow());
    EXPECT_FALSE(savedThroughDialog(*host.deliveryNoteWindow(), fs::path(folder) / "note-picture.png").isNull());
}

}  // namespace
}  // namespace songhuo
