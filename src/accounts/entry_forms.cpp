// The form data of the accounts' two entry windows, 收款… (PaymentWindow)
// and 单价… (PriceWindow), with the handlers they bind.
#include "accounts/entry_forms.h"

#include <array>

#include "accounts/entry_windows.h"
#include "forms/controls.h"
#include "forms/form_builders.h"

namespace songhuo {
namespace {

using namespace form_builders;
using M = InputMode;

namespace p = payment_window;

// The way box and the customer box each offer a list of choices under them.
const std::array kPaymentControls{
    label(p::标签1, kTop, {16, 16, 48, 24}, "客户："),
    with(edit(p::编辑框1, kTop, {72, 16, 216, 24}, 0), [](ControlForm& c) {
        c.onKeyDown = paymentCustomerKeyDown;
        c.onChange = paymentCustomerChanged;
        c.onChoose = paymentCustomerChosen;
    }),
    label(p::标签2, kTop, {16, 48, 48, 24}, "日期："),
    with(edit(p::编辑框2, kTop, {72, 48, 216, 24}, 1), [](ControlForm& c) { c.onKeyDown = paymentDateKeyDown; }),
    label(p::标签3, kTop, {16, 80, 48, 24}, "金额："),
    with(edit(p::编辑框3, kTop, {72, 80, 216, 24}, 2), [](ControlForm& c) { c.onKeyDown = paymentAmountKeyDown; }),
    label(p::标签4, kTop, {16, 112, 48, 24}, "方式："),
    with(edit(p::编辑框4, kTop, {72, 112, 216, 24}, 3), [](ControlForm& c) {
        c.onKeyDown = paymentWayKeyDown;
        c.onChange = paymentWayChanged;
        c.onChoose = paymentWayChosen;
    }),
    label(p::标签5, kTop, {16, 144, 48, 24}, "备注："),
    with(edit(p::编辑框5, kTop, {72, 144, 216, 24}, 4), [](ControlForm& c) { c.onKeyDown = paymentRemarkKeyDown; }),
    button(p::按钮1, kTop, {72, 180, 104, 28}, "确定收款", 5, recordPayment),
    // What was recorded and what the customer now owes: on as many as three
    // lines, so that a long name with the largest figures shows whole from
    // its start.
    with(edit(p::编辑框6, kTop, {16, 220, 348, 60}, 6, M::ReadOnly), [](ControlForm& c) { c.multiLine = true; }),
};

namespace r = price_window;

const std::array kPriceControls{
    label(r::标签1, kTop, {16, 16, 72, 24}, "客户："),
    with(edit(r::编辑框1, kTop, {96, 16, 200, 24}, 0), [](ControlForm& c) {
        c.onKeyDown = priceCustomerKeyDown;
        c.onChange = priceCustomerChanged;
        c.onChoose = priceCustomerChosen;
    }),
    label(r::标签7, kTop, {304, 18, 112, 24}, "空：默认单价", kBlue),
    label(r::标签2, kTop, {16, 48, 72, 24}, "起始日期："),
    with(edit(r::编辑框2, kTop, {96, 48, 200, 24}, 1), [](ControlForm& c) { c.onKeyDown = priceDateKeyDown; }),
    label(r::标签3, kTop, {16, 80, 72, 24}, "单价："),
    with(edit(r::编辑框3, kTop, {96, 80, 200, 24}, 2), [](ControlForm& c) { c.onKeyDown = priceAmountKeyDown; }),
    button(r::按钮1, kTop, {304, 80, 112, 24}, "保存单价", 3, savePrice),
    // The chosen customer's prices and the default ones, as the file holds them.
    with(edit(r::编辑框4, kTop, {16, 112, 400, 136}, 7, M::ReadOnly), [](ControlForm& c) {
        c.multiLine = true;
        c.verticalScrollBar = true;
    }),
    label(r::标签5, kTop, {16, 264, 72, 24}, "商家名称："),
    with(edit(r::编辑框5, kTop, {96, 264, 200, 24}, 4), [](ControlForm& c) { c.onKeyDown = businessNameKeyDown; }),
    label(r::标签6, kTop, {16, 296, 72, 24}, "电话："),
    with(edit(r::编辑框6, kTop, {96, 296, 200, 24}, 5), [](ControlForm& c) { c.onKeyDown = businessPhoneKeyDown; }),
    button(r::按钮2, kTop, {304, 296, 112, 24}, "保存商家信息", 6, saveBusiness),
    // What was saved.
    edit(r::编辑框7, kTop, {16, 332, 400, 24}, 8, M::ReadOnly),
};

}  // namespace

const WindowForm PaymentWindow{WindowId::Payment, "收款", {120, 120, 380, 296}, true, onPaymentWindowCreated,
                               nullptr, kPaymentControls};

const WindowForm PriceWindow{WindowId::Price, "单价", {120, 120, 432, 372}, true, onPriceWindowCreated, nullptr,
                             kPriceControls};

}  // namespace songhuo
