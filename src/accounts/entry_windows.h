// The handlers of the accounts' two entry windows, 收款… and 单价…, as the
// forms bind them (accounts/entry_forms.cpp). Enter leads from box to box; the last
// Enter of a chain saves, as its button does.
#pragma once

#include <cstdint>

namespace songhuo {

class Runtime;

// 收款…: 客户, 日期, 金额, 方式, 备注, then recordPayment.
void onPaymentWindowCreated(Runtime& rt);
void paymentCustomerChanged(Runtime& rt);
void paymentCustomerChosen(Runtime& rt, int row);
void paymentCustomerKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void paymentDateKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void paymentAmountKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
// The way box offers the ways under it, those that begin with its text.
void paymentWayChanged(Runtime& rt);
void paymentWayChosen(Runtime& rt, int row);
void paymentWayKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void paymentRemarkKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
// 确定收款: the payment or opening balance as one line of the month's
// payment file, through the journaled commit.
void recordPayment(Runtime& rt);

// 单价…: 客户, 起始日期, 单价, then savePrice; 商家名称, 电话, then
// saveBusiness.
void onPriceWindowCreated(Runtime& rt);
void priceCustomerChanged(Runtime& rt);
void priceCustomerChosen(Runtime& rt, int row);
void priceCustomerKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void priceDateKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void priceAmountKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void savePrice(Runtime& rt);
void businessNameKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void businessPhoneKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void saveBusiness(Runtime& rt);

// 回桶/押金…: 客户, 日期, 收回桶数, 押金, 备注, then recordContainerMove (or
// recordContainerOpening); 桶的名称, 每桶押金, then saveContainerSettings.
void onContainerWindowCreated(Runtime& rt);
void containerCustomerChanged(Runtime& rt);
void containerCustomerChosen(Runtime& rt, int row);
void containerCustomerKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void containerDateKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void containerCountKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void containerDepositKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void containerRemarkKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void containerSettingsKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void recordContainerMove(Runtime& rt);
void recordContainerOpening(Runtime& rt);
void saveContainerSettings(Runtime& rt);
void containersOnForCustomer(Runtime& rt);
void containersOffForCustomer(Runtime& rt);

// 水票…: 客户, 日期, 张数, 赠送, 金额, 方式, 备注, then sellTickets (or
// refundTickets, recordOpeningTickets).
void onTicketWindowCreated(Runtime& rt);
void ticketCustomerChanged(Runtime& rt);
void ticketCustomerChosen(Runtime& rt, int row);
void ticketCustomerKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void ticketDateKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void ticketCountKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void ticketFreeKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void ticketAmountKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void ticketWayChanged(Runtime& rt);
void ticketWayChosen(Runtime& rt, int row);
void ticketWayKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void ticketRemarkKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void sellTickets(Runtime& rt);
void refundTickets(Runtime& rt);
void recordOpeningTickets(Runtime& rt);

}  // namespace songhuo
