// The delivery boxes as the operator filled them, checked before anything is
// read or written: every text that reaches a file must be stored exactly as
// typed. A text that would leave the data folder or that no file name can
// carry, a name the INI format cannot hold, or a character code page 936
// lacks is refused with a message that names the box and the fault; so is
// a text that a spreadsheet would run as a formula in the delivery log.
#pragma once

#include <optional>
#include <variant>

#include "forms/form.h"
#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

class Runtime;

struct InputRejection {
    ControlId box;  // the box to correct
    Text message;   // for the operator, e.g. 客户名称不能含有“/”或“\”。
};

template <class T>
using Checked = std::variant<T, InputRejection>;

struct DateTexts {
    Text yearMonth;
    Text day;
};

struct DeliveryTexts {
    Text customer;
    Text quantity;
    Text yearMonth;
    Text day;
};

// Only a box that holds nothing at all is empty: blanks, or characters that
// code page 936 lacks, are something.
bool isEmptyBox(const Runtime& rt, ControlId box);

// The customer box as the name of a CustomerLedger.
Checked<Text> ledgerCustomer(const Runtime& rt);
// The date boxes as the name of a DayFile.
Checked<DateTexts> dayFileDate(const Runtime& rt);
// All four delivery boxes as a delivery writes them: the ledger's and the day
// file's names, the month section and the keys, the quantity as typed.
Checked<DeliveryTexts> deliveryTexts(const Runtime& rt);

// The files a delivery would write, as they stand under the operation's
// lock: refused where the day file of the date is a customer's ledger, or
// the customer's ledger is a day file (delivery_files.h).
std::optional<InputRejection> dayFileKindCheck(StagedFiles& files, const Path& folder, const DateTexts& date);
std::optional<InputRejection> bookedFilesCheck(StagedFiles& files, const Path& folder, const DeliveryTexts& in);

// The rejection's message, titled 错误.
void showRejection(Runtime& rt, const InputRejection& rejection);

}  // namespace songhuo
