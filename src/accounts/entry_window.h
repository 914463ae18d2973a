// The piece the accounts' entry windows (收款…, 单价…, 回桶/押金…, 水票…)
// share: how their boxes are read and checked, how a refusal names its box,
// the box of the ways of paying with its list, and how a booking reaches the
// disk and what the window says after it. Every box is checked before
// anything is read or written. A refusal is a message titled 错误 that
// begins with the name the operator knows the box by, and the focus goes to
// that box.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "delivery/delivery_input.h"
#include "forms/form.h"
#include "money/money.h"
#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

struct EntryBox {
    ControlId control;
    std::string_view role;  // UTF-8: 客户, 金额…

    InputRejection refuse(const Text& phrase) const;
    // The box's text as GBK; a refusal where it holds a character that code
    // page 936 lacks.
    std::optional<InputRejection> take(const Runtime& rt, Text& text) const;
};

// A box and where its text goes.
struct BoxText {
    EntryBox box;
    Text& text;
};

// The boxes' texts, read in the order given, so that the first box that
// cannot be read is the one named.
std::optional<InputRejection> takeTexts(const Runtime& rt, std::initializer_list<BoxText> boxes);

// A customer text that nothing may be booked under (customerNameProblem).
std::optional<InputRejection> customerTextCheck(const EntryBox& box, const Text& customer);
// The customer a booking is for: none is refused, as is a name that
// customerTextCheck refuses.
std::optional<InputRejection> bookedCustomerCheck(const EntryBox& box, const Text& customer);
// The date of a booking as the files write it (2024年5月7日): a date of the
// calendar, however typed.
std::optional<InputRejection> bookedDate(const EntryBox& box, const Text& typed, Text& date);
// A remark, a business's name or telephone: one line, without control
// characters.
std::optional<InputRejection> lineCheck(const EntryBox& box, const Text& text);
// A booking's remark: one line (lineCheck), and nothing a spreadsheet would
// run as a formula when it opens the log.
std::optional<InputRejection> remarkCheck(const EntryBox& box, const Text& remark);
// "须是元，最多两位小数，小于 100,000,000.00，例如 50.00" for a box of yuan
// below the limit.
Text yuanPhrase(Fen limit);

// The message, titled 错误, and the focus on the box at fault.
void refuse(Runtime& rt, const InputRejection& rejection);

// The box of the way a sum is paid (方式), with the ways under it as a list
// of choices: those its text begins, none where it holds one of them
// already (the 现金 filled in at first), so that no list hides the boxes
// below; every way after Down. Enter or a click on a row takes the way and
// goes on to the box next; Enter with no row highlighted goes on as typed.
struct WayBox {
    EntryBox box;
    ControlId next;
    // The way offered after the ways of paying: one that is no payment at
    // once (期初欠款, 记账).
    const Text& (*lastWay)();

    std::vector<Text> ways() const;
    // A way as typed: one of ways(), else a refusal that lists them.
    std::optional<InputRejection> check(const Text& way) const;

    void changed(Runtime& rt) const;
    void chosen(Runtime& rt, int row) const;
    void keyDown(Runtime& rt, std::int32_t key) const;
};

// The boxes every booking window has: the customer box, where the focus
// goes back after each booking, and the read-only box below the others
// that says what was booked.
struct BookingWindow {
    ControlId customer;
    ControlId said;
};

// A booking whose boxes are checked, in the steps it takes under the
// operation's lock.
struct Booking {
    // The refusals that need the files, each naming its box.
    std::function<std::optional<InputRejection>(StagedFiles&)> check;
    // The lines staged for the commit.
    std::function<std::optional<FileError>(StagedFiles&)> stage;
    // Once the commit is made: what the window says of the customer now,
    // read in the booking's own session, under its lock.
    std::function<Text(StagedFiles&)> after;
};

// The booking through the journaled commit, with a phone's answer where a
// phone booked. What `after` read; nothing where it was refused (refuse) or
// the commit failed: then the box below is emptied, the failure said under
// 错误 and the focus put back in the customer box, the boxes keeping their
// texts for another try. Either way no file changed.
std::optional<Text> commitBooking(Runtime& rt, const BookingWindow& window, const Booking& booking);

// What was booked, in the box below ("已记录：" what "。" after); the boxes
// given are emptied and the focus goes back to the customer box.
void showBooked(Runtime& rt, const BookingWindow& window, const Text& what, const Text& after,
                std::initializer_list<ControlId> emptied);

}  // namespace songhuo
