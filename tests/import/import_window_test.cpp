// 导入… as the operator uses it: the file chosen, the preview's rows, 导入
// writing the accepted rows and 取消 nothing, and the messages of a file
// that cannot be taken.
#include "import/import_window.h"

#include <gtest/gtest.h>

#include <functional>

#include "forms/controls.h"
#include "import/spreadsheet_import.h"
#include "lookup/name_index.h"
#include "money/payment_log.h"
#include "support/files.h"
#include "support/main_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace m = main_window;
namespace w = import_window;

class ImportWindowTest : public MainWindowTest {
protected:
    ImportWindowTest() { rt.names = std::make_shared<NameIndex>(); }

    // The sheet saved beside the data folder and chosen in the open dialog;
    // in the preview, what the operator sees, then the button clicked.
    void import(const std::string& bytes, std::optional<ControlId> button) {
        writeBytes(sheet, bytes);
        host.filesToOpen = {sheet};
        host.whileModal = [&](MemoryHost& h) {
            rows = h.text(w::编辑框1);
            summary = h.text(w::标签2);
            file = h.text(w::标签1);
            if (whilePreviewed) whilePreviewed();
            if (button) h.click(*button);
            if (h.exists(WindowId::Import)) h.requestClose(WindowId::Import);
        };
        host.click(m::按钮13);
        host.whileModal = nullptr;
    }
    std::string data(const std::string& name) { return readBytes(dir / pathFromUtf8(name)); }

    TempDir elsewhere;
    fs::path sheet = elsewhere / pathFromUtf8("客户表.csv");
    std::string rows, summary, file;
    std::function<void()> whilePreviewed;  // what happens while the operator reads the preview
};

// The last row is refused for the slash in its name. Rows with one cell fewer than the header are
// still accepted, as 西湖酒家 and 南山食堂 show.
const std::string kThree =
    "客户,期初欠款,单价,起始日期,联系人\r\n"
    "东街饭店,120.00,3.50,2024/5/1,王\r\n"
    "西湖酒家,,4.00,\r\n"
    "南山食堂,80.50,,\r\n"
    "北街/面馆,10,,\r\n";

TEST_F(ImportWindowTest, ThePreviewShowsEachRowAndImportWritesTheAcceptedOnesTogether) {
    import(encodeGbk(kThree).value(), w::按钮1);
    EXPECT_EQ(file, "文件：客户表.csv");
    // A column of what becomes of each row, and the customer of a refused
    // row named as well as the cell at fault.
    EXPECT_TRUE(rows.starts_with("可导入｜第2行 东街饭店：期初欠款 120.00；单价 3.50 自 2024年5月1日\r\n"
                                 "可导入｜第3行 西湖酒家：单价 4.00 自 2024年3月1日\r\n"
                                 "可导入｜第4行 南山食堂：期初欠款 80.50\r\n"
                                 "不导入｜第5行 北街/面馆 客户："))
        << rows;
    EXPECT_EQ(summary, "可导入 3 行，不导入 1 行；不认识的列（不导入）：联系人");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "成功");
    EXPECT_EQ(host.messages[0].text, "已导入 3 行：期初欠款 2 笔，单价 2 个。");
    EXPECT_FALSE(host.exists(WindowId::Import));
    EXPECT_EQ(data("账款/收款流水/2024年3月.csv"),
              "\xEF\xBB\xBF日期,录入时间,客户,金额,方式,备注\r\n"
              "2024年3月5日,2024-03-05 09:30:00,东街饭店,120.00,期初欠款,\r\n"
              "2024年3月5日,2024-03-05 09:30:00,南山食堂,80.50,期初欠款,\r\n");
    EXPECT_EQ(data("账款/单价.ini"),
              encodeGbk("[2024年5月1日]\r\n东街饭店=3.50\r\n[2024年3月1日]\r\n西湖酒家=4.00\r\n").value());
    for (const char* customer : {"东街饭店", "西湖酒家", "南山食堂"}) {
        EXPECT_TRUE(rt.names->hasCustomer(encodeGbk(customer).value())) << customer << " in the lists at once";
    }

    // The same file again: the opening balances are there now.
    host.messages.clear();
    import(encodeGbk(kThree).value(), w::按钮1);
    EXPECT_NE(rows.find("不导入｜第2行 东街饭店 期初欠款：东街饭店已有期初欠款 120.00"), std::string::npos) << rows;
    EXPECT_NE(rows.find("不导入｜第4行 南山食堂 期初欠款："), std::string::npos) << rows;
    EXPECT_EQ(host.messages.back().text, "已导入 1 行：期初欠款 0 笔，单价 1 个。");  // 西湖酒家's price again
}

// Another copy of the program books an opening balance for one of the
// sheet's customers while the preview is shown: 导入 checks the sheet again
// under its own lock, refuses, and writes nothing, so that the customer
// never gets a second opening.
TEST_F(ImportWindowTest, AnOpeningBookedByAnotherCopySinceThePreviewIsRefused) {
    MemoryHost otherHost;
    otherHost.folder = dir.path();
    Runtime other{otherHost};
    const std::string theirs = "2024年3月5日,2024-03-05 09:00:00,南山食堂,80.50,期初欠款,\r\n";
    whilePreviewed = [&] {
        StagedFiles files = other.stageFiles();
        const PaymentEntry e{"2024年3月5日"_gbk, "2024-03-05 09:00:00", "南山食堂"_gbk, 8050, openingBalanceWay(), {}};
        ASSERT_EQ(stagePaymentEntry(files, dir.path(), e), std::nullopt);
        ASSERT_EQ(files.commit(), std::nullopt);
    };
    import(encodeGbk(kThree).value(), w::按钮1);
    EXPECT_NE(rows.find("第4行 南山食堂：期初欠款 80.50"), std::string::npos) << rows;
    EXPECT_EQ(host.messages, (std::vector<MemoryHost::Message>{
                                 {"账款在预览之后有了变化，什么也没有写入。请重新导入。", 0, "错误"}}));
    EXPECT_EQ(data("账款/收款流水/2024年3月.csv"),
              "\xEF\xBB\xBF日期,录入时间,客户,金额,方式,备注\r\n" + theirs);
    EXPECT_FALSE(fs::exists(dir / pathFromUtf8("账款/单价.ini")));
}

TEST_F(ImportWindowTest, CancelAndAFileOfRefusedRowsWriteNothing) {
    const auto before = snapshot(dir.path());
    import(encodeGbk(kThree).value(), w::按钮2);
    EXPECT_FALSE(host.exists(WindowId::Import));
    EXPECT_TRUE(host.messages.empty());
    import(encodeGbk(kThree).value(), std::nullopt);  // the close box
    import("客户,单价\r\nvip,3\r\n", w::按钮1);
    EXPECT_EQ(summary, "可导入 0 行，不导入 1 行");
    // Messages are not cleared between the imports of this test, so a count of one also shows that
    // the close box said nothing.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], (MemoryHost::Message{"没有可导入的行，什么也没有写入。", 0, "错误"}));
    EXPECT_EQ(snapshot(dir.path()), before);

    host.filesToOpen = {std::nullopt};  // the open dialog cancelled
    host.click(m::按钮13);
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(ImportWindowTest, AFileThatCannotBeTakenIsNamedWithWhy) {
    // In the second file the header is valid UTF-8 but the bytes below it are not, so the file as
    // a whole fits no encoding.
    const struct {
        std::string bytes;
        const char* message;
    } files[] = {
        {"名称,金额\r\n东街饭店,3\r\n", "第一行没有“客户”列：第一行应是列名（客户、期初欠款、单价、起始日期）。"},
        {"客户,单价\r\n\xFF\xFF,3\r\n", "无法确定文件“客户表.csv”的编码。"},
    };
    for (const auto& f : files) {
        host.messages.clear();
        import(f.bytes, w::按钮1);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_TRUE(host.messages[0].text.starts_with(f.message)) << host.messages[0].text;
        EXPECT_EQ(host.messages[0].title, "错误");
    }
    host.messages.clear();
    host.filesToOpen = {elsewhere / "gone.csv"};
    host.click(m::按钮13);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.starts_with("读取文件“gone.csv”失败")) << host.messages[0].text;
}

// A sheet of as many customers as a sheet may hold is previewed, each row
// listed; with one more, or with millions of short rows in its 64 MB, it is
// refused before its rows are read, with the limit in the message, and
// nothing is written.
TEST_F(ImportWindowTest, ASheetOfMoreRowsThanTheLimitIsRefusedBeforeItIsRead) {
    const auto before = snapshot(dir.path());
    std::string sheet = "客户,期初欠款\r\n";
    for (std::size_t i = 1; i <= kMostSheetRows; ++i) sheet += "客户" + std::to_string(i) + ",1\r\n";
    import(sheet, w::按钮2);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(summary, "可导入 100000 行，不导入 0 行");
    EXPECT_TRUE(rows.ends_with("第100001行 客户100000：期初欠款 1.00\r\n")) << rows.substr(rows.size() - 100);

    std::string shortRows(64u << 20, '\n');
    for (std::size_t at = 0; at + 3 <= shortRows.size(); at += 3) shortRows.replace(at, 2, "a,");
    for (const std::string& bytes : {sheet + "客户0,1\r\n", "客户,单价\r\n" + shortRows.substr(17)}) {
        host.messages.clear();
        rows.clear();
        import(bytes, w::按钮1);
        EXPECT_TRUE(rows.empty()) << "no preview";
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].title, "错误");
        EXPECT_EQ(host.messages[0].text, "文件“客户表.csv”超过 100,000 行：一次最多导入 100,000 行（第一行列名不算）。"
                                         "请把它分成几个文件，每个不超过 100,000 行，再逐个导入。什么也没有写入。");
    }
    EXPECT_EQ(snapshot(dir.path()), before);
}

}  // namespace
}  // namespace songhuo
