/*
 * Gives the statement window's picture commands their pages, by copy or by file. Both commands do
 * nothing unless the state allows a picture, and both read the price book afresh through
 * statementPicturePages.
 */
#include "month_end/statement_pictures.h"

#include <optional>

#include "forms/runtime.h"
#include "money/price_book.h"
#include "month_end/month_statements.h"

namespace songhuo {

std::vector<PageLayout> statementPicturePages(Runtime& rt, const Statement& s) {
    PriceBook book;
    {
        // The block ends the StagedFiles before the layout, which needs only the book.
        StagedFiles files = rt.stageFiles();
        book = readPriceBook(files, rt.runDirectory());
    }
    return statementPages(s, book.businessName, book.businessPhone);
}

void copyStatementPicture(Runtime& rt, const StatementWindowState& state) {
    if (state.pictureAllowed()) rt.host().copyPicture(statementPicturePages(rt, state.statement()));
}

void saveStatementPicture(Runtime& rt, const StatementWindowState& state) {
    if (!state.pictureAllowed()) return;
    const std::optional<Path> path =
        rt.host().chooseFileToSave("保存为图片", "PNG 图片", "png", state.offeredName("png"));
    // A cancelled dialog ends here, before anything is read or laid out.
    if (path) rt.host().savePicture(*path, statementPicturePages(rt, state.statement()));
}

}  // namespace songhuo
