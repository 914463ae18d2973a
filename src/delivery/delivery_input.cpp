#include "delivery/delivery_input.h"

#include <optional>

#include "delivery/delivery_files.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "platform/ini.h"
#include "platform/names.h"

namespace songhuo {
namespace {

// A box and the name the operator knows it by.
struct Box {
    ControlId control;
    std::string_view role;  // UTF-8
};

constexpr Box kCustomer{main_window::编辑框1, "客户名称"};
constexpr Box kQuantity{main_window::编辑框13, "送货数量"};
constexpr Box kYearMonth{main_window::编辑框15, "年月"};
constexpr Box kDay{main_window::编辑框16, "日"};
// The two date boxes together form the day file's name.
constexpr Box kDate{main_window::编辑框15, "年月和日"};

using Check = std::optional<InputRejection>;

InputRejection rejection(const Box& box, const Text& phrase) {
    return {box.control, inputProblem(operator""_gbk(box.role.data(), box.role.size()), phrase)};
}

Check takeText(const Runtime& rt, const Box& box, Text& text) {
    std::optional<Text> typed = rt.getText(box.control);
    if (!typed) return rejection(box, unencodablePhrase());
    text = std::move(*typed);
    return std::nullopt;
}

Check ledgerNameCheck(const Text& customer, CustomerUse use) {
    if (auto problem = customerNameProblem(customer, use)) return rejection(kCustomer, *problem);
    return std::nullopt;
}

// Either box empty, the other's text alone would name the day file: a day
// box holding a customer's name would book the day into that ledger. Asked
// after the names' own faults, which say more.
Check emptyDateCheck(const Text& yearMonth, const Text& day) {
    if (yearMonth.empty()) return rejection(kYearMonth, "不能为空"_gbk);
    if (day.empty()) return rejection(kDay, "不能为空"_gbk);
    return std::nullopt;
}

Check dayFileNameCheck(const Text& yearMonth, const Text& day) {
    const Text baseName = dayFileBaseName(yearMonth, day);
    auto problem = fileNameProblem(baseName, ".ini");
    if (!problem) problem = memberRegistryProblem(baseName);
    if (!problem) return std::nullopt;
    // A character that no file name may hold lies in one of the boxes; a name
    // that is "." or ".." or too long may come of the two together. A dot in
    // front is the first box's that holds something (the year-month's also
    // begins the delivery log's name).
    if (*problem == leadingDotPhrase()) return rejection(yearMonth.empty() ? kDay : kYearMonth, *problem);
    if (fileNameProblem(yearMonth, "") == problem) return rejection(kYearMonth, *problem);
    if (fileNameProblem(day, "") == problem) return rejection(kDay, *problem);
    return rejection(kDate, *problem);
}

Check iniCheck(const Box& box, const Text& section, const Text& key, const Text& value) {
    if (auto problem = iniWriteProblem(section, key, value)) return rejection(box, describeIniProblem(*problem));
    return std::nullopt;
}

// Each name is tested where it is written, in an order that pins every fault
// on the box that holds it: the year-month text as a key and inside a
// section name, then the day entry's key (its year-month part passed), then
// the quantity as the value of the customer's key in the day file (the
// customer's own rule has passed the key).
Check iniNamesCheck(const DeliveryTexts& in) {
    const Text section = monthSection(in.yearMonth);
    if (auto r = iniCheck(kYearMonth, section, in.yearMonth, {})) return r;
    if (auto r = iniCheck(kDay, section, dayEntryKey(in.yearMonth, in.day), {})) return r;
    return iniCheck(kQuantity, customerEntrySection(), in.customer, in.quantity);
}

// The delivery log's cells as a spreadsheet reads them: the booked date
// (the year-month text and the day text) and the quantity must each be text
// or a number, never a formula, as the customer's own rule asks of it. The
// quantity box admits only numbers; the check stands for whatever reaches
// it otherwise.
Check spreadsheetCheck(const DeliveryTexts& in) {
    if (auto problem = spreadsheetFormulaProblem(dayFileBaseName(in.yearMonth, in.day))) {
        return rejection(in.yearMonth.empty() ? kDay : kYearMonth, *problem);
    }
    if (auto problem = spreadsheetFormulaProblem(in.quantity)) return rejection(kQuantity, *problem);
    return std::nullopt;
}

}  // namespace

bool isEmptyBox(const Runtime& rt, ControlId box) {
    const std::optional<Text> text = rt.getText(box);
    return text && text->empty();
}

Checked<Text> ledgerCustomer(const Runtime& rt) {
    Text customer;
    if (auto r = takeText(rt, kCustomer, customer)) return *r;
    if (auto r = ledgerNameCheck(customer, CustomerUse::LookUp)) return *r;
    return customer;
}

Checked<DateTexts> dayFileDate(const Runtime& rt) {
    DateTexts date;
    if (auto r = takeText(rt, kYearMonth, date.yearMonth)) return *r;
    if (auto r = takeText(rt, kDay, date.day)) return *r;
    if (auto r = dayFileNameCheck(date.yearMonth, date.day)) return *r;
    if (auto r = emptyDateCheck(date.yearMonth, date.day)) return *r;
    return date;
}

Checked<DeliveryTexts> deliveryTexts(const Runtime& rt) {
    DeliveryTexts in;
    for (const auto& [box, text] : {std::pair{kCustomer, &in.customer}, std::pair{kQuantity, &in.quantity},
                                    std::pair{kYearMonth, &in.yearMonth}, std::pair{kDay, &in.day}}) {
        if (auto r = takeText(rt, box, *text)) return *r;
    }
    if (auto r = ledgerNameCheck(in.customer, CustomerUse::Booking)) return *r;
    if (auto r = dayFileNameCheck(in.yearMonth, in.day)) return *r;
    if (auto r = iniNamesCheck(in)) return *r;
    if (auto r = spreadsheetCheck(in)) return *r;
    if (auto r = emptyDateCheck(in.yearMonth, in.day)) return *r;
    return in;
}

std::optional<InputRejection> dayFileKindCheck(StagedFiles& files, const Path& folder, const DateTexts& date) {
    if (auto problem = dateNamesLedgerProblem(files, dayFilePath(folder, date.yearMonth, date.day))) {
        return rejection(kDate, *problem);
    }
    return std::nullopt;
}

std::optional<InputRejection> bookedFilesCheck(StagedFiles& files, const Path& folder, const DeliveryTexts& in) {
    // The input's rule has refused a name without a ledger path already;
    // this is no second rule, only the path's one check.
    const std::optional<Path> ledger = customerLedgerPath(folder, in.customer);
    if (!ledger) return rejection(kCustomer, customerNameProblem(in.customer).value_or(Text{}));
    if (auto problem = customerNamesDayFileProblem(files, *ledger)) return rejection(kCustomer, *problem);
    return dayFileKindCheck(files, folder, {in.yearMonth, in.day});
}

void showRejection(Runtime& rt, const InputRejection& rejection) {
    rt.showMessage(rejection.message, 0, "错误"_gbk);
}

}  // namespace songhuo
