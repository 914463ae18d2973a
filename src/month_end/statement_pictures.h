// 复制为图片 and 保存为图片… of the statement window: the statement shown
// as a picture for the customer's phone, on the pages that 全部对账单 lays
// out for it (month_statements.h), under the business's name and telephone
// as 单价.ini holds them now. The window enables both where
// StatementWindowState::pictureAllowed().
#pragma once

#include <vector>

#include "accounts/report_window_state.h"
#include "platform/page_layout.h"

namespace songhuo {

class Runtime;

std::vector<PageLayout> statementPicturePages(Runtime& rt, const Statement& s);
void copyStatementPicture(Runtime& rt, const StatementWindowState& state);
// The system's save dialog, offering 对账单-东街饭店-2024年5月.png, then the
// PNG file.
void saveStatementPicture(Runtime& rt, const StatementWindowState& state);

}  // namespace songhuo
