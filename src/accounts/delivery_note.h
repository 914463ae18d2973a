// The delivery note (送货单): the paper that goes with the goods and that the
// customer signs. It names the business (单价.ini's [商家]), a note number,
// the customer, the booked date and the time recorded, the quantity, its
// price and amount, and what the customer owes after the delivery.
//
// Note numbers are plain sequence numbers of six digits and more (000001,
// 000002, ...), never begun again, so that a number is unique for the life
// of the data folder whatever the dates typed, and a gap in a pile of
// signed notes shows at once. They are kept in the accounts folder:
//   账款/送货单.ini      GBK INI:  [送货单]  最后单号=<the last number given>
//   账款/送货单号.csv    UTF-8 CSV with a byte-order mark, like the other
//                        logs:  单号,日期,录入时间,客户,数量  one line for
//                        each delivery that was given a number, then the
//                        figures the note showed: 单价,金额,欠款 (as the
//                        files keep amounts; empty for 未定价),未定价笔数
// A reprint (补打) is the same document: its figures are those of its line,
// not what the accounts say since; a line written before the figures were
// kept (five fields) gives today's.
// Whether a customer's notes show the unit price, the amount and what is
// owed (most customers billed at the month's end get notes without them:
// the note is signed at the door, the money is on the statement) is kept,
// by hand too, in the counter file's own section:
//   [显示单价和金额]  <客户>=否   (是, or no line: the figures are shown)
// A delivery is named by its log line (date, time recorded, customer,
// quantity): printing it again finds its line and shows the same number.
// A new number is written, with its line, through the journaled commit
// before the note is shown, so that a crash can never hand it out twice:
// either both reached the disk, or neither did and the number was never
// shown. The next number is one past the greatest of the counter and of the
// numbers in the record, so a record or counter edited by hand cannot bring
// a number back either.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "accounts/account_book.h"
#include "delivery/delivery_log.h"
#include "money/money.h"
#include "platform/page_layout.h"
#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

class KeptAccounts;
class Runtime;

Path deliveryNoteCounterPath(const Path& folder);  // 账款/送货单.ini
Path deliveryNoteRecordPath(const Path& folder);   // 账款/送货单号.csv

// GBK texts, as the program keeps them.
struct DeliveryNote {
    Text businessName;   // empty where 单价.ini has none: the note leaves it blank
    Text businessPhone;
    Text number;         // 000001
    LoggedDelivery delivery;
    std::optional<Fen> unitPrice;  // nothing: no price holds on the booked date (未定价)
    std::optional<Fen> amount;
    // What the customer owes at the end of the booked date, this delivery
    // included; nothing (未定价) where the customer has neither a price nor
    // a payment, or the date is no calendar date. And how many deliveries
    // up to then have no price and are left out of it. Below zero, the
    // customer is in credit: the note says 本次送货后预存余额.
    std::optional<Fen> owed;
    int unpriced = 0;
    bool reprint = false;  // the delivery had its number already
    // Where the customer has containers: what this delivery sent and took
    // back and what the customer then holds, "本次送出 3 桶，收回 3 桶，在外
    // 3 桶，押金 90.00". Empty where there are none.
    Text containers;
    // Where the customer has tickets: how many this delivery used (its own
    // lines of the tickets' log) and how many are left at the end of its
    // booked date. The line the note shows is deliveryNoteTicketsLine's.
    struct Tickets {
        std::int64_t used = 0;
        std::int64_t left = 0;
    };
    std::optional<Tickets> tickets;
    // 显示单价和金额: without, the note shows the quantity and the
    // signatures, no unit price, amount or balance.
    bool showPrices = true;
};

// The note's line of the tickets, empty where the customer has none:
// "本次用水票 5 张，水票余 17 张"; where the note shows prices and the
// delivery has one, also what the tickets paid of its amount (the price of
// each unit they covered), which the amount above them still counts:
// "本次用水票 5 张，抵 17.50 元，水票余 17 张".
Text deliveryNoteTicketsLine(const DeliveryNote& note);

// The customer's choice of 显示单价和金额, as the counter file holds it.
bool notesShowPrices(StagedFiles& files, const Path& folder, const Text& customer);
// Keeps the choice, committed; the message for the operator where it could
// not be written.
std::optional<Text> keepNotesShowPrices(StagedFiles& files, const Path& folder, const Text& customer, bool show);

// The note of the delivery: its number found in the record, or a new one
// committed with its record line, and the figures read from the accounts.
// Where the number files cannot be read or the commit fails: the message
// for the operator, and no number was taken.
std::variant<DeliveryNote, Text> makeDeliveryNote(StagedFiles& files, const Path& folder,
                                                  const LoggedDelivery& delivery);
// The same from the accounts kept between operations (kept_accounts.h),
// checked against the files in the note's own session.
std::variant<DeliveryNote, Text> makeDeliveryNote(StagedFiles& files, const Path& folder, KeptAccounts& kept,
                                                  const LoggedDelivery& delivery);

// The note laid out on a paper, in millimetres:
//   241×140 mm: the whole sheet;
//   A5 landscape: the whole sheet;
//   A4 portrait: the top half, the size of an A5 note, with a dashed line to
//     cut along under it; the lower half stays blank for the next note.
PageLayout deliveryNoteLayout(const DeliveryNote& note, Paper paper);
// Every paper, the 241×140 form first, with the preview's title and file
// name; the choice of 显示单价和金额 is the caller's to add.
PrintedPage deliveryNotePage(const DeliveryNote& note);

// An estimate of a text's width in millimetres at a font size: a character
// of the full width (a Chinese character) is as wide as the font is high,
// any other half that. The layout shrinks a text that would outgrow its box.
double estimatedTextWidth(std::string_view utf8, double points);
// A text in its box, set smaller (down to 6 points) where it would outgrow
// the box's width; and a line, as PageItem describes them.
PageItem fittedText(double x, double y, double width, double height, std::string text, double points,
                    Align align = Align::Left, bool bold = false);
PageItem lineItem(double x, double y, double width, double height, double lineWidth = 0.3);

// What the note's preview holds, the same in every host: the page, and the
// paper chosen, kept from one note to the next (the first paper the first
// time). The host fills its list of papers from page().papers, shows
// chosenIndex() and draws chosen().
class DeliveryNoteWindowState {
public:
    void show(PrintedPage page);
    // The operator's choice in the list; one out of its range changes nothing.
    void choosePaper(int index);
    // The operator ticked or cleared the page's box: what that does runs,
    // and may show the page anew meanwhile (show()).
    void tick(bool ticked) const;
    int chosenIndex() const { return static_cast<int>(chosen_); }
    // The paper chosen; an empty layout where the page has none.
    const PageLayout& chosen() const;
    const PrintedPage& page() const { return page_; }
    // The name the PDF's save dialog offers, "送货单-000001.pdf".
    const std::string& offeredName() const { return page_.fileName; }
    // 复制为图片 and 保存为图片…, enabled once a page is shown: the note as
    // a picture for the customer's phone (the host's copyPicture and
    // savePicture). It is the note on the paper chosen, but for A4, whose
    // lower half is left blank for the next note: the A5 note it holds.
    bool pictureAllowed() const { return !page_.papers.empty(); }
    const PageLayout& picturePage() const;
    // The name the picture's save dialog offers, "送货单-000001.png".
    std::string offeredPictureName() const;
    void copyPicture(Runtime& rt) const;
    // The system's save dialog, then the PNG file.
    void savePicture(Runtime& rt) const;

private:
    PrintedPage page_;
    std::size_t chosen_ = 0;
};

// The note of the delivery in the host's preview; a "错误" message where it
// cannot be made. From 送货单… and from the statement window's 送货单….
void openDeliveryNote(Runtime& rt, const LoggedDelivery& delivery);

}  // namespace songhuo
