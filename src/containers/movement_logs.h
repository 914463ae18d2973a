// The containers' and the prepaid tickets' logs: one line per movement, in
// a file per month of its date, like the payments (money/payment_log.h),
// CSV in UTF-8 with a byte-order mark (platform/csv.h). Lines are never
// changed: a correction is a line of its own with a minus sign.
//
//   账款/桶流水/<year-month>.csv, beginning with the header line
//     日期,录入时间,客户,项目,送出,收回,押金,备注
//   项目  送货  full containers sent with a delivery (送出) and the empties
//               taken back with it (收回);
//         回桶  empties brought back without a delivery (收回);
//         押金  a deposit received (押金 50.00) or refunded (押金 -30.00);
//         期初  containers at the customer before the program kept them
//               (送出), and the deposit held for them (押金);
//   送出, 收回 whole numbers of containers, 押金 yuan with two decimals.
//   For example
//     2024年5月7日,2024-05-07 09:30:00,东街饭店,送货,5,4,0.00,
//
//   账款/水票流水/<year-month>.csv, beginning with the header line
//     日期,录入时间,客户,项目,张数,赠送,金额,方式,备注
//   项目  购买  tickets sold (张数), those given free with them (赠送), the
//               price of the sale (金额, what the customer owes for them)
//               and how it was paid (方式: a payment way, or 记账 where it
//               was not paid at once);
//         使用  tickets a delivery used, one per unit delivered (张数);
//         退票  tickets given back (张数) for money (金额), paid out as 方式
//               says (记账: set against what the customer owes);
//         期初  tickets the customer held before the program kept them;
//   For example
//     2024年5月7日,2024-05-07 09:30:00,东街饭店,购买,20,2,70.00,现金,
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "money/calendar.h"
#include "money/money.h"
#include "platform/csv.h"
#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

enum class ContainerItem { Delivery, Return, Deposit, Opening };
enum class TicketItem { Sale, Use, Refund, Opening };

const Text& containerItemText(ContainerItem item);  // 送货 回桶 押金 期初
const Text& ticketItemText(TicketItem item);        // 购买 使用 退票 期初
// The 方式 of a ticket sale not paid at once, or a refund set against what
// the customer owes: 记账.
const Text& onAccountWay();

struct ContainerMove {
    Text date;  // 2024年5月7日
    Text time;  // 2024-05-07 09:30:00
    Text customer;
    ContainerItem item = ContainerItem::Delivery;
    std::int64_t out = 0;   // full containers that went to the customer
    std::int64_t back = 0;  // empties that came back
    Fen deposit = 0;        // received; below zero: refunded
    Text remark;
    friend bool operator==(const ContainerMove&, const ContainerMove&) = default;
};

struct TicketMove {
    Text date;
    Text time;
    Text customer;
    TicketItem item = TicketItem::Sale;
    std::int64_t count = 0;  // sold, used, given back or held at the start
    std::int64_t free = 0;   // given free with a sale
    Fen amount = 0;          // a sale's price, a refund's money
    Text way;                // a sale's or a refund's; empty for the others
    Text remark;
    friend bool operator==(const TicketMove&, const TicketMove&) = default;
};

Path containerLogPath(const Path& folder, const Text& yearMonth);  // 账款/桶流水/2024年5月.csv
Path ticketLogPath(const Path& folder, const Text& yearMonth);     // 账款/水票流水/2024年5月.csv
Path containerLogFolder(const Path& folder);
Path ticketLogFolder(const Path& folder);
// The month file a line goes to: that of its date.
Path logPathOf(const Path& folder, const ContainerMove& move);
Path logPathOf(const Path& folder, const TicketMove& move);

// Stages the line at the end of the month file of its date (a new file gets
// the byte-order mark and the header first). It reaches the disk with the
// operation's commit, or not at all; a file that exists but cannot be read
// gives its error and stages nothing. sizeLooked: the month file's size as
// a look under this lock found it (platform/csv_log.h), for a line appended
// without reading the file.
std::optional<FileError> stageContainerMove(StagedFiles& files, const Path& folder, const ContainerMove& move,
                                            std::optional<std::uint64_t> sizeLooked = std::nullopt);
std::optional<FileError> stageTicketMove(StagedFiles& files, const Path& folder, const TicketMove& move,
                                         std::optional<std::uint64_t> sizeLooked = std::nullopt);

// The lines of a file's bytes, or of whole records of it from any line end
// on, in file order. The header, lines of another count of fields and
// lines whose date, item or figures the program cannot read (typed by hand)
// are passed over.
std::vector<ContainerMove> containerMovesIn(std::string_view bytes);
std::vector<TicketMove> ticketMovesIn(std::string_view bytes);

// A whole number of containers or tickets, as typed or stored: an optional
// minus sign and at most nine digits, blanks around it passed over; nothing
// for anything else (3.5, 1e3, 十).
std::optional<std::int64_t> parseCount(std::string_view text);

}  // namespace songhuo
