// The pictures for the customer's phone: what 复制为图片 and 保存为图片…
// of the statement window and of the delivery note's preview hand the host,
// when they are enabled, and the names their save dialogs offer; and
// 全部对账单's 每户一张图片…, a picture per customer into a folder.
#include <gtest/gtest.h>

#include "accounts/accounts_test.h"
#include "accounts/delivery_note.h"
#include "accounts/report_window_state.h"
#include "forms/controls.h"
#include "month_end/month_statements.h"
#include "month_end/month_statements_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace w = month_statements_window;

class PicturesTest : public AccountsFolderTest {
protected:
    PicturesTest() {
        {
            StagedFiles files = rt.stageFiles();
            stageBusiness(files, dir.path(), gbk("城东配送部"), gbk("0571-88886666"));
            EXPECT_EQ(files.commit(), std::nullopt);
        }
        price("东街饭店", "2024年5月1日", "3.50");
        setDate("2024年5月", "7日");
        deliver("东街饭店", "10");
        deliver("东街饭店", "05");
    }
};

TEST_F(PicturesTest, TheStatementShownAsItsPrintedPagesUnderTheBusinessName) {
    StatementWindowState state;
    TempDir out;
    host.filesToSave = {out / "五月.png"};
    // Nothing looked up yet: both buttons are disabled and do nothing.
    EXPECT_FALSE(state.pictureAllowed());
    state.copyPicture(rt);
    state.savePicture(rt);
    EXPECT_TRUE(host.pictures.empty());
    EXPECT_TRUE(host.offeredNames.empty());

    ASSERT_TRUE(state.lookUp(rt, "东街饭店", "2024年5月"));
    EXPECT_TRUE(state.pictureAllowed());
    state.copyPicture(rt);
    state.savePicture(rt);
    EXPECT_EQ(host.offeredNames, (std::vector<std::string>{"对账单-东街饭店-2024年5月.png"}));
    ASSERT_EQ(host.pictures.size(), 2u);
    EXPECT_TRUE(host.pictures[0].path.empty()) << "the clipboard's";
    EXPECT_EQ(host.pictures[1].path, out / "五月.png");
    // The pages 打印… prints, which are the customer's pages of the month's
    // statements too.
    const std::vector<std::string> expected = pageTexts(state.report().pages);
    EXPECT_EQ(expected, pageTexts(statementPages(state.statement(), gbk("城东配送部"), gbk("0571-88886666"))));
    for (const auto& picture : host.pictures) {
        const std::vector<std::string> texts = pageTexts(picture.pages);
        EXPECT_EQ(texts, expected);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_TRUE(texts[0].starts_with("城东配送部|电话：0571-88886666|")) << texts[0];
        EXPECT_NE(texts[0].find("|52.50|"), std::string::npos) << texts[0];
    }

    // The save dialog cancelled: no file.
    state.savePicture(rt);
    EXPECT_EQ(host.pictures.size(), 2u);
}

TEST_F(PicturesTest, TheNoteOnThePaperChosenAndTheA5NoteForA4) {
    host.click(main_window::按钮12);
    ASSERT_EQ(host.deliveryNotes.size(), 1u);
    DeliveryNoteWindowState state;
    EXPECT_FALSE(state.pictureAllowed());
    state.copyPicture(rt);
    EXPECT_TRUE(host.pictures.empty());
    state.show(host.deliveryNotes[0]);
    EXPECT_TRUE(state.pictureAllowed());
    EXPECT_EQ(state.offeredPictureName(), "送货单-000001.png");

    // The papers as the preview lists them: the picture is the note's own
    // drawing on each, but for A4, whose lower half waits for the next note.
    const struct {
        Paper chosen, pictured;
    } cases[] = {
        {Paper::Form241x140, Paper::Form241x140},
        {Paper::A5Landscape, Paper::A5Landscape},
        {Paper::A4Portrait, Paper::A5Landscape},
    };
    TempDir out;
    for (const auto& c : cases) {
        const auto& papers = state.page().papers;
        const auto at = std::find_if(papers.begin(), papers.end(), [&](const PageLayout& p) { return p.paper == c.chosen; });
        ASSERT_NE(at, papers.end());
        state.choosePaper(static_cast<int>(at - papers.begin()));
        host.pictures.clear();
        host.filesToSave = {out / "note.png"};
        state.copyPicture(rt);
        state.savePicture(rt);
        ASSERT_EQ(host.pictures.size(), 2u);
        for (const auto& picture : host.pictures) {
            ASSERT_EQ(picture.pages.size(), 1u);
            EXPECT_EQ(picture.pages[0].paper, c.pictured);
            const std::string texts = pageTexts(picture.pages)[0];
            EXPECT_TRUE(texts.starts_with("城东配送部|")) << texts;
            EXPECT_NE(texts.find("000001"), std::string::npos) << texts;
        }
        EXPECT_EQ(host.pictures[1].path, out / "note.png");
    }
    EXPECT_EQ(host.offeredNames.back(), "送货单-000001.png");
}

TEST_F(PicturesTest, APicturePerCustomerIntoTheFolderChosenAsThePdfsAre) {
    price("南山食堂", "2024年5月1日", "4.00");
    deliver("南山食堂", "3");
    setDate("2024年5月", "31日");
    TempDir out;
    std::string result, bar;
    auto inWindow = [&](ControlId button) {
        host.whileModal = [&](MemoryHost& h) {
            h.click(button);
            result = h.text(w::标签2);
            bar = h.text(w::进度条1);
            h.click(w::按钮4);
        };
        host.click(main_window::按钮14);
        host.whileModal = nullptr;
    };
    host.foldersToChoose = {out.path(), out.path()};
    inWindow(w::按钮3);
    inWindow(w::按钮5);
    ASSERT_EQ(host.documents.size(), 2u);
    ASSERT_EQ(host.pictures.size(), 2u);
    EXPECT_EQ(host.pictures[0].path, out / pathFromUtf8("东街饭店-2024年5月.png"));
    EXPECT_EQ(host.pictures[1].path, out / pathFromUtf8("南山食堂-2024年5月.png"));
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(pageTexts(host.pictures[i].pages), pageTexts(host.documents[i].pages)) << "the PDF's pages";
    }
    EXPECT_EQ(result, "已保存 2 张图片：" + out.path().string() + "。");
    EXPECT_EQ(bar, "2/2");

    // Cancelled: nothing; a picture that cannot be written stops the rest.
    host.pictures.clear();
    inWindow(w::按钮5);
    EXPECT_EQ(result, "没有保存。");
    host.pictureFails = true;
    host.foldersToChoose = {out.path()};
    inWindow(w::按钮5);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(result, "已保存 0 张图片（共 2 户，其余没有保存）：" + out.path().string() + "。");
    EXPECT_TRUE(host.pictures.empty());
}

}  // namespace
}  // namespace songhuo
