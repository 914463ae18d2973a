/*
 * Checks the boxes of the entry windows, runs the list of payment ways under its box, and commits
 * a booking to disk. The checks share one convention: nothing returned means the text passed, an
 * InputRejection carries the control and the message, and refuse() shows it and moves the focus
 * there. A booking goes through commitBooking, which checks, stages and commits in one StagedFiles
 * session and returns the closing text; showBooked then puts that text in the window and empties
 * the boxes it is given.
 */
#include "accounts/entry_window.h"

#include <algorithm>

#include "delivery/delivery_files.h"
#include "forms/choice_list.h"
#include "forms/runtime.h"
#include "money/calendar.h"
#include "money/payment_log.h"
#include "platform/ini.h"
#include "platform/names.h"

namespace songhuo {

// The role is a run-time string_view, not a literal, so the _gbk operator is called by name with
// its pointer and length.
InputRejection EntryBox::refuse(const Text& phrase) const {
    return {control, inputProblem(operator""_gbk(role.data(), role.size()), phrase)};
}

// On a refusal the caller's text keeps the value it had.
std::optional<InputRejection> EntryBox::take(const Runtime& rt, Text& text) const {
    std::optional<Text> typed = rt.getText(control);
    if (!typed) return refuse(unencodablePhrase());
    text = std::move(*typed);
    return std::nullopt;
}

// Stops at the first refusal, so the order of the boxes decides which fault is named; texts of the
// boxes before it are already filled in.
std::optional<InputRejection> takeTexts(const Runtime& rt, std::initializer_list<BoxText> boxes) {
    for (const BoxText& b : boxes) {
        if (auto r = b.box.take(rt, b.text)) return r;
    }
    return std::nullopt;
}

std::optional<InputRejection> customerTextCheck(const EntryBox& box, const Text& customer) {
    if (auto problem = customerNameProblem(customer, CustomerUse::Booking)) return box.refuse(*problem);
    return std::nullopt;
}

// Emptiness is tested first so that an empty box gets its own wording.
std::optional<InputRejection> bookedCustomerCheck(const EntryBox& box, const Text& customer) {
    if (customer.empty()) return box.refuse("不能为空"_gbk);
    return customerTextCheck(box, customer);
}

// The date is written only on success, and in dateText's form, so that one day is spelled alike
// however it was typed.
std::optional<InputRejection> bookedDate(const EntryBox& box, const Text& typed, Text& date) {
    const std::optional<Date> parsed = parseDate(typed);
    if (!parsed) return box.refuse("不是日历上的日期，请写成 2024年5月7日 这样"_gbk);
    date = dateText(*parsed);
    return std::nullopt;
}

// A tab (0x09) is refused like a line break. 0x7F can be tested bytewise too, since GBK never uses
// it as the second byte of a character.
std::optional<InputRejection> lineCheck(const EntryBox& box, const Text& text) {
    // GBK's bytes of a character are never below 0x40: a byte below 0x20 is
    // a control character wherever it stands.
    const bool control =
        std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    if (control) return box.refuse("不能含有换行或控制字符"_gbk);
    return std::nullopt;
}

std::optional<InputRejection> remarkCheck(const EntryBox& box, const Text& remark) {
    if (auto r = lineCheck(box, remark)) return r;
    if (auto problem = spreadsheetFormulaProblem(remark)) return box.refuse(*problem);
    return std::nullopt;
}

Text yuanPhrase(Fen limit) {
    return "须是元，最多两位小数，且小于 "_gbk + yuanGroupedText(limit) + "，例如 50.00"_gbk;
}

void refuse(Runtime& rt, const InputRejection& rejection) {
    showRejection(rt, rejection);
    rt.setFocus(rejection.box);
}

// The window's own last way must stay at the end: check() sets it after 或.
std::vector<Text> WayBox::ways() const {
    std::vector<Text> all;
    for (std::string_view way : paymentWays()) all.push_back(operator""_gbk(way.data(), way.size()));
    all.push_back(lastWay());
    return all;
}

// "只能是 现金、微信、支付宝、转账、其他 或 期初欠款"
std::optional<InputRejection> WayBox::check(const Text& way) const {
    const std::vector<Text> all = ways();
    if (std::find(all.begin(), all.end(), way) != all.end()) return std::nullopt;
    Text phrase = "只能是 "_gbk;
    // Stops one short of the end: of six ways, the first five are joined by 、 and the sixth
    // follows 或.
    for (std::size_t i = 0; i + 1 < all.size(); ++i) phrase += (i == 0 ? Text{} : "、"_gbk) + all[i];
    return box.refuse(phrase + " 或 "_gbk + all.back());
}

namespace {

std::vector<Choice> choicesOf(const std::vector<Text>& ways) {
    std::vector<Choice> choices;
    for (const Text& way : ways) choices.push_back({way, way});
    return choices;
}

// The ways the box's text begins; none where it holds one of them.
std::vector<Choice> typedChoices(const Runtime& rt, const WayBox& box) {
    const std::optional<Text> typed = rt.getText(box.box.control);
    if (!typed) return {};
    const std::vector<Text> all = box.ways();
    if (std::find(all.begin(), all.end(), *typed) != all.end()) return {};
    std::vector<Text> begun;
    for (const Text& way : all) {
        // Every way starts with an empty text, so an empty box offers them all.
        if (way.starts_with(*typed)) begun.push_back(way);
    }
    return choicesOf(begun);
}

void takeWay(Runtime& rt, const WayBox& box, const Text& way) {
    rt.setText(box.box.control, way);
    rt.host().showChoices(box.box.control, {}, -1);
    rt.setFocus(box.next);
}

}  // namespace

void WayBox::changed(Runtime& rt) const { showChoiceList(rt, box.control, typedChoices(rt, *this), -1); }

void WayBox::chosen(Runtime& rt, int row) const {
    const std::vector<Choice> choices = typedChoices(rt, *this);
    if (row >= 0 && static_cast<std::size_t>(row) < choices.size()) takeWay(rt, *this, choices[row].text);
}

void WayBox::keyDown(Runtime& rt, std::int32_t key) const {
    // Down with no list open offers every way, whatever the box holds, starting on the first row.
    if (key == kDownKey && !rt.host().shownChoice(box.control)) {
        showChoiceList(rt, box.control, choicesOf(ways()), 0);
        return;
    }
    // The list shown is every way after Down, else those the text begins.
    std::vector<Choice> shown = typedChoices(rt, *this);
    if (shown.empty()) shown = choicesOf(ways());
    const ListKey done = choiceListKey(rt, box.control, shown, key);
    if (done.take >= 0 && static_cast<std::size_t>(done.take) < shown.size()) {
        return takeWay(rt, *this, shown[done.take].text);
    }
    // Enter moves on only where the list did not use the key itself.
    if (!done.handled && key == kEnterKey) rt.setFocus(next);
}

std::optional<Text> commitBooking(Runtime& rt, const BookingWindow& window, const Booking& booking) {
    std::optional<InputRejection> refused;
    std::optional<FileError> failure;
    Text after;
    {
        StagedFiles files = rt.stageFiles();
        refused = booking.check(files);
        if (!refused) failure = booking.stage(files);
        // Staged into the same commit as the booking, so neither is written without the other.
        if (!refused && !failure && rt.forPhone && rt.forPhone->stageWithCommit) rt.forPhone->stageWithCommit(files);
        if (!refused && !failure) failure = files.commitKeepingLock();
        // Runs while the lock is still held, so no other copy can book between the commit and the
        // figures read here.
        if (!refused && !failure) after = booking.after(files);
    }
    // Every message once the folder is free again: another copy's operation
    // would wait on the lock until this box is answered.
    if (refused) {
        refuse(rt, *refused);
        return std::nullopt;
    }
    if (failure) {
        // Cleared so that an earlier booking's 已记录 does not stand beside a failed one.
        rt.setText(window.said, {});
        rt.showMessage(saveFailureMessage(*failure), 0, "错误"_gbk);
        rt.setFocus(window.customer);
        return std::nullopt;
    }
    return after;
}

// To be called only with the text of a commitBooking that succeeded, since it says 已记录
// unconditionally.
void showBooked(Runtime& rt, const BookingWindow& window, const Text& what, const Text& after,
                std::initializer_list<ControlId> emptied) {
    rt.setText(window.said, "已记录："_gbk + what + "。"_gbk + after);
    for (ControlId box : emptied) rt.setText(box, {});
    // The next booking is most often another customer's: the name is
    // selected, so that typing replaces it and Enter keeps it.
    rt.setFocus(window.customer);
}

}  // namespace songhuo
