// The 回桶/押金… window: empties brought back without a delivery, a deposit
// received or refunded (money held for the containers, never a payment of
// what is owed), the containers a customer held before the program kept
// them, whose deliveries go out in containers, and what they are called and
// the deposit for each. Every box is checked before any file is touched; a
// refusal names the box and puts the focus there; each booking reaches the
// disk through the journaled commit, or not at all.
#include <optional>

#include "accounts/entry_forms.h"
#include "accounts/entry_window.h"
#include "accounts/entry_windows.h"
#include "accounts/kept_accounts.h"
#include "accounts/operations.h"
#include "containers/bookings.h"
#include "containers/container_settings.h"
#include "delivery/delivery_log.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "platform/names.h"

namespace songhuo {
namespace {

namespace c = container_window;

constexpr EntryBox kCustomer{c::编辑框1, "客户"};
constexpr EntryBox kDate{c::编辑框2, "日期"};
constexpr EntryBox kCount{c::编辑框3, "桶数"};
constexpr EntryBox kDeposit{c::编辑框4, "押金"};
constexpr EntryBox kRemark{c::编辑框5, "备注"};
constexpr EntryBox kName{c::编辑框7, "桶的名称"};
constexpr EntryBox kDepositEach{c::编辑框8, "每桶押金"};

constexpr BookingWindow kWindow{c::编辑框1, c::编辑框6};

struct Taken {
    Text customer, date, count, deposit, remark;
};

// The checks in the order of the boxes; an empty count or deposit is none.
Checked<ContainerMove> containerMove(Runtime& rt, const Taken& in, ContainerItem item) {
    ContainerMove m;
    m.item = item;
    m.customer = in.customer;
    if (auto r = bookedCustomerCheck(kCustomer, in.customer)) return *r;
    if (auto r = bookedDate(kDate, in.date, m.date)) return *r;
    std::int64_t count = 0;
    if (!in.count.empty()) {
        const std::optional<std::int64_t> n = parseCount(in.count);
        if (!n) return kCount.refuse("须是整数，例如 3；更正请输入负数"_gbk);
        count = *n;
    }
    (item == ContainerItem::Opening ? m.out : m.back) = count;
    if (!in.deposit.empty()) {
        const std::optional<Fen> deposit = parseYuan(in.deposit);
        if (!deposit) return kDeposit.refuse(yuanPhrase(kMostFen) + "；退押金请输入负数"_gbk);
        m.deposit = *deposit;
    }
    if (count == 0 && m.deposit == 0) return kCount.refuse("和押金不能都为空或 0"_gbk);
    if (m.item == ContainerItem::Return && count == 0) m.item = ContainerItem::Deposit;
    if (auto r = remarkCheck(kRemark, in.remark)) return *r;
    m.remark = in.remark;
    m.time = logTimeText(rt.now());
    return m;
}

// More back than held names the count box; a deposit refunded beyond the
// one held, the deposit box.
std::optional<InputRejection> heldCheck(const KeptMovements& kept, const ContainerMove& m) {
    ContainerMove containersAlone = m;
    containersAlone.deposit = 0;
    if (auto why = containerMoveRefusal(kept, containersAlone)) return InputRejection{kCount.control, *why};
    if (auto why = containerMoveRefusal(kept, m)) return InputRejection{kDeposit.control, *why};
    return std::nullopt;
}

// What the customer holds after the booking, the line just booked in the
// figures kept.
Text heldAfter(Runtime& rt, StagedFiles& files, const ContainerMove& m) {
    KeptAccounts& kept = keptAccounts(rt);
    kept.update(files, rt.runDirectory());
    const KeptMovements& moves = kept.movements();
    const Date on = std::max(dateOf(rt.now()), *parseDate(m.date));
    return containerFiguresText(moves.containersAt(m.customer, on), moves.settings().name);
}

void book(Runtime& rt, ContainerItem item) {
    Taken in;
    if (auto r = takeTexts(rt, {{kCustomer, in.customer}, {kDate, in.date}, {kCount, in.count},
                                {kDeposit, in.deposit}, {kRemark, in.remark}})) {
        return refuse(rt, *r);
    }
    Checked<ContainerMove> checked = containerMove(rt, in, item);
    if (const auto* r = std::get_if<InputRejection>(&checked)) return refuse(rt, *r);
    const ContainerMove& m = std::get<ContainerMove>(checked);

    const std::optional<Text> held = commitBooking(
        rt, kWindow,
        {.check = [&](StagedFiles& files) {
             KeptAccounts& kept = keptAccounts(rt);
             kept.update(files, rt.runDirectory());
             return heldCheck(kept.movements(), m);
         },
         .stage = [&](StagedFiles& files) { return stageContainerMove(files, rt.runDirectory(), m); },
         .after = [&](StagedFiles& files) { return heldAfter(rt, files, m); }});
    if (!held) return;
    Text what = m.customer;
    if (m.item == ContainerItem::Opening) what += " 期初"_gbk;
    if (m.out != 0) what += " "_gbk + Text(std::to_string(m.out)) + " 桶"_gbk;
    if (m.back != 0) what += " 收回 "_gbk + Text(std::to_string(m.back)) + " 桶"_gbk;
    if (m.deposit > 0) what += " 收押金 "_gbk + yuanText(m.deposit);
    if (m.deposit < 0) what += " 退押金 "_gbk + yuanText(-m.deposit);
    showBooked(rt, kWindow, what, *held, {c::编辑框3, c::编辑框4, c::编辑框5});
}

void setCustomerUse(Runtime& rt, bool used) {
    Text customer;
    if (auto r = kCustomer.take(rt, customer)) return refuse(rt, *r);
    if (auto r = bookedCustomerCheck(kCustomer, customer)) return refuse(rt, *r);
    StagedFiles files = rt.stageFiles();
    stageContainersFor(files, rt.runDirectory(), customer, used);
    if (auto failure = files.commit()) {
        rt.showMessage(saveFailureMessage(*failure), 0, "错误"_gbk);
        return;
    }
    rt.setText(c::编辑框6, "已保存："_gbk + customer + (used ? "送货用桶。"_gbk : "送货不用桶。"_gbk));
}

}  // namespace

void openContainerWindow(Runtime& rt) { rt.host().loadWindow(ContainerWindow, true); }

void onContainerWindowCreated(Runtime& rt) {
    rt.setText(c::编辑框2, dateText(dateOf(rt.now())));
    StagedFiles files = rt.stageFiles();
    const ContainerSettings settings = readContainerSettings(files, rt.runDirectory());
    rt.setText(c::编辑框7, settings.name);
    rt.setText(c::编辑框8, settings.depositEach > 0 ? yuanText(settings.depositEach) : Text{});
    rt.setFocus(c::编辑框1);
}

void recordContainerMove(Runtime& rt) { book(rt, ContainerItem::Return); }
void recordContainerOpening(Runtime& rt) { book(rt, ContainerItem::Opening); }

void saveContainerSettings(Runtime& rt) {
    Text name, deposit;
    if (auto r = takeTexts(rt, {{kName, name}, {kDepositEach, deposit}})) return refuse(rt, *r);
    if (name.empty()) name = defaultContainerName();
    if (auto r = lineCheck(kName, name)) return refuse(rt, *r);
    if (name.size() > 8) return refuse(rt, kName.refuse("最多四个字"_gbk));
    std::optional<Fen> each = deposit.empty() ? Fen{0} : parseYuan(deposit);
    if (!each || *each < 0) return refuse(rt, kDepositEach.refuse(yuanPhrase(kMostFen)));
    StagedFiles files = rt.stageFiles();
    stageContainerSettings(files, rt.runDirectory(), name, *each);
    if (auto failure = files.commit()) {
        rt.showMessage(saveFailureMessage(*failure), 0, "错误"_gbk);
        return;
    }
    rt.setText(c::编辑框6, "已保存：每"_gbk + name + "押金 "_gbk + yuanText(*each) + "。"_gbk);
}

void containersOnForCustomer(Runtime& rt) { setCustomerUse(rt, true); }
void containersOffForCustomer(Runtime& rt) { setCustomerUse(rt, false); }

}  // namespace songhuo
