// Bringing the books in from a spreadsheet: files as Excel and WPS save
// them, read and imported byte for byte into the accounts' files; every
// kind of refusal with its row and cell; and the commit all or nothing,
// cut short at each of its steps.
#include "import/spreadsheet_import.h"

#include <gtest/gtest.h>

#include "accounts/kept_accounts.h"
#include "money/payment_log.h"
#include "money/price_book.h"
#include "platform/csv.h"
#include "support/failing_disk.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

const Date kToday{2024, 5, 20};
const Text kTime = "2024-05-20 10:00:00";

class SpreadsheetImportTest : public ::testing::Test {
protected:
    ImportPreview preview(std::string_view bytes) {
        const SheetDecoding decoding = sheetEncodings(bytes);
        EXPECT_EQ(decoding.possible.size(), 1u);
        StagedFiles files(folder, disk);
        return previewImport(files, folder, kept, sheetText(bytes, decoding.possible.at(0)), kToday);
    }
    std::optional<Text> commit(const ImportPreview& p) {
        StagedFiles files(folder, disk);
        return commitImport(files, folder, p, kToday, kTime);
    }
    std::string file(const std::string& name) { return readBytes(folder / pathFromUtf8(name)); }
    static std::vector<std::string> refusals(const ImportPreview& p) {
        std::vector<std::string> all;
        for (const ImportRow& r : p.rows) all.push_back(r.accepted() ? r.doing : r.refusal);
        return all;
    }

    TempDir dir;
    fs::path folder = dir.path();
    FailingDisk disk;
    KeptAccounts kept{std::chrono::nanoseconds(0)};
};

const std::string kSheet =
    "客户,期初欠款,单价,起始日期,备注\r\n"
    "东街饭店,120.00,3.50,2024/5/1,\"一楼, 后门\"\r\n"
    "西湖酒家,,4,\r\n"
    "南山食堂,80.5,,\r\n"
    ",,,,\r\n";

const std::string kPayments =
    "\xEF\xBB\xBF日期,录入时间,客户,金额,方式,备注\r\n"
    "2024年5月20日,2024-05-20 10:00:00,东街饭店,120.00,期初欠款,\r\n"
    "2024年5月20日,2024-05-20 10:00:00,南山食堂,80.50,期初欠款,\r\n";
const std::string kPrices =
    "[2024年5月1日]\r\n东街饭店=3.50\r\n西湖酒家=4.00\r\n";

// The same sheet as each program saves it: the preview, and the files
// written, are the same to the byte.
TEST_F(SpreadsheetImportTest, EverySavedFormOfTheSheetImportsTheSameBytes) {
    std::string lf = kSheet;
    for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.replace(at, 2, "\n");
    const struct {
        const char* what;
        std::string bytes;
        SheetEncoding encoding;
    } saved[] = {
        {"CSV (逗号分隔), GBK, CRLF", encodeGbk(kSheet).value(), SheetEncoding::Gbk},
        {"CSV UTF-8, with its mark", "\xEF\xBB\xBF" + kSheet, SheetEncoding::Utf8WithMark},
        {"UTF-8 without a mark, LF", lf, SheetEncoding::Utf8},
        {"GBK, LF, no last line end", encodeGbk(lf.substr(0, lf.size() - 1)).value(), SheetEncoding::Gbk},
    };
    int n = 0;
    for (const auto& s : saved) {
        SCOPED_TRACE(s.what);
        folder = dir / std::to_string(++n);
        fs::create_directories(folder);
        EXPECT_EQ(sheetEncodings(s.bytes).possible, std::vector<SheetEncoding>{s.encoding});
        const ImportPreview p = preview(s.bytes);
        EXPECT_EQ(p.problem, "");
        EXPECT_EQ(p.ignoredColumns, std::vector<std::string>{"备注"});
        EXPECT_EQ(refusals(p), (std::vector<std::string>{"东街饭店：期初欠款 120.00；单价 3.50 自 2024年5月1日",
                                                          "西湖酒家：单价 4.00 自 2024年5月1日",
                                                          "南山食堂：期初欠款 80.50"}));
        EXPECT_EQ(p.rows.at(1).number, 3);
        ASSERT_EQ(commit(p), std::nullopt);
        EXPECT_EQ(file("账款/收款流水/2024年5月.csv"), kPayments);
        EXPECT_EQ(file("账款/单价.ini"), encodeGbk(kPrices).value());
    }
}

// Each refusal names its row and its cell; the rows accepted beside them
// are written, those refused not.
TEST_F(SpreadsheetImportTest, EachRefusalNamesItsRowAndCell) {
    {  // 老客户 has an opening balance already.
        StagedFiles files(dir.path(), disk);
        const PaymentEntry had{"2024年4月1日"_gbk, "2024-04-01 08:00:00", "老客户"_gbk, 5000, openingBalanceWay(), {}};
        ASSERT_EQ(stagePaymentEntry(files, dir.path(), had), std::nullopt);
        ASSERT_EQ(files.commit(), std::nullopt);
    }
    const std::string sheet =
        "单价,客户,期初欠款,起始日期\r\n"
        "3.50,东街/饭店,,\r\n"
        "3.50,@SUM(1),,\r\n"
        "3.50,𠮷祥饭店,,\r\n"
        "3.50,vip,,\r\n"
        ",甲店,=SUM(B2:B3),\r\n"
        "3.505,乙店,,\r\n"
        "-1,丙店,,\r\n"
        "3.50,丁店,,2024/2/30\r\n"
        ",老客户,10.00,\r\n"
        ",戊店,,\r\n"
        ",,12.00,\r\n"
        "3.50,北街,,\r\n"
        "4.00,北街,,\r\n";
    const ImportPreview p = preview("\xEF\xBB\xBF" + sheet);
    const std::vector<std::string> got = refusals(p);
    ASSERT_EQ(got.size(), 13u);
    const struct {
        std::size_t row;
        const char* begins;
    } expected[] = {
        {0, "第2行 客户："},
        {1, "第3行 客户："},
        {2, "第4行 客户：含有GBK编码（代码页936）没有的字符"},
        {3, "第5行 客户："},
        {4, "第6行 期初欠款：“=SUM(B2:B3)”不是元"},
        {5, "第7行 单价：“3.505”不是元"},
        {6, "第8行 单价：“-1”不是元"},
        {7, "第9行 起始日期：“2024/2/30”不是日历上的日期"},
        {8, "第10行 期初欠款：老客户已有期初欠款 50.00"},
        {9, "第11行 没有期初欠款也没有单价"},
        {10, "第12行 客户：不能为空"},
        {11, "北街：单价 3.50 自 2024年5月1日"},
        {12, "第14行 客户：与第13行是同一客户"},
    };
    for (const auto& e : expected) EXPECT_TRUE(got[e.row].starts_with(e.begins)) << got[e.row];
    EXPECT_EQ(p.acceptedCount(), 1);
    const std::string before = file("账款/收款流水/2024年4月.csv");
    ASSERT_EQ(commit(p), std::nullopt);
    EXPECT_EQ(file("账款/单价.ini"), encodeGbk("[2024年5月1日]\r\n北街=3.50\r\n").value());
    EXPECT_EQ(file("账款/收款流水/2024年4月.csv"), before);
    EXPECT_FALSE(fs::exists(dir / pathFromUtf8("账款/收款流水/2024年5月.csv")));
}

// The names a delivery refuses are refused here too: a dot in front (a file
// the backups leave out), a name too long for its statement's file name.
// An opening balance already booked is seen whatever its sign: one in the
// customer's favour too.
TEST_F(SpreadsheetImportTest, NamesADeliveryRefusesAndAnOpeningOfEitherSignAlreadyBooked) {
    for (const auto& [customer, yuan] : {std::pair{"欠款户", 5000}, std::pair{"预存户", -3000}}) {
        StagedFiles files(dir.path(), disk);
        const PaymentEntry had{"2024年4月1日"_gbk, "2024-04-01 08:00:00", encodeGbk(customer).value(), yuan,
                               openingBalanceWay(), {}};
        ASSERT_EQ(stagePaymentEntry(files, dir.path(), had), std::nullopt);
        ASSERT_EQ(files.commit(), std::nullopt);
    }
    const std::string sheet = "客户,期初欠款,单价\r\n"
                              ".东街,,3.50\r\n" +
                              std::string(229, 'x') + ",,3.50\r\n" + std::string(228, 'y') +
                              ",,3.50\r\n"
                              "欠款户,10.00,\r\n"
                              "预存户,10.00,\r\n";
    const ImportPreview p = preview("\xEF\xBB\xBF" + sheet);
    EXPECT_EQ(refusals(p), (std::vector<std::string>{
                               "第2行 客户：不能以“.”开头",
                               "第3行 客户：太长，不能作为文件名",
                               std::string(228, 'y') + "：单价 3.50 自 2024年5月1日",
                               "第5行 期初欠款：欠款户已有期初欠款 50.00，不能再导入",
                               "第6行 期初欠款：预存户已有期初欠款 -30.00，不能再导入",
                           }));
}

TEST_F(SpreadsheetImportTest, AFileWithNothingToTakeWritesNothingAndSaysWhy) {
    const struct {
        std::string bytes;
        const char* problem;
    } files[] = {
        {"", "文件是空的"},
        {"名称,金额\r\n东街饭店,3\r\n", "第一行没有“客户”列"},
        {"客户,备注\r\n东街饭店,3\r\n", "第一行既没有“期初欠款”列也没有“单价”列"},
    };
    for (const auto& f : files) {
        const ImportPreview p = preview(f.bytes);
        EXPECT_TRUE(p.problem.starts_with(f.problem)) << p.problem;
        EXPECT_EQ(commit(p), "没有可导入的行，什么也没有写入。"_gbk);
    }
    const ImportPreview refusedOnly = preview("客户,单价\r\n东街饭店,abc\r\n");
    EXPECT_EQ(refusedOnly.acceptedCount(), 0);
    EXPECT_EQ(commit(refusedOnly), "没有可导入的行，什么也没有写入。"_gbk);
    EXPECT_TRUE(snapshot(dir.path()).empty());
}

// The header's 客户 says the encoding, however short the file; a file
// whose rows are not valid in it is refused.
TEST(SheetEncodings, TheHeaderSaysWhichAndTheWholeFileMustBeValidInIt) {
    const std::string utf8 = "客户,单价\r\n东,3\r\n", gbk = encodeGbk(utf8).value();
    EXPECT_EQ(sheetEncodings(utf8).possible, std::vector<SheetEncoding>{SheetEncoding::Utf8});
    EXPECT_EQ(sheetEncodings(gbk).possible, std::vector<SheetEncoding>{SheetEncoding::Gbk});
    EXPECT_EQ(sheetEncodings("\xEF\xBB\xBF" + utf8).possible, std::vector<SheetEncoding>{SheetEncoding::Utf8WithMark});
    EXPECT_TRUE(sheetEncodings(encodeGbk("客户,").value() + utf8).possible.empty()) << "a mix of both";
    EXPECT_TRUE(sheetEncodings(utf8 + "\xFF\r\n").possible.empty()) << "not UTF-8 below its header";
    EXPECT_TRUE(sheetEncodings(gbk + "\x81\r\n").possible.empty()) << "not GBK below its header";
    EXPECT_EQ(sheetEncodings("name,price\r\n").possible, std::vector<SheetEncoding>{SheetEncoding::Utf8});
}

// The rows of a sheet counted a piece at a time, split anywhere, are the
// records parseCsv gives of the whole: quotes holding line ends and doubled
// quotes, lines that hold nothing, a lone CR, a last line without its end,
// the byte-order mark.
TEST(SheetRowCount, CountsTheRecordsOfTheWholeWhereverItsPiecesSplitIt) {
    const std::string cases[] = {
        "", "\xEF\xBB\xBF", "\xEF\xBB\xBF\r\n", "a", "a\r\n", "\r\n\n\r\n", "\r", "a\rb\n\r\r\n", ",,,\r\n\r\n",
        "\"x\r\ny\"\r\nz\n", "\"a\"\"\nb\"\n\n", "\"\"\n\n", "\"unclosed\n\n\n", "a\"b\nc\"\n", "\xEF\xBB\xBF客户\r\n东\r\n",
        encodeGbk("客户,单价\r\n\"东街\r\n饭店\",3\r\n\r\n").value(),
    };
    for (const std::string& bytes : cases) {
        const std::size_t whole = parseCsv(bytes).size();
        for (std::size_t split = 0; split <= bytes.size(); ++split) {
            if (split > 0 && split < 3 && bytes.starts_with(kUtf8Bom)) continue;  // the mark comes whole
            SheetRowCount count;
            count.take(std::string_view(bytes).substr(0, split));
            count.take(std::string_view(bytes).substr(split));
            EXPECT_EQ(count.records(), whole) << bytes << " split at " << split;
        }
    }
}

// Below its header a sheet takes as many rows as the limit, and the preview
// lists each; one more and nothing of it is read, with the reason.
TEST_F(SpreadsheetImportTest, ASheetOfMoreRowsThanTheLimitIsRefusedWhole) {
    std::string sheet = "客户,期初欠款\r\n";
    for (std::size_t i = 0; i < kMostSheetRows; ++i) sheet += ",\r\n";
    const ImportPreview most = preview(sheet);
    EXPECT_EQ(most.problem, "");
    EXPECT_EQ(most.rows.size(), 0u);  // rows of nothing, as spreadsheets leave them
    sheet += "\r\n\r\n";
    EXPECT_EQ(preview(sheet).problem, "");  // lines that hold nothing are no rows
    sheet += "东街饭店";
    const ImportPreview over = preview(sheet);
    EXPECT_EQ(over.problem, tooManyRowsProblem({}));
    EXPECT_TRUE(over.rows.empty());
    EXPECT_EQ(over.sheet, "");
    EXPECT_TRUE(over.problem.starts_with("文件超过 100,000 行：一次最多导入 100,000 行")) << over.problem;
}

// The import cut short at each step of its commit, the program dying there:
// after the restart the folder holds every row or none.
TEST_F(SpreadsheetImportTest, AnImportCutShortAtAnyStepLeavesAllOrNothing) {
    const ImportPreview p = preview(encodeGbk(kSheet).value());
    const std::map<std::string, std::string> none = snapshot(dir.path());
    const std::map<std::string, std::string> all = {{"账款/单价.ini", encodeGbk(kPrices).value()},
                                                     {"账款/收款流水/2024年5月.csv", kPayments}};
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        const int before = disk.calls;
        disk.deadFrom = before + step;
        const std::optional<Text> failed = commit(p);
        const bool cut = disk.calls >= disk.deadFrom;
        disk.deadFrom = 0;
        {  // the next operation, taking the lock, finishes or drops what was cut short
            StagedFiles restart(dir.path(), disk);
            (void)restart.readProblem(dir / "vip.ini");
        }
        const std::map<std::string, std::string> now = snapshot(dir.path());
        if (now != none) {
            EXPECT_EQ(now, all);
        }
        if (!cut) {
            EXPECT_EQ(failed, std::nullopt);
            break;
        }
        // Back to nothing for the next step.
        fs::remove_all(dir / pathFromUtf8("账款"));
        ASSERT_EQ(snapshot(dir.path()), none);
    }
}

}  // namespace
}  // namespace songhuo
