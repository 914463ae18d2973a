// The accounts as the operator reaches them: the buttons of MainWindow's
// group 账款.
#pragma once

#include "accounts/account_book.h"
#include "platform/staged_files.h"
#include "platform/text.h"
#include "statement/statement.h"

namespace songhuo {

class Runtime;

// What the customer owes after a delivery of the quantity booked on the
// date (2024年5月7日), for the label beside the totals: "应收：52.50", a
// balance in its favour "预存余额：65.00", or where this delivery used such
// a balance up "预存已用完，欠：12.50" (owedLine), at the later of today and
// that date; empty where the customer has no price on that date.
// Read in the delivery's own session, once it is saved, under its lock.
OwedLine owedAfterDelivery(Runtime& rt, StagedFiles& files, const Text& customer, const Text& bookedDate,
                           const Text& quantity);

// What the customer owes today, for the same label after 查询 shows the
// customer's ledger: "应收：52.50" or "预存余额：65.00"; empty where the
// customer has no accounts (no price, payment or opening balance).
OwedLine owedToday(Runtime& rt, const Text& customer);

// The statement window's figures: the customer's month, with its money
// where the customer has accounts; in one read of the folder under its lock.
Statement loadStatement(Runtime& rt, const Text& customer, const Text& yearMonth);

// 收款…: the window that records a payment or an opening balance.
void openPaymentWindow(Runtime& rt);
// 单价…: the window that sets a customer's price from a date, the default
// price, and the business's name and telephone.
void openPriceWindow(Runtime& rt);
// 应收款: the receivables window, at today's date.
void openReceivables(Runtime& rt);
// 送货单…: the delivery note of the delivery just recorded, in a preview
// from which it is printed or saved as PDF.
void printDeliveryNote(Runtime& rt);

}  // namespace songhuo
