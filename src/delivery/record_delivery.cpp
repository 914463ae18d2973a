// Recording a delivery: the quantity goes into the customer's ledger (running
// total, month total, day entry), into the day file of the date in the date
// boxes (day total, the customer's entry) and, as one line, into the
// delivery log of the month, all in one staged unit, so that either every
// figure is saved or none is.
#include <cstdint>
#include <variant>

#include "delivery/delivery_files.h"
#include "delivery/delivery_input.h"
#include "delivery/delivery_log.h"
#include "delivery/operations.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "lookup/name_index.h"
#include "platform/numbers.h"

namespace songhuo {
namespace {

namespace m = main_window;

// Two 32-bit figures added in double precision, so that a total beyond the
// 32-bit range is still stored as its exact whole number.
Text sum(const Text& a, const Text& b) {
    return numberToText(static_cast<double>(toInteger(a)) + static_cast<double>(toInteger(b)));
}

void showError(Runtime& rt, const Text& message) { rt.showMessage(message, 0, "错误"_gbk); }

// Sets the display and gives back what it now shows, the operand of a sum.
// The operand is the text the display was set to rather than the widget's
// text read back: a hand-edited file may hold bytes that are no GBK, which
// would not survive the widget unchanged.
Text display(Runtime& rt, ControlId box, Text text) {
    rt.setText(box, text);
    return text;
}

// The customer's month total, running total and ledger's whole text as the
// files hold them for this operation.
void showLedger(Runtime& rt, StagedFiles& files, const Text& customer, const Path& ledger, const Text& yearMonth) {
    rt.setText(m::编辑框3, files.readIniItem(ledger, monthTotalSection(), yearMonth));
    rt.setText(m::编辑框4, files.readIniItem(ledger, runningTotalSection(), totalKey()));
    rt.setText(m::编辑框5, wholeFileText(files, ledger));
    rt.globals.mainShown.ledgerOf = rt.globals.mainShown.totalsOf = customer;
    rt.globals.mainShown.totalsMonth = yearMonth;
    rt.globals.mainShown.dayFileMonth.clear();
    rt.globals.mainShown.dayFileDay.clear();
}

void showDayTotal(Runtime& rt, StagedFiles& files, const Path& dayFile) {
    rt.setText(m::编辑框17, files.readIniItem(dayFile, dayTotalSection(), totalKey()));
}

void book(Runtime& rt, StagedFiles& files, const DeliveryTexts& in, const Path& ledger) {
    const Path dayFile = dayFilePath(rt.runDirectory(), in.yearMonth, in.day);

    // The totals before this delivery, shown and then added to.
    const Text monthTotal = display(rt, m::编辑框3, files.readIniItem(ledger, monthTotalSection(), in.yearMonth));
    const Text runningTotal = display(rt, m::编辑框4, files.readIniItem(ledger, runningTotalSection(), totalKey()));
    // Running total first, month total second: a new ledger's sections
    // follow this order.
    files.writeIniItem(ledger, runningTotalSection(), totalKey(), sum(in.quantity, runningTotal));
    files.writeIniItem(ledger, monthTotalSection(), in.yearMonth, sum(in.quantity, monthTotal));
    files.writeIniItem(ledger, monthSection(in.yearMonth), dayEntryKey(in.yearMonth, in.day),
                       numberToText(std::int64_t{toInteger(in.quantity)}));
    showLedger(rt, files, in.customer, ledger, in.yearMonth);

    const Text dayTotal = display(rt, m::编辑框17, files.readIniItem(dayFile, dayTotalSection(), totalKey()));
    files.writeIniItem(dayFile, dayTotalSection(), totalKey(), sum(dayTotal, in.quantity));
    // The customer's entry keeps the quantity exactly as typed, 05 as 05.
    files.writeIniItem(dayFile, customerEntrySection(), in.customer, in.quantity);
    // The day-total box shows the day total with this delivery in it.
    showDayTotal(rt, files, dayFile);
}

// Books the delivery as one unit: every file of it is saved, or none is.
// The folder is free again when this returns. Where a file it would write
// holds the other kind's data, nothing is written and refused says why.
std::optional<FileError> save(Runtime& rt, const DeliveryTexts& in, std::optional<InputRejection>& refused,
                              const std::function<void(StagedFiles&)>& afterSave,
                              const DeliveryAlongside& alongside, bool& shown) {
    StagedFiles files = rt.stageFiles();
    refused = bookedFilesCheck(files, rt.runDirectory(), in);
    if (refused) return std::nullopt;
    // The check refuses a customer without a ledger path.
    book(rt, files, in, *customerLedgerPath(rt.runDirectory(), in.customer));
    shown = true;
    const LoggedDelivery line{dayFileBaseName(in.yearMonth, in.day), logTimeText(rt.now()), in.customer, in.quantity};
    // A log that cannot be read: nothing is committed at all.
    const Text device = rt.forPhone ? rt.forPhone->device : Text();
    if (auto problem = stageDeliveryLogLine(files, rt.runDirectory(), in.yearMonth, line, device)) return problem;
    if (alongside) {
        std::optional<FileError> problem = alongside(files, line, refused);
        if (problem || refused) return problem;
    }
    if (rt.forPhone && rt.forPhone->stageWithCommit) rt.forPhone->stageWithCommit(files);
    std::optional<FileError> error = afterSave ? files.commitKeepingLock() : files.commit();
    if (error) return error;
    rt.globals.lastDelivery = {line.date, line.time, line.customer, line.quantity};
    if (afterSave) afterSave(files);
    return std::nullopt;
}

// After a failed save the displays must not show figures that were never
// stored: they are read again from the files as they stand on disk.
void showStoredFigures(Runtime& rt, const DeliveryTexts& in) {
    StagedFiles files = rt.stageFiles();
    if (const std::optional<Path> ledger = customerLedgerPath(rt.runDirectory(), in.customer)) {
        showLedger(rt, files, in.customer, *ledger, in.yearMonth);
    }
    showDayTotal(rt, files, dayFilePath(rt.runDirectory(), in.yearMonth, in.day));
}

// The stored day total of the date in the date boxes. Dates that cannot name
// a file have no day file, so nothing is stored for them, and no path is
// built from them.
Text storedDayTotal(Runtime& rt) {
    const Checked<DateTexts> checked = dayFileDate(rt);
    const auto* date = std::get_if<DateTexts>(&checked);
    if (!date) return {};
    StagedFiles files = rt.stageFiles();
    return files.readIniItem(dayFilePath(rt.runDirectory(), date->yearMonth, date->day), dayTotalSection(),
                             totalKey());
}

// An empty box: after the message, the day total of the date shown and an
// empty customer box, ready for the next delivery. Nothing is written.
void rejectEmptyBox(Runtime& rt, const Text& message) {
    showError(rt, message);
    rt.setText(m::编辑框17, storedDayTotal(rt));
    rt.setFocus(m::编辑框1);
    rt.setText(m::编辑框1, {});
}

}  // namespace

bool recordDelivery(Runtime& rt, const std::function<void(StagedFiles&)>& afterSave,
                    const DeliveryAlongside& alongside) {
    if (isEmptyBox(rt, m::编辑框13)) {
        rejectEmptyBox(rt, "貌似你什么也没填写哦~"_gbk);
        return false;
    }
    if (isEmptyBox(rt, m::编辑框1)) {
        rejectEmptyBox(rt, "客户都没填，怎么加数量！"_gbk);
        return false;
    }

    // A text that cannot be stored as typed is refused before any file is
    // touched; the boxes keep their texts for the operator to correct.
    const Checked<DeliveryTexts> checked = deliveryTexts(rt);
    if (const auto* rejected = std::get_if<InputRejection>(&checked)) {
        showRejection(rt, *rejected);
        rt.setFocus(rejected->box);
        return false;
    }
    const DeliveryTexts& in = std::get<DeliveryTexts>(checked);

    std::optional<InputRejection> refused;
    bool shown = false;  // whether the displays show the figures of the delivery
    const std::optional<FileError> error = save(rt, in, refused, afterSave, alongside, shown);
    if (refused) {
        if (shown) showStoredFigures(rt, in);
        showRejection(rt, *refused);
        rt.setFocus(refused->box);
        return false;
    }
    rt.setText(m::编辑框2, in.customer);
    if (error) {
        showStoredFigures(rt, in);
        showError(rt, saveFailureMessage(*error));
        // The delivery was not recorded: the customer box keeps its text, so
        // that the operator can record it again once the disk is put right.
        rt.setFocus(m::编辑框1);
        return false;
    }
    if (rt.names) rt.names->addCustomer(in.customer);  // a new ledger joins the customer box's list
    rt.setFocus(m::编辑框1);
    rt.setText(m::编辑框1, {});
    return true;
}

}  // namespace songhuo
