// The accounts as the operator reaches them: the buttons of MainWindow's
// group 账款.
#pragma once

namespace songhuo {

class Runtime;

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
