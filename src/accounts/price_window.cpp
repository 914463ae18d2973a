// The 单价… window: a customer's price from a date, the default price (an
// empty customer box), and the business's name and telephone, each saved
// into 账款/单价.ini through the journaled commit. Below the boxes, the
// prices the file holds for the customer and the default ones.
#include <optional>
#include <variant>

#include "accounts/entry_forms.h"
#include "accounts/entry_window.h"
#include "accounts/entry_windows.h"
#include "accounts/operations.h"
#include "delivery/customer_box.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "money/price_book.h"
#include "platform/ini.h"
#include "platform/names.h"

namespace songhuo {
namespace {

namespace r = price_window;

// Each pairs a control with the name a refusal gives it. 编辑框4 and 编辑框7 have no entry because the
// window only writes to them: the price list and the outcome of a save.
constexpr EntryBox kCustomer{r::编辑框1, "客户"};
constexpr EntryBox kFrom{r::编辑框2, "起始日期"};
constexpr EntryBox kPrice{r::编辑框3, "单价"};
constexpr EntryBox kName{r::编辑框5, "商家名称"};
constexpr EntryBox kPhone{r::编辑框6, "电话"};

void listPrices(Text& text, const PriceList& prices) {
    if (prices.empty()) text += "  （无）\r\n"_gbk;
    for (const auto& [from, price] : prices) text += "  "_gbk + dateText(from) + "起 "_gbk + yuanGroupedText(price) + "\r\n";
}

// The customer's prices, then the default ones, as the file stands.
void showPrices(Runtime& rt) {
    // No text and empty text both mean no customer is named, and then the default prices alone are
    // listed.
    const std::optional<Text> customer = rt.getText(r::编辑框1);
    PriceBook book;
    {
        // The book is declared outside this block so that it outlives the session, which ends
        // before the window's text is built.
        StagedFiles files = rt.stageFiles();
        book = readPriceBook(files, rt.runDirectory());
    }
    Text text;
    if (customer && !customer->empty()) {
        text += *customer + "的单价：\r\n"_gbk;
        // The name has to match a key exactly. This runs at every change of the box, so a name
        // half typed shows （无） until it is complete, as does a customer without prices of their
        // own.
        const auto own = book.customers.find(*customer);
        listPrices(text, own == book.customers.end() ? PriceList{} : own->second);
    }
    text += "默认单价（没有自己单价的客户）：\r\n"_gbk;
    listPrices(text, book.defaults);
    rt.setText(r::编辑框4, text);
}

// What passed the checks: an empty customer stands for the default price, and the price is in fen,
// from 0 up to but not including kMostPrice.
struct PriceEntry {
    Text customer;
    Date from;
    Fen price = 0;
};

Checked<PriceEntry> priceEntry(const Runtime& rt) {
    Text customer, from, price;
    if (auto rejected = takeTexts(rt, {{kCustomer, customer}, {kFrom, from}, {kPrice, price}})) return *rejected;
    // The customer is a key of the date's section, as of a day file's [明细].
    if (!customer.empty()) {
        if (auto rejected = customerTextCheck(kCustomer, customer)) return *rejected;
    }
    const std::optional<Date> date = parseDate(from);
    if (!date) return kFrom.refuse("不是日历上的日期，请写成 2024年5月1日 这样"_gbk);
    const std::optional<Fen> fen = parseYuan(price);
    if (!fen || *fen < 0 || *fen >= kMostPrice) return kPrice.refuse("不能为负数，"_gbk + yuanPhrase(kMostPrice));
    return PriceEntry{customer, *date, *fen};
}

// The result line is emptied before the message appears, so that an earlier 已保存 does not stand
// beside a failure. The entry boxes keep their texts for another try.
void showSaveFailure(Runtime& rt, const FileError& error) {
    rt.setText(r::编辑框7, {});
    rt.showMessage(saveFailureMessage(error), 0, "错误"_gbk);
}

}  // namespace

void openPriceWindow(Runtime& rt) { rt.host().loadWindow(PriceWindow, true); }

// The start date offered is the first day of the main window's date boxes'
// month, the month deliveries are being booked in; today where those boxes
// name no month.
void onPriceWindowCreated(Runtime& rt) {
    const std::optional<Text> yearMonth = rt.getText(main_window::编辑框15);
    const std::optional<YearMonth> month = yearMonth ? parseYearMonth(*yearMonth) : std::nullopt;
    // With May 2024 in the main window this offers 2024年5月1日, whatever today is. A box without
    // text and one that does not parse both lead to today.
    rt.setText(r::编辑框2, dateText(month ? firstDay(*month) : dateOf(rt.now())));
    PriceBook book;
    {
        StagedFiles files = rt.stageFiles();
        book = readPriceBook(files, rt.runDirectory());
    }
    rt.setText(r::编辑框5, book.businessName);
    rt.setText(r::编辑框6, book.businessPhone);
    // Opens a session of its own to read the prices, after the one above has ended.
    showPrices(rt);
    rt.setFocus(r::编辑框1);
}

void priceCustomerChanged(Runtime& rt) {
    offerCustomers(rt, r::编辑框1);
    showPrices(rt);
}

void savePrice(Runtime& rt) {
    const Checked<PriceEntry> checked = priceEntry(rt);
    if (const auto* rejected = std::get_if<InputRejection>(&checked)) return refuse(rt, *rejected);
    const PriceEntry& e = std::get<PriceEntry>(checked);
    std::optional<FileError> failure;
    {
        StagedFiles files = rt.stageFiles();
        stagePrice(files, rt.runDirectory(), e.customer, e.from, e.price);
        failure = files.commit();
    }
    if (failure) return showSaveFailure(rt, *failure);
    const Text who = e.customer.empty() ? "默认单价"_gbk : e.customer + "的单价"_gbk;
    rt.setText(r::编辑框7, "已保存："_gbk + who + "自"_gbk + dateText(e.from) + "起为 "_gbk + yuanGroupedText(e.price) + "。"_gbk);
    showPrices(rt);
    rt.setFocus(r::编辑框1);
}

// Name and telephone are staged together and committed once, so a change to one is saved with the
// other as its box stands.
void saveBusiness(Runtime& rt) {
    Text name, phone;
    // Each box is read and checked before the next is looked at, so a fault in the name is
    // reported before the telephone is read.
    for (const auto& [box, text] : {std::pair{kName, &name}, std::pair{kPhone, &phone}}) {
        if (auto rejected = box.take(rt, *text)) return refuse(rt, *rejected);
        if (auto rejected = lineCheck(box, *text)) return refuse(rt, *rejected);
    }
    // A value can be a proper line of text and still be one the ini file cannot hold. Both values
    // are tested before the session opens, so a bad telephone does not leave a new name saved
    // alone.
    if (auto problem = iniWriteProblem(businessSection(), businessNameKey(), name)) {
        return refuse(rt, kName.refuse(describeIniProblem(*problem)));
    }
    if (auto problem = iniWriteProblem(businessSection(), businessPhoneKey(), phone)) {
        return refuse(rt, kPhone.refuse(describeIniProblem(*problem)));
    }
    std::optional<FileError> failure;
    {
        StagedFiles files = rt.stageFiles();
        stageBusiness(files, rt.runDirectory(), name, phone);
        failure = files.commit();
    }
    if (failure) return showSaveFailure(rt, *failure);
    rt.setText(r::编辑框7, "已保存商家信息。"_gbk);
    rt.setFocus(r::编辑框5);
}

}  // namespace songhuo
