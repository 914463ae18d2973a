// The two queries: a delivery file's whole text, as the file holds it, in
// the details box. Nothing is written; a missing file shows as an empty box.
#include <variant>

#include "delivery/delivery_files.h"
#include "delivery/delivery_input.h"
#include "delivery/operations.h"
#include "forms/controls.h"
#include "forms/runtime.h"

namespace songhuo {
namespace {

void showWholeText(Runtime& rt, const Path& file) {
    Text text;
    {
        StagedFiles files = rt.stageFiles();
        text = wholeFileText(files, file);
    }
    rt.setText(main_window::编辑框5, text);
}

}  // namespace

void queryCustomerLedger(Runtime& rt) {
    if (isEmptyBox(rt, main_window::编辑框1)) {
        rt.showMessage("貌似你什么也没填写哦~"_gbk, 0, "错误"_gbk);
        return;
    }
    const Checked<Text> customer = ledgerCustomer(rt);
    if (const auto* rejected = std::get_if<InputRejection>(&customer)) return showRejection(rt, *rejected);
    // The rule checked above leaves every name with a ledger path.
    const auto ledger = customerLedgerPath(rt.runDirectory(), std::get<Text>(customer));
    if (!ledger) return;
    showWholeText(rt, *ledger);
    rt.globals.mainShown.ledgerOf = std::get<Text>(customer);
    rt.globals.mainShown.dayFileMonth.clear();
    rt.globals.mainShown.dayFileDay.clear();
}

void queryDayFile(Runtime& rt) {
    const Checked<DateTexts> date = dayFileDate(rt);
    if (const auto* rejected = std::get_if<InputRejection>(&date)) return showRejection(rt, *rejected);
    const DateTexts& d = std::get<DateTexts>(date);
    Text text;
    std::optional<InputRejection> rejected;
    {
        StagedFiles files = rt.stageFiles();
        // A customer's ledger is no day's record, though the date names it.
        rejected = dayFileKindCheck(files, rt.runDirectory(), d);
        if (!rejected) text = wholeFileText(files, dayFilePath(rt.runDirectory(), d.yearMonth, d.day));
    }
    // The message waits for the operator with the folder free.
    if (rejected) return showRejection(rt, *rejected);
    rt.setText(main_window::编辑框5, text);
    rt.globals.mainShown.ledgerOf.clear();
    rt.globals.mainShown.dayFileMonth = d.yearMonth;
    rt.globals.mainShown.dayFileDay = d.day;
}

}  // namespace songhuo
