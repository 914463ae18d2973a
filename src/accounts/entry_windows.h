// The handlers of the accounts' entry windows, 收款…, 单价…, 回桶/押金… and
// 水票…, as the forms bind them (accounts/entry_forms.cpp). Enter leads from
// box to box, and the last Enter of a chain saves as its button does: the
// forms bind those keys themselves (forms/enter_chain.h), and the customer
// boxes' list of names (delivery/customer_box.h).
#pragma once

#include <cstdint>

namespace songhuo {

class Runtime;

// 收款…: 客户, 日期, 金额, 方式, 备注, then recordPayment.
void onPaymentWindowCreated(Runtime& rt);
// The way box offers the ways under it, those that begin with its text.
void paymentWayChanged(Runtime& rt);
void paymentWayChosen(Runtime& rt, int row);
void paymentWayKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
// 确定收款: the payment or opening balance as one line of the month's
// payment file, through the journaled commit.
void recordPayment(Runtime& rt);

// 单价…: 客户, 起始日期, 单价, then savePrice; 商家名称, 电话, then
// saveBusiness. The prices below follow the customer box as it is typed.
void onPriceWindowCreated(Runtime& rt);
void priceCustomerChanged(Runtime& rt);
void savePrice(Runtime& rt);
void saveBusiness(Runtime& rt);

// 回桶/押金…: 客户, 日期, 收回桶数, 押金, 备注, then recordContainerMove (or
// recordContainerOpening); 桶的名称, 每桶押金, then saveContainerSettings.
void onContainerWindowCreated(Runtime& rt);
void recordContainerMove(Runtime& rt);
void recordContainerOpening(Runtime& rt);
void saveContainerSettings(Runtime& rt);
void containersOnForCustomer(Runtime& rt);
void containersOffForCustomer(Runtime& rt);

// 水票…: 客户, 日期, 张数, 赠送, 金额, 方式, 备注, then sellTickets (or
// refundTickets, recordOpeningTickets).
void onTicketWindowCreated(Runtime& rt);
void ticketWayChanged(Runtime& rt);
void ticketWayChosen(Runtime& rt, int row);
void ticketWayKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void sellTickets(Runtime& rt);
void refundTickets(Runtime& rt);
void recordOpeningTickets(Runtime& rt);

}  // namespace songhuo
