#include "accounts/delivery_note.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "containers/bookings.h"
#include "delivery/delivery_files.h"
#include "forms/runtime.h"
#include "platform/csv.h"
#include "platform/csv_log.h"
#include "platform/numbers.h"

namespace songhuo {
namespace {

// A new record's header. Lines before the figures were kept have the first
// five fields only, under a header of five, and are read as they are.
const CsvRecord kRecordHeader{"单号", "日期", "录入时间", "客户", "数量", "单价", "金额", "欠款", "未定价笔数"};
constexpr std::size_t kDeliveryFields = 5, kFiguresFields = 9;

const Text& counterSection() {
    static const Text s = "送货单"_gbk;
    return s;
}
const Text& counterKey() {
    static const Text k = "最后单号"_gbk;
    return k;
}
const Text& showPricesSection() {
    static const Text s = "显示单价和金额"_gbk;
    return s;
}

// A note number as the files hold it: digits only, nothing else; 0 where it
// is none (a line typed by hand).
std::int64_t numberValue(std::string_view text) {
    if (text.empty() || text.size() > 15) return 0;
    std::int64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

Text numberText(std::int64_t n) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%06lld", static_cast<long long>(n));
    return digits;
}

CsvRecord recordOf(const LoggedDelivery& d) {
    return {decodeGbk(d.date), decodeGbk(d.time), decodeGbk(d.customer), decodeGbk(d.quantity)};
}

// The figures of the note from the accounts: price, amount, owed.
void addFigures(DeliveryNote& note, AccountBook& book) {
    note.businessName = book.prices().businessName;
    note.businessPhone = book.prices().businessPhone;
    const std::optional<Date> date = parseDate(note.delivery.date);
    if (!date) return;
    note.unitPrice = book.prices().priceOn(note.delivery.customer, *date);
    if (note.unitPrice) note.amount = *note.unitPrice * std::int64_t{toInteger(note.delivery.quantity)};
    // The end of the booked date: payments carry a date and no time, so no
    // point within the day can be told apart.
    // A customer without a price or a payment owes nothing that can be
    // told in money: the note says 未定价, never 0.00.
    if (!book.hasAccounts(note.delivery.customer)) return;
    const Owed owed = book.owedAt(note.delivery.customer, *date);
    note.owed = owed.owed;
    note.unpriced = owed.unpriced;
}

// The delivery's own lines of the containers' and the tickets' logs (its
// date, time recorded and customer), and what the customer holds at the end
// of its booked date.
void addMovements(StagedFiles& files, const Path& folder, DeliveryNote& note, const KeptMovements& moves) {
    const LoggedDelivery& d = note.delivery;
    const std::optional<Date> date = parseDate(d.date);
    if (!date) return;
    const Text yearMonth = yearMonthText(monthOf(*date));
    auto count = [](std::int64_t n) { return Text(std::to_string(n)); };
    if (moves.hasContainerLines(d.customer)) {
        const Text& name = moves.settings().name;
        for (const ContainerMove& m : containerMovesIn(wholeFileText(files, containerLogPath(folder, yearMonth)))) {
            if (m.item != ContainerItem::Delivery || m.date != d.date || m.time != d.time || m.customer != d.customer) {
                continue;
            }
            note.containers = "本次送出 "_gbk + count(m.out) + " "_gbk + name + "，收回 "_gbk + count(m.back) + " "_gbk +
                              name + "，"_gbk;
        }
        note.containers += containerFiguresText(moves.containersAt(d.customer, *date), name);
    }
    if (moves.hasTicketLines(d.customer)) {
        std::int64_t used = 0;
        for (const TicketMove& m : ticketMovesIn(wholeFileText(files, ticketLogPath(folder, yearMonth)))) {
            if (m.item == TicketItem::Use && m.date == d.date && m.time == d.time && m.customer == d.customer) {
                used += m.count;
            }
        }
        note.tickets = DeliveryNote::Tickets{used, moves.ticketsAt(d.customer, *date).left};
    }
}

// The figures the note showed when it was first printed, kept at the end
// of its line: a reprint is the same document, whatever was paid or priced
// since. Amounts as the files keep them, empty for 未定价.
void appendFigures(CsvRecord& line, const DeliveryNote& n) {
    auto amount = [](const std::optional<Fen>& fen) { return fen ? decodeGbk(yuanText(*fen)) : std::string(); };
    line.push_back(amount(n.unitPrice));
    line.push_back(amount(n.amount));
    line.push_back(amount(n.owed));
    line.push_back(std::to_string(n.unpriced));
}

// An amount as appendFigures writes it (yuanText: an optional minus sign,
// digits, a point and two decimals), of any size a balance can reach.
std::optional<Fen> writtenAmount(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    if (point == 0 || point == std::string_view::npos || point > 16 || text.size() != point + 3) return std::nullopt;
    Fen fen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == point) continue;
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        fen = fen * 10 + (text[i] - '0');
    }
    return negative ? -fen : fen;
}

// The figures of a record line into the note; false, the note untouched,
// where the line has none (written before they were kept) or they are not
// what the program writes (a hand edit): the note keeps today's figures.
bool readFigures(const CsvRecord& r, DeliveryNote& note) {
    if (r.size() < kFiguresFields) return false;
    std::optional<Fen> figures[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& field = r[kDeliveryFields + i];
        if (field.empty()) continue;
        figures[i] = writtenAmount(field);
        if (!figures[i]) return false;
    }
    const std::int64_t unpriced = numberValue(r[kDeliveryFields + 3]);
    if (unpriced == 0 && r[kDeliveryFields + 3] != "0") return false;
    if (unpriced > 1'000'000'000) return false;
    note.unitPrice = figures[0];
    note.amount = figures[1];
    note.owed = figures[2];
    note.unpriced = static_cast<int>(unpriced);
    return true;
}

}  // namespace

Path deliveryNoteCounterPath(const Path& folder) { return accountsFolder(folder) / dataFilePath({}, "送货单"_gbk, ".ini"); }
Path deliveryNoteRecordPath(const Path& folder) { return accountsFolder(folder) / dataFilePath({}, "送货单号"_gbk, ".csv"); }

namespace {

// The note with its number; kept: the accounts kept between operations,
// or none, to read them afresh.
std::variant<DeliveryNote, Text> makeNote(StagedFiles& files, const Path& folder, KeptAccounts* kept,
                                          const LoggedDelivery& delivery) {
    const Path counter = deliveryNoteCounterPath(folder);
    const Path record = deliveryNoteRecordPath(folder);
    // A file that is there and cannot be read could hold numbers given out.
    for (const Path& p : {counter, record}) {
        if (std::optional<FileError> problem = files.readProblem(p)) return readFailureMessage(*problem);
    }

    DeliveryNote note;
    note.delivery = delivery;
    const CsvRecord wanted = recordOf(delivery);
    std::int64_t greatest = numberValue(files.readIniItem(counter, counterSection(), counterKey()));
    CsvRecord first;  // the line of the delivery's number, where it has one
    for (CsvRecord& r : parseCsv(wholeFileText(files, record))) {
        // A line of five fields, or of five and the figures.
        if (r.size() != kDeliveryFields && r.size() != kFiguresFields) continue;
        const std::int64_t n = numberValue(r[0]);
        greatest = std::max(greatest, n);
        if (n != 0 && note.number.empty() &&
            std::equal(wanted.begin(), wanted.end(), r.begin() + 1, r.begin() + kDeliveryFields)) {
            note.number = r[0];
            note.reprint = true;
            first = std::move(r);
        }
    }
    {
        // Read before the number files are staged: the accounts' files as
        // they stand on disk.
        const std::unique_ptr<AccountBook> book =
            kept ? std::make_unique<AccountBook>(files, folder, *kept)
                 : std::make_unique<AccountBook>(files, folder, delivery.customer);
        addFigures(note, *book);
        addMovements(files, folder, note, book->movements());
    }
    note.showPrices = notesShowPrices(files, folder, delivery.customer);
    if (note.reprint) {
        readFigures(first, note);
        return note;
    }

    note.number = numberText(greatest + 1);
    files.writeIniItem(counter, counterSection(), counterKey(), note.number);
    CsvRecord line = wanted;
    line.insert(line.begin(), note.number);
    appendFigures(line, note);
    // Read back by the program, as the delivery log is: the fields as they are.
    // (Its readProblem was asked above: this stages the line.)
    (void)stageCsvLogLine(files, record, kRecordHeader, line);
    if (std::optional<FileError> error = files.commit()) return saveFailureMessage(*error);
    return note;
}

}  // namespace

std::variant<DeliveryNote, Text> makeDeliveryNote(StagedFiles& files, const Path& folder,
                                                  const LoggedDelivery& delivery) {
    return makeNote(files, folder, nullptr, delivery);
}

std::variant<DeliveryNote, Text> makeDeliveryNote(StagedFiles& files, const Path& folder, KeptAccounts& kept,
                                                  const LoggedDelivery& delivery) {
    return makeNote(files, folder, &kept, delivery);
}

Text deliveryNoteTicketsLine(const DeliveryNote& note) {
    if (!note.tickets) return {};
    const auto [used, left] = *note.tickets;
    Text line = "本次用水票 "_gbk + Text(std::to_string(used)) + " 张，"_gbk;
    // The price is the note's own, a reprint's that of its first print: the
    // money the tickets covered is part of the amount the table shows, and
    // said so, lest the customer read that amount as charged.
    if (note.showPrices && note.unitPrice && used > 0) {
        line += "抵 "_gbk + yuanGroupedText(*note.unitPrice * used) + " 元，"_gbk;
    }
    return line + ticketsLeftText(left);
}

bool notesShowPrices(StagedFiles& files, const Path& folder, const Text& customer) {
    return files.readIniItem(deliveryNoteCounterPath(folder), showPricesSection(), customer) != "否"_gbk;
}

std::optional<Text> keepNotesShowPrices(StagedFiles& files, const Path& folder, const Text& customer, bool show) {
    const Path counter = deliveryNoteCounterPath(folder);
    if (std::optional<FileError> problem = files.readProblem(counter)) return readFailureMessage(*problem);
    files.writeIniItem(counter, showPricesSection(), customer, show ? "是"_gbk : "否"_gbk);
    if (std::optional<FileError> error = files.commit()) return saveFailureMessage(*error);
    return std::nullopt;
}

namespace {

// The note's place on the sheet, and its own size.
struct Area {
    double left, top, width, height;
};

class Items {
public:
    explicit Items(Area a) : a_(a) {}

    // A text in a box of the note, shrunk to fit it where it would not.
    void text(double x, double y, double w, double h, std::string s, double points, Align align = Align::Left,
              bool bold = false) {
        items_.push_back(fittedText(a_.left + x, a_.top + y, w, h, std::move(s), points, align, bold));
    }
    void line(double x, double y, double w, double h, double lineWidth = 0.3) {
        items_.push_back(lineItem(a_.left + x, a_.top + y, w, h, lineWidth));
    }
    std::vector<PageItem> take() { return std::move(items_); }

private:
    Area a_;
    std::vector<PageItem> items_;
};

std::string yuan(std::optional<Fen> fen) { return fen ? decodeGbk(yuanGroupedText(*fen)) : "未定价"; }

// The note within its area. Margins of 12 mm left and right, 8 mm at the
// top and 10 mm at the bottom: dot-matrix printers cannot print the edge of
// a continuous form, and the page printers of A4 and A5 sheets have their
// own few millimetres.
std::vector<PageItem> noteItems(const DeliveryNote& note, Area area) {
    Items it(area);
    const double m = 12, w = area.width - 2 * m, half = w / 2, h = area.height;
    const DeliveryNote& n = note;

    it.text(m, 8, w, 9, decodeGbk(n.businessName), 18, Align::Center, true);
    it.text(m, 17, w, 8, "送 货 单", 15, Align::Center, true);
    if (n.reprint) it.text(m + w - 30, 17, 30, 8, "（补打）", 9, Align::Right);

    it.text(m, 27, half, 6, "电话：" + decodeGbk(n.businessPhone), 10.5);
    it.text(m + half, 27, half, 6, "单号：" + decodeGbk(n.number), 11, Align::Right, true);
    it.text(m, 34, half + 20, 6, "客户：" + decodeGbk(n.delivery.customer), 12, Align::Left, true);
    it.text(m + half + 20, 34, half - 20, 6, "录入时间：" + decodeGbk(n.delivery.time), 9, Align::Right);

    // The table: a head row and the delivery's row, framed; without prices
    // the date and the quantity alone.
    const double top = 43, head = 8, row = 11, bottom = top + head + row;
    std::vector<double> columns{0, w * 0.34, w * 0.52, w * 0.76, w};
    std::vector<std::string> heads{"送货日期", "数量", "单价（元）", "金额（元）"};
    std::vector<std::string> cells{decodeGbk(n.delivery.date), decodeGbk(n.delivery.quantity), yuan(n.unitPrice),
                                   yuan(n.amount)};
    if (!n.showPrices) {
        columns = {0, w * 0.5, w};
        heads.resize(2);
        cells.resize(2);
    }
    for (const double y : {top, top + head, bottom}) it.line(m, y, w, 0, y == top + head ? 0.2 : 0.4);
    for (const double x : columns) it.line(m + x, top, 0, bottom - top, x == 0 || x == w ? 0.4 : 0.2);
    for (std::size_t c = 0; c < heads.size(); ++c) {
        const double x = m + columns[c] + 2, cw = columns[c + 1] - columns[c] - 4;
        it.text(x, top, cw, head, heads[c], 10.5, Align::Center, true);
        it.text(x, top + head, cw, row, cells[c], 12, c == 0 ? Align::Center : Align::Right);
    }

    // What the customer owes after it, where the note shows money; or what
    // it still holds of a balance paid ahead, never shown as a debt with a
    // minus sign.
    const double owedTop = bottom + 4;
    const bool inCredit = n.owed && *n.owed < 0;
    std::string owed = inCredit ? "本次送货后预存余额：" : "本次送货后欠款合计：";
    owed += n.owed ? decodeGbk(yuanGroupedText(inCredit ? -*n.owed : *n.owed)) + " 元" : "未定价";
    if (n.showPrices) it.text(m, owedTop, w, 7, owed, 12, Align::Left, true);
    if (n.showPrices && n.owed && n.unpriced > 0) {
        it.text(m, owedTop + 7, w, 5, "（截至当日另有 " + std::to_string(n.unpriced) + " 笔送货未定价，未计入上面的" +
                                           (inCredit ? "余额）" : "欠款）"), 9);
    }

    // The containers and the tickets, below what is owed.
    double held = owedTop + 13;
    for (const Text& line : {n.containers, deliveryNoteTicketsLine(n)}) {
        if (line.empty()) continue;
        it.text(m, held, w, 6, decodeGbk(line), 10.5);
        held += 6;
    }

    // The signatures, on lines of their own near the foot.
    const double sign = h - 10 - 10;
    it.text(m, sign, 20, 8, "送货人：", 12);
    it.line(m + 20, sign + 7, half - 30, 0);
    it.text(m + half, sign, 30, 8, "收货人签字：", 12);
    it.line(m + half + 30, sign + 7, half - 30, 0);
    return it.take();
}

}  // namespace

PageItem fittedText(double x, double y, double width, double height, std::string text, double points, Align align,
                    bool bold) {
    while (points > 6 && estimatedTextWidth(text, points) > width) points -= 0.5;
    return {.kind = PageItem::Kind::Text, .x = x, .y = y, .width = width, .height = height, .text = std::move(text),
            .points = points, .bold = bold, .align = align};
}

PageItem lineItem(double x, double y, double width, double height, double lineWidth) {
    PageItem line;
    line.kind = PageItem::Kind::Line;
    line.x = x;
    line.y = y;
    line.width = width;
    line.height = height;
    line.lineWidth = lineWidth;
    return line;
}

double estimatedTextWidth(std::string_view utf8, double points) {
    const double em = points * 25.4 / 72;
    double width = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) == 0x80) continue;  // inside a character
        width += c >= 0xE1 ? em : em / 2;  // U+1000 and above: full width
    }
    return width;
}

PageLayout deliveryNoteLayout(const DeliveryNote& note, Paper paper) {
    PageLayout page;
    page.paper = paper;
    switch (paper) {
        case Paper::Form241x140:
            page.paperName = "241×140毫米（针式打印纸二等分）";
            page.width = 241;
            page.height = 140;
            page.items = noteItems(note, {0, 0, 241, 140});
            break;
        case Paper::A5Landscape:
            page.paperName = "A5（横向）";
            page.width = 210;
            page.height = 148;
            page.items = noteItems(note, {0, 0, 210, 148});
            break;
        case Paper::A4Portrait:
            page.paperName = "A4（纵向，上半张）";
            page.width = 210;
            page.height = 297;
            page.items = noteItems(note, {0, 0, 210, 148.5});
            // Where to cut: the lower half is left for another note.
            for (double x = 5; x + 3 <= 205; x += 6) {
                page.items.push_back(lineItem(x, 148.5, 3, 0, 0.2));
            }
            break;
        case Paper::A4Landscape:  // not offered for a note: the whole sheet, as A5's
            page.paperName = "A4（横向）";
            page.width = 297;
            page.height = 210;
            page.items = noteItems(note, {0, 0, 297, 210});
            break;
    }
    return page;
}

PrintedPage deliveryNotePage(const DeliveryNote& note) {
    PrintedPage page;
    page.title = "送货单 " + decodeGbk(note.number);
    page.fileName = "送货单-" + decodeGbk(note.number) + ".pdf";
    for (const Paper p : {Paper::Form241x140, Paper::A5Landscape, Paper::A4Portrait}) {
        page.papers.push_back(deliveryNoteLayout(note, p));
    }
    return page;
}

void DeliveryNoteWindowState::show(PrintedPage page) {
    page_ = std::move(page);
    if (chosen_ >= page_.papers.size()) chosen_ = page_.papers.empty() ? 0 : page_.papers.size() - 1;
}

void DeliveryNoteWindowState::choosePaper(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < page_.papers.size()) chosen_ = static_cast<std::size_t>(index);
}

void DeliveryNoteWindowState::tick(bool ticked) const {
    if (!page_.choice || !page_.choice->changed) return;
    // A copy: showing the page anew replaces the one held here.
    const std::function<void(bool)> changed = page_.choice->changed;
    changed(ticked);
}

const PageLayout& DeliveryNoteWindowState::chosen() const {
    static const PageLayout none;
    return chosen_ < page_.papers.size() ? page_.papers[chosen_] : none;
}

const PageLayout& DeliveryNoteWindowState::picturePage() const {
    const PageLayout& page = chosen();
    if (page.paper != Paper::A4Portrait) return page;
    for (const PageLayout& paper : page_.papers) {
        if (paper.paper == Paper::A5Landscape) return paper;
    }
    return page;
}

std::string DeliveryNoteWindowState::offeredPictureName() const {
    const std::string& pdf = page_.fileName;
    const std::size_t dot = pdf.rfind('.');
    return (dot == std::string::npos ? pdf : pdf.substr(0, dot)) + ".png";
}

void DeliveryNoteWindowState::copyPicture(Runtime& rt) const {
    if (pictureAllowed()) rt.host().copyPicture({picturePage()});
}

void DeliveryNoteWindowState::savePicture(Runtime& rt) const {
    if (!pictureAllowed()) return;
    const std::optional<Path> path = rt.host().chooseFileToSave("保存为图片", "PNG 图片", "png", offeredPictureName());
    if (path) rt.host().savePicture(*path, {picturePage()});
}

}  // namespace songhuo
