// The report windows of the accounts as the operator opens them: the
// receivables at today's date, and the figures of a statement with money.
#include "accounts/account_book.h"
#include "accounts/kept_accounts.h"
#include "accounts/operations.h"

#include "forms/runtime.h"
#include "money/calendar.h"

namespace songhuo {

// The window opens at today's date; its own date box looks up any other.
void openReceivables(Runtime& rt) { rt.host().showReceivables(decodeGbk(dateText(dateOf(rt.now())))); }

Statement loadStatement(Runtime& rt, const Text& customer, const Text& yearMonth) {
    StagedFiles files = rt.stageFiles();
    return buildAccountStatement(files, rt.runDirectory(), keptAccounts(rt), customer, yearMonth);
}

}  // namespace songhuo
