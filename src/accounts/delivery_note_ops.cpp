#include "accounts/delivery_note.h"
#include "accounts/kept_accounts.h"
#include "accounts/operations.h"
#include "forms/runtime.h"

namespace songhuo {
namespace {

// The note in the host's preview, with the box 显示单价和金额: ticking or
// clearing it keeps the customer's choice and lays the note out anew; where
// the choice cannot be kept, the note stays as it was, the box with it.
void showNote(Runtime& rt, const DeliveryNote& note) {
    PrintedPage page = deliveryNotePage(note);
    page.choice = PageChoice{"显示单价和金额", note.showPrices, [&rt, note](bool show) {
                                 DeliveryNote changed = note;
                                 std::optional<Text> problem;
                                 {
                                     StagedFiles files = rt.stageFiles();
                                     problem = keepNotesShowPrices(files, rt.runDirectory(), note.delivery.customer,
                                                                   show);
                                 }
                                 if (problem) {
                                     rt.showMessage(*problem, 0, "错误"_gbk);
                                 } else {
                                     changed.showPrices = show;
                                 }
                                 showNote(rt, changed);
                             }};
    rt.host().showDeliveryNote(page);
}

}  // namespace

void openDeliveryNote(Runtime& rt, const LoggedDelivery& delivery) {
    // The folder is free again before the preview shows.
    const std::variant<DeliveryNote, Text> made = [&] {
        StagedFiles files = rt.stageFiles();
        return makeDeliveryNote(files, rt.runDirectory(), keptAccounts(rt), delivery);
    }();
    if (const Text* problem = std::get_if<Text>(&made)) {
        rt.showMessage(*problem, 0, "错误"_gbk);
        return;
    }
    showNote(rt, std::get<DeliveryNote>(made));
}

void printDeliveryNote(Runtime& rt) {
    if (!rt.globals.lastDelivery) {
        rt.showMessage("还没有录入送货，没有可打印的送货单。以前的送货，请在对账单中选中后点“送货单…”。"_gbk, 0, "提示"_gbk);
        return;
    }
    const Globals::Delivery& d = *rt.globals.lastDelivery;
    openDeliveryNote(rt, {d.date, d.time, d.customer, d.quantity});
}

}  // namespace songhuo
