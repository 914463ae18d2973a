// 导入… on the real windows of both programs: a spreadsheet of three
// customers chosen in the system's open dialog, previewed, imported, and
// found in the files and in the receivables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "accounts/kept_accounts.h"
#include "forms/runtime.h"
#include "import/import_window.h"
#include "import/spreadsheet_import.h"
#include "platform/text.h"
#include "program/forms.h"
#include "support/files.h"
#include "window_cases/windows_under_test.h"

namespace songhuo::window_cases {
namespace {

using testing::TempDir;

TEST(ImportWindowCase, ASheetOfThreeCustomersIsPreviewedImportedAndOwed) {
    // The sheet lies in a folder of its own, so the files read back from dir below are not mixed
    // with the input.
    TempDir dir, elsewhere;
    const std::filesystem::path sheet = elsewhere / testing::pathFromUtf8("客户表.csv");
    // As Excel saves "CSV UTF-8": the byte-order mark, CR LF, a quoted cell.
    testing::writeBytes(sheet,
                        "\xEF\xBB\xBF客户,期初欠款,单价,起始日期,地址\r\n"
                        "东街饭店,120.00,3.50,2024/5/1,\"东街1号, 一楼\"\r\n"
                        "西湖酒家,,4.00,\r\n"
                        "南山食堂,80.50,,\r\n");
    auto windows = windowsUnderTest(dir.path());
    // The fixed clock gives the entry time and the day the opening debts are booked under, 20 May.
    // The prices start on 1 May instead, also for 西湖酒家, whose start date is empty.
    windows->setClock({2024, 5, 20, 10, 0, 0});
    windows->show(MainWindow);

    // The answer has to be waiting before 按钮13 is pressed, since the dialog opens on the way to
    // the import window.
    windows->answerFileDialog(sheet);
    // Copied out while the window is up: the click on 按钮1 ends in its closing, and the checks run
    // after that.
    std::string file, rows, summary;
    windows->inModalWindow("按钮13", WindowId::Import, [&] {
        file = windows->shown(WindowId::Import, "标签1");
        rows = windows->shown(WindowId::Import, "编辑框1");
        summary = windows->shown(WindowId::Import, "标签2");
        windows->click(WindowId::Import, "按钮1");
    });
    EXPECT_EQ(file, "文件：客户表.csv");
    EXPECT_EQ(rows,
              "可导入｜第2行 东街饭店：期初欠款 120.00；单价 3.50 自 2024年5月1日\r\n"
              "可导入｜第3行 西湖酒家：单价 4.00 自 2024年5月1日\r\n"
              "可导入｜第4行 南山食堂：期初欠款 80.50\r\n");
    EXPECT_EQ(summary, "可导入 3 行，不导入 0 行；不认识的列（不导入）：地址");
    // Two debts, 120.00 and 80.50, and two prices, 3.50 and 4.00: an empty cell counts as nothing,
    // not as zero.
    EXPECT_EQ(windows->seen(), (std::vector<SeenMessage>{{"已导入 3 行：期初欠款 2 笔，单价 2 个。", "成功", false}}));
    EXPECT_FALSE(windows->windowShown(WindowId::Import));

    // An opening debt is kept as a line of the payments ledger, told apart by 期初欠款 in the 方式
    // column.
    EXPECT_EQ(testing::readBytes(dir / testing::pathFromUtf8("账款/收款流水/2024年5月.csv")),
              "\xEF\xBB\xBF日期,录入时间,客户,金额,方式,备注\r\n"
              "2024年5月20日,2024-05-20 10:00:00,东街饭店,120.00,期初欠款,\r\n"
              "2024年5月20日,2024-05-20 10:00:00,南山食堂,80.50,期初欠款,\r\n");
    EXPECT_EQ(testing::readBytes(dir / testing::pathFromUtf8("账款/单价.ini")),
              "[2024年5月1日]\r\n东街饭店=3.50\r\n西湖酒家=4.00\r\n"_gbk);

    windows->click(WindowId::Main, "按钮11");
    ASSERT_TRUE(windows->waitFor([&] { return windows->reportWindow(Report::Receivables) != nullptr; }));
    const std::vector<std::string> owed = windows->reportRows(Report::Receivables);
    // Guards the indexing below: two customers who owe and the total.
    ASSERT_GE(owed.size(), 3u);
    EXPECT_TRUE(owed[0].starts_with("东街饭店|120.00|")) << owed[0];
    EXPECT_TRUE(owed[1].starts_with("南山食堂|80.50|")) << owed[1];
    // 120.00 + 80.50 = 200.50. Only the start of each row is compared, which leaves the later
    // columns open.
    EXPECT_TRUE(owed.back().starts_with("合计|200.50|")) << owed.back();
}

// The preview of the README's pictures, a refused row among the rows:
// saved beside $SONGHUO_PICTURES/import by docs/window-pictures.sh.
TEST(ImportWindowCase, DISABLED_ThePreviewShownForThePicture) {
    // Checked before the path at the end is built from it, which must not be given a null pointer.
    const char* pictures = std::getenv("SONGHUO_PICTURES");
    ASSERT_TRUE(pictures) << "SONGHUO_PICTURES names the folder of the pictures";
    TempDir dir;
    auto windows = windowsUnderTest(dir.path());
    windows->setClock({2024, 5, 20, 10, 0, 0});
    const std::string sheet =
        "客户,期初欠款,单价,起始日期,联系人\r\n"
        "东街饭店,120.00,3.50,2024/5/1,王经理\r\n"
        "西湖酒家,,4.00,\r\n"
        "南山食堂,80.50,3.20,2024/5/10,\r\n"
        "大家乐,50元,3.00,\r\n"
        "德记茶餐厅,35.00,,\r\n";
    auto preview = std::make_shared<ImportPreview>();
    {
        // The preview is computed straight from the text, with no dialog and against empty
        // accounts; the staged files are gone before the window shows.
        KeptAccounts kept;
        StagedFiles files = windows->runtime().stageFiles();
        *preview = previewImport(files, dir.path(), kept, sheet, {2024, 5, 20});
    }
    // Text passed in directly carries no file name, so it is set by hand.
    preview->source = "客户表.csv";
    // Set before onImportWindowCreated, which is handed nothing but the runtime.
    windows->runtime().importPreview = preview;
    windows->show(ImportWindow);
    onImportWindowCreated(windows->runtime());
    windows->savePicture(WindowId::Import, std::filesystem::path(pictures) / "import");
}

}  // namespace
}  // namespace songhuo::window_cases
