// The form data of the accounts' entry windows, 收款… (PaymentWindow), 单价…
// (PriceWindow), 回桶/押金… (ContainerWindow) and 水票… (TicketWindow), with
// the handlers they bind.
#include "accounts/entry_forms.h"

#include <array>

#include "accounts/entry_windows.h"
#include "delivery/customer_box.h"
#include "forms/controls.h"
#include "forms/enter_chain.h"
#include "forms/form_builders.h"

namespace songhuo {
namespace {

using namespace form_builders;
using M = InputMode;

// A customer box: the customers' names offered under it as it is typed;
// Enter, or a name taken from the list, goes on to the box below it.
template <const CustomerBox& box>
constexpr void customerBox(ControlForm& c) {
    c.onKeyDown = CustomerBoxEvents<box>::keyDown;
    c.onChange = CustomerBoxEvents<box>::changed;
    c.onChoose = CustomerBoxEvents<box>::chosen;
}

namespace p = payment_window;

constexpr CustomerBox kPaymentCustomer{p::编辑框1, focusOn<p::编辑框2>};

// The way box and the customer box each offer a list of choices under them.
const std::array kPaymentControls{
    label(p::标签1, kTop, {16, 16, 48, 24}, "客户："),
    with(edit(p::编辑框1, kTop, {72, 16, 216, 24}, 0), customerBox<kPaymentCustomer>),
    label(p::标签2, kTop, {16, 48, 48, 24}, "日期："),
    with(edit(p::编辑框2, kTop, {72, 48, 216, 24}, 1), onKey(enterGoesTo<p::编辑框3>)),
    label(p::标签3, kTop, {16, 80, 48, 24}, "金额："),
    with(edit(p::编辑框3, kTop, {72, 80, 216, 24}, 2), onKey(enterGoesTo<p::编辑框4>)),
    label(p::标签4, kTop, {16, 112, 48, 24}, "方式："),
    with(edit(p::编辑框4, kTop, {72, 112, 216, 24}, 3), [](ControlForm& c) {
        c.onKeyDown = paymentWayKeyDown;
        c.onChange = paymentWayChanged;
        c.onChoose = paymentWayChosen;
    }),
    label(p::标签5, kTop, {16, 144, 48, 24}, "备注："),
    with(edit(p::编辑框5, kTop, {72, 144, 216, 24}, 4), onKey(enterDoes<recordPayment>)),
    button(p::按钮1, kTop, {72, 180, 104, 28}, "确定收款", 5, recordPayment),
    // What was recorded and what the customer now owes: on as many as three
    // lines, so that a long name with the largest figures shows whole from
    // its start.
    with(edit(p::编辑框6, kTop, {16, 220, 348, 60}, 6, M::ReadOnly), [](ControlForm& c) { c.multiLine = true; }),
};

namespace r = price_window;

constexpr CustomerBox kPriceCustomer{r::编辑框1, focusOn<r::编辑框2>};

const std::array kPriceControls{
    label(r::标签1, kTop, {16, 16, 72, 24}, "客户："),
    // The prices below follow the box as it is typed.
    with(edit(r::编辑框1, kTop, {96, 16, 200, 24}, 0), [](ControlForm& c) {
        customerBox<kPriceCustomer>(c);
        c.onChange = priceCustomerChanged;
    }),
    label(r::标签7, kTop, {304, 18, 112, 24}, "空：默认单价", kBlue),
    label(r::标签2, kTop, {16, 48, 72, 24}, "起始日期："),
    with(edit(r::编辑框2, kTop, {96, 48, 200, 24}, 1), onKey(enterGoesTo<r::编辑框3>)),
    label(r::标签3, kTop, {16, 80, 72, 24}, "单价："),
    with(edit(r::编辑框3, kTop, {96, 80, 200, 24}, 2), onKey(enterDoes<savePrice>)),
    button(r::按钮1, kTop, {304, 80, 112, 24}, "保存单价", 3, savePrice),
    // The chosen customer's prices and the default ones, as the file holds them.
    with(edit(r::编辑框4, kTop, {16, 112, 400, 136}, 7, M::ReadOnly), [](ControlForm& c) {
        c.multiLine = true;
        c.verticalScrollBar = true;
    }),
    label(r::标签5, kTop, {16, 264, 72, 24}, "商家名称："),
    with(edit(r::编辑框5, kTop, {96, 264, 200, 24}, 4), onKey(enterGoesTo<r::编辑框6>)),
    label(r::标签6, kTop, {16, 296, 72, 24}, "电话："),
    with(edit(r::编辑框6, kTop, {96, 296, 200, 24}, 5), onKey(enterDoes<saveBusiness>)),
    button(r::按钮2, kTop, {304, 296, 112, 24}, "保存商家信息", 6, saveBusiness),
    // What was saved.
    edit(r::编辑框7, kTop, {16, 332, 400, 24}, 8, M::ReadOnly),
};

namespace c = container_window;

constexpr CustomerBox kContainerCustomer{c::编辑框1, focusOn<c::编辑框2>};

const std::array kContainerControls{
    label(c::标签1, kTop, {16, 16, 64, 24}, "客户："),
    with(edit(c::编辑框1, kTop, {88, 16, 200, 24}, 0), customerBox<kContainerCustomer>),
    button(c::按钮4, kTop, {296, 16, 56, 24}, "用桶", 9, containersOnForCustomer),
    button(c::按钮5, kTop, {360, 16, 56, 24}, "不用桶", 9, containersOffForCustomer),
    label(c::标签2, kTop, {16, 48, 64, 24}, "日期："),
    with(edit(c::编辑框2, kTop, {88, 48, 200, 24}, 1), onKey(enterGoesTo<c::编辑框3>)),
    label(c::标签3, kTop, {16, 80, 64, 24}, "收回桶数："),
    with(edit(c::编辑框3, kTop, {88, 80, 200, 24}, 2), onKey(enterGoesTo<c::编辑框4>)),
    label(c::标签4, kTop, {16, 112, 64, 24}, "押金："),
    with(edit(c::编辑框4, kTop, {88, 112, 200, 24}, 3), onKey(enterGoesTo<c::编辑框5>)),
    label(c::标签5, kTop, {16, 144, 64, 24}, "备注："),
    with(edit(c::编辑框5, kTop, {88, 144, 200, 24}, 4), onKey(enterDoes<recordContainerMove>)),
    button(c::按钮1, kTop, {88, 180, 96, 28}, "确定", 5, recordContainerMove),
    button(c::按钮2, kTop, {192, 180, 96, 28}, "记为期初", 6, recordContainerOpening),
    // What was recorded and what the customer now holds: three lines, as
    // under the payment's boxes, so that a long name with the largest
    // figures shows whole.
    with(edit(c::编辑框6, kTop, {16, 220, 400, 60}, 10, M::ReadOnly), [](ControlForm& f) { f.multiLine = true; }),
    label(c::标签6, kTop, {16, 296, 64, 24}, "桶的名称："),
    edit(c::编辑框7, kTop, {88, 296, 80, 24}, 7),
    label(c::标签7, kTop, {176, 296, 64, 24}, "每桶押金："),
    with(edit(c::编辑框8, kTop, {248, 296, 80, 24}, 8), onKey(enterDoes<saveContainerSettings>)),
    button(c::按钮3, kTop, {336, 296, 80, 24}, "保存设置", 8, saveContainerSettings),
};

namespace t = ticket_window;

constexpr CustomerBox kTicketCustomer{t::编辑框1, focusOn<t::编辑框2>};

const std::array kTicketControls{
    label(t::标签1, kTop, {16, 16, 48, 24}, "客户："),
    with(edit(t::编辑框1, kTop, {72, 16, 216, 24}, 0), customerBox<kTicketCustomer>),
    label(t::标签2, kTop, {16, 48, 48, 24}, "日期："),
    with(edit(t::编辑框2, kTop, {72, 48, 216, 24}, 1), onKey(enterGoesTo<t::编辑框3>)),
    label(t::标签3, kTop, {16, 80, 48, 24}, "张数："),
    with(edit(t::编辑框3, kTop, {72, 80, 80, 24}, 2), onKey(enterGoesTo<t::编辑框4>)),
    label(t::标签4, kTop, {160, 80, 48, 24}, "赠送："),
    with(edit(t::编辑框4, kTop, {208, 80, 80, 24}, 3), onKey(enterGoesTo<t::编辑框5>)),
    label(t::标签5, kTop, {16, 112, 48, 24}, "金额："),
    with(edit(t::编辑框5, kTop, {72, 112, 216, 24}, 4), onKey(enterGoesTo<t::编辑框6>)),
    label(t::标签6, kTop, {16, 144, 48, 24}, "方式："),
    with(edit(t::编辑框6, kTop, {72, 144, 216, 24}, 5), [](ControlForm& f) {
        f.onKeyDown = ticketWayKeyDown;
        f.onChange = ticketWayChanged;
        f.onChoose = ticketWayChosen;
    }),
    label(t::标签7, kTop, {16, 176, 48, 24}, "备注："),
    with(edit(t::编辑框7, kTop, {72, 176, 216, 24}, 6), onKey(enterDoes<sellTickets>)),
    button(t::按钮1, kTop, {72, 212, 96, 28}, "售出水票", 7, sellTickets),
    button(t::按钮2, kTop, {176, 212, 56, 28}, "退票", 8, refundTickets),
    button(t::按钮3, kTop, {240, 212, 96, 28}, "记为期初", 9, recordOpeningTickets),
    // What was recorded, the tickets left and what the customer now owes,
    // on three lines as the containers' are.
    with(edit(t::编辑框8, kTop, {16, 252, 400, 60}, 10, M::ReadOnly), [](ControlForm& f) { f.multiLine = true; }),
};

}  // namespace

const WindowForm PaymentWindow{WindowId::Payment, "收款", {120, 120, 380, 296}, true, onPaymentWindowCreated,
                               nullptr, kPaymentControls};

// The same margin of 16 holds here: the last box ends at 416 across and 356 down, in 432 by 372.
const WindowForm PriceWindow{WindowId::Price, "单价", {120, 120, 432, 372}, true, onPriceWindowCreated, nullptr,
                             kPriceControls};

const WindowForm ContainerWindow{WindowId::Containers, "回桶/押金", {120, 120, 432, 336}, true,
                                 onContainerWindowCreated, nullptr, kContainerControls};

const WindowForm TicketWindow{WindowId::Tickets, "水票", {120, 120, 432, 328}, true, onTicketWindowCreated, nullptr,
                              kTicketControls};

}  // namespace songhuo
