// 复制为图片 and 保存为图片… on the real windows of both programs: the
// statement window and the delivery note's preview put the worked example's
// statement and note on the system's clipboard and save them as PNG files
// through the system's save dialog, an A4 page 1,080 pixels wide; 全部对账单's
// 每户一张图片… saves a picture per customer into the folder chosen. What
// the pictures show is each host's own, held against the PDF there.
#include <gtest/gtest.h>

#include "forms/runtime.h"
#include "program/forms.h"
#include "support/files.h"
#include "window_cases/windows_under_test.h"

namespace songhuo::window_cases {
namespace {

using testing::fixture;
using testing::pathFromUtf8;
using testing::TempDir;
using Size = WindowsUnderTest::PictureSize;

// A PNG file's size as its header gives it; nothing where it is no PNG.
std::optional<Size> pngSize(const std::filesystem::path& png) {
    const std::string bytes = testing::readBytes(png);
    if (bytes.size() < 24 || !bytes.starts_with("\x89PNG\r\n\x1a\n") || bytes.substr(12, 4) != "IHDR") return {};
    auto big = [&](std::size_t at) {
        int n = 0;
        for (std::size_t i = 0; i < 4; ++i) n = n << 8 | static_cast<unsigned char>(bytes[at + i]);
        return n;
    };
    return Size{big(16), big(20)};
}

class PicturesCase : public ::testing::Test {
protected:
    PicturesCase() {
        // The worked example, 10 and 05 to 东街饭店 on 2024年5月7日, priced
        // at 3.60, under the business's name.
        testing::copyFolder(fixture("ini/delivery-example/after"), dir.path());
        std::filesystem::create_directories(dir / pathFromUtf8("送货流水"));
        std::filesystem::create_directories(dir / pathFromUtf8("账款/收款流水"));
        std::filesystem::copy_file(fixture("delivery-log/worked-example.csv"), dir / pathFromUtf8("送货流水/2024年5月.csv"));
        std::filesystem::copy_file(fixture("accounts/单价.ini"), dir / pathFromUtf8("账款/单价.ini"));
        windows->setClock({2024, 6, 1, 9, 30, 0});
        windows->show(MainWindow);
        fill("编辑框15", "2024年5月");
        fill("编辑框16", "7日");
        fill("编辑框1", "东街饭店");
        windows->click(WindowId::Main, "按钮6");
    }
    void fill(std::string_view box, std::string_view text) {
        windows->click(WindowId::Main, box);
        windows->retype(text);
    }

    TempDir dir, out;
    std::unique_ptr<WindowsUnderTest> windows = windowsUnderTest(dir.path());
};

TEST_F(PicturesCase, TheStatementAndItsNoteOnTheClipboardAndSavedAsPng) {
    ASSERT_TRUE(windows->reportWindow(Report::Statement));
    for (const char* button : {"copyPicture", "savePicture"}) {
        EXPECT_TRUE(windows->reportEnabled(Report::Statement, button)) << button;
    }
    // An A4 page one phone's screen wide.
    const Size a4{1080, 1527};
    windows->clickInReport(Report::Statement, "copyPicture");
    std::vector<Size> copied = windows->clipboardPictures();
    ASSERT_FALSE(copied.empty());
    for (const Size& s : copied) EXPECT_EQ(s, a4);
    const std::filesystem::path statement = out / pathFromUtf8("五月.png");
    EXPECT_EQ(windows->saveThroughDialog(Report::Statement, "savePicture", statement), "对账单-东街饭店-2024年5月.png");
    EXPECT_EQ(pngSize(statement), a4);

    // The first delivery's note, on the 241 × 140 mm form it opens on.
    windows->chooseReportRow(Report::Statement, 0);
    windows->clickInReport(Report::Statement, "deliveryNote");
    ASSERT_EQ(windows->deliveryNoteTitle(), "送货单 000001");
    for (const char* button : {"copyPicture", "savePicture"}) EXPECT_TRUE(windows->deliveryNoteEnabled(button)) << button;
    const Size form{1239, 720};  // 241 mm at the A4 page's scale
    windows->clickInDeliveryNote("copyPicture");
    copied = windows->clipboardPictures();
    ASSERT_FALSE(copied.empty());
    for (const Size& s : copied) EXPECT_EQ(s, form);
    const std::filesystem::path note = out / pathFromUtf8("送货单.png");
    EXPECT_EQ(windows->saveNoteThroughDialog("savePicture", note), "送货单-000001.png");
    EXPECT_EQ(pngSize(note), form);
    EXPECT_EQ(windows->seen(), std::vector<SeenMessage>{});
}

TEST_F(PicturesCase, APicturePerCustomerOfTheMonth) {
    windows->answerFolderDialog(out.path());
    std::string result;
    windows->inModalWindow("按钮14", WindowId::MonthStatements, [&] {
        windows->click(WindowId::MonthStatements, "按钮5");
        result = windows->shown(WindowId::MonthStatements, "标签2");
    });
    const std::u8string folder = out.path().u8string();
    EXPECT_EQ(result, "已保存 1 张图片：" + std::string(folder.begin(), folder.end()) + "。");
    EXPECT_EQ(pngSize(out / pathFromUtf8("东街饭店-2024年5月.png")), (Size{1080, 1527}));
    EXPECT_EQ(windows->seen(), std::vector<SeenMessage>{});
}

}  // namespace
}  // namespace songhuo::window_cases
