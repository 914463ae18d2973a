// The controls of the windows by their form names. Every operation
// names a control this way, for example main_window::编辑框1, the customer
// box; the forms (program/forms.cpp, accounts/entry_forms.cpp) give each its place, caption and settings.
#pragma once

#include "forms/form.h"

namespace songhuo {

namespace main_window {
inline constexpr ControlId 标签1{WindowId::Main, "标签1"};
inline constexpr ControlId 标签15{WindowId::Main, "标签15"};
inline constexpr ControlId 编辑框1{WindowId::Main, "编辑框1"};
inline constexpr ControlId 按钮5{WindowId::Main, "按钮5"};
inline constexpr ControlId 标签16{WindowId::Main, "标签16"};
inline constexpr ControlId 编辑框13{WindowId::Main, "编辑框13"};
inline constexpr ControlId 按钮4{WindowId::Main, "按钮4"};
inline constexpr ControlId 标签10{WindowId::Main, "标签10"};
inline constexpr ControlId 编辑框15{WindowId::Main, "编辑框15"};
inline constexpr ControlId 编辑框16{WindowId::Main, "编辑框16"};
inline constexpr ControlId 按钮1{WindowId::Main, "按钮1"};
inline constexpr ControlId 编辑框17{WindowId::Main, "编辑框17"};
inline constexpr ControlId 标签19{WindowId::Main, "标签19"};
inline constexpr ControlId 标签2{WindowId::Main, "标签2"};
inline constexpr ControlId 标签17{WindowId::Main, "标签17"};
inline constexpr ControlId 时钟1{WindowId::Main, "时钟1"};
inline constexpr ControlId 分组框1{WindowId::Main, "分组框1"};
inline constexpr ControlId 编辑框2{WindowId::Main, "编辑框2"};
inline constexpr ControlId 标签4{WindowId::Main, "标签4"};
inline constexpr ControlId 标签3{WindowId::Main, "标签3"};
inline constexpr ControlId 编辑框3{WindowId::Main, "编辑框3"};
inline constexpr ControlId 标签5{WindowId::Main, "标签5"};
inline constexpr ControlId 编辑框4{WindowId::Main, "编辑框4"};
inline constexpr ControlId 标签6{WindowId::Main, "标签6"};
inline constexpr ControlId 编辑框5{WindowId::Main, "编辑框5"};
inline constexpr ControlId 分组框2{WindowId::Main, "分组框2"};
inline constexpr ControlId 标签7{WindowId::Main, "标签7"};
inline constexpr ControlId 编辑框6{WindowId::Main, "编辑框6"};
inline constexpr ControlId 标签8{WindowId::Main, "标签8"};
inline constexpr ControlId 编辑框7{WindowId::Main, "编辑框7"};
inline constexpr ControlId 标签9{WindowId::Main, "标签9"};
inline constexpr ControlId 编辑框8{WindowId::Main, "编辑框8"};
inline constexpr ControlId 按钮2{WindowId::Main, "按钮2"};
inline constexpr ControlId 分组框3{WindowId::Main, "分组框3"};
inline constexpr ControlId 标签11{WindowId::Main, "标签11"};
inline constexpr ControlId 编辑框9{WindowId::Main, "编辑框9"};
inline constexpr ControlId 标签12{WindowId::Main, "标签12"};
inline constexpr ControlId 编辑框10{WindowId::Main, "编辑框10"};
inline constexpr ControlId 标签13{WindowId::Main, "标签13"};
inline constexpr ControlId 编辑框11{WindowId::Main, "编辑框11"};
inline constexpr ControlId 标签14{WindowId::Main, "标签14"};
inline constexpr ControlId 编辑框12{WindowId::Main, "编辑框12"};
inline constexpr ControlId 标签18{WindowId::Main, "标签18"};
inline constexpr ControlId 编辑框14{WindowId::Main, "编辑框14"};
inline constexpr ControlId 按钮3{WindowId::Main, "按钮3"};
inline constexpr ControlId 标签20{WindowId::Main, "标签20"};
inline constexpr ControlId 分组框4{WindowId::Main, "分组框4"};
inline constexpr ControlId 按钮6{WindowId::Main, "按钮6"};
inline constexpr ControlId 按钮7{WindowId::Main, "按钮7"};
inline constexpr ControlId 按钮8{WindowId::Main, "按钮8"};
inline constexpr ControlId 标签21{WindowId::Main, "标签21"};
inline constexpr ControlId 分组框5{WindowId::Main, "分组框5"};
inline constexpr ControlId 按钮9{WindowId::Main, "按钮9"};
inline constexpr ControlId 按钮10{WindowId::Main, "按钮10"};
inline constexpr ControlId 按钮11{WindowId::Main, "按钮11"};
inline constexpr ControlId 按钮12{WindowId::Main, "按钮12"};
inline constexpr ControlId 按钮13{WindowId::Main, "按钮13"};
inline constexpr ControlId 按钮14{WindowId::Main, "按钮14"};
inline constexpr ControlId 按钮15{WindowId::Main, "按钮15"};
inline constexpr ControlId 按钮16{WindowId::Main, "按钮16"};
// 手机…, right under the group 账款.
inline constexpr ControlId 按钮17{WindowId::Main, "按钮17"};
// 收回: the empties taken back with a delivery, the quantity while it
// follows it; empty, as many as it sends.
inline constexpr ControlId 标签22{WindowId::Main, "标签22"};
inline constexpr ControlId 编辑框18{WindowId::Main, "编辑框18"};
// After a delivery: the customer's containers, and its tickets.
inline constexpr ControlId 标签23{WindowId::Main, "标签23"};
inline constexpr ControlId 标签24{WindowId::Main, "标签24"};
}  // namespace main_window

namespace login_window {
inline constexpr ControlId 编辑框1{WindowId::Login, "编辑框1"};
inline constexpr ControlId 按钮1{WindowId::Login, "按钮1"};
inline constexpr ControlId 标签1{WindowId::Login, "标签1"};
}  // namespace login_window

// 收款…: 编辑框1 客户, 编辑框2 日期, 编辑框3 金额, 编辑框4 方式, 编辑框5 备注,
// 按钮1 确定收款, 编辑框6 the result.
namespace payment_window {
inline constexpr ControlId 标签1{WindowId::Payment, "标签1"};
inline constexpr ControlId 编辑框1{WindowId::Payment, "编辑框1"};
inline constexpr ControlId 标签2{WindowId::Payment, "标签2"};
inline constexpr ControlId 编辑框2{WindowId::Payment, "编辑框2"};
inline constexpr ControlId 标签3{WindowId::Payment, "标签3"};
inline constexpr ControlId 编辑框3{WindowId::Payment, "编辑框3"};
inline constexpr ControlId 标签4{WindowId::Payment, "标签4"};
inline constexpr ControlId 编辑框4{WindowId::Payment, "编辑框4"};
inline constexpr ControlId 标签5{WindowId::Payment, "标签5"};
inline constexpr ControlId 编辑框5{WindowId::Payment, "编辑框5"};
inline constexpr ControlId 按钮1{WindowId::Payment, "按钮1"};
inline constexpr ControlId 编辑框6{WindowId::Payment, "编辑框6"};
}  // namespace payment_window

// 单价…: 编辑框1 客户 (empty: the default price), 编辑框2 起始日期, 编辑框3
// 单价, 按钮1 保存单价, 编辑框4 the prices in the file, 编辑框5 商家名称,
// 编辑框6 电话, 按钮2 保存商家信息, 编辑框7 the result.
namespace price_window {
inline constexpr ControlId 标签1{WindowId::Price, "标签1"};
inline constexpr ControlId 编辑框1{WindowId::Price, "编辑框1"};
inline constexpr ControlId 标签7{WindowId::Price, "标签7"};
inline constexpr ControlId 标签2{WindowId::Price, "标签2"};
inline constexpr ControlId 编辑框2{WindowId::Price, "编辑框2"};
inline constexpr ControlId 标签3{WindowId::Price, "标签3"};
inline constexpr ControlId 编辑框3{WindowId::Price, "编辑框3"};
inline constexpr ControlId 按钮1{WindowId::Price, "按钮1"};
inline constexpr ControlId 编辑框4{WindowId::Price, "编辑框4"};
inline constexpr ControlId 标签5{WindowId::Price, "标签5"};
inline constexpr ControlId 编辑框5{WindowId::Price, "编辑框5"};
inline constexpr ControlId 标签6{WindowId::Price, "标签6"};
inline constexpr ControlId 编辑框6{WindowId::Price, "编辑框6"};
inline constexpr ControlId 按钮2{WindowId::Price, "按钮2"};
inline constexpr ControlId 编辑框7{WindowId::Price, "编辑框7"};
}  // namespace price_window

// 回桶/押金…: 编辑框1 客户, 编辑框2 日期, 编辑框3 桶数 (the empties back; for
// 按钮2, those held before the program kept them), 编辑框4 押金 (received;
// a minus sign: refunded), 编辑框5 备注, 按钮1 确定, 按钮2 记为期初, 编辑框6 the
// result; 编辑框7 the container's name and 编辑框8 the deposit for each, 按钮3
// 保存设置; 按钮4 用桶 and 按钮5 不用桶 for the customer of 编辑框1.
namespace container_window {
inline constexpr ControlId 标签1{WindowId::Containers, "标签1"};
inline constexpr ControlId 编辑框1{WindowId::Containers, "编辑框1"};
inline constexpr ControlId 标签2{WindowId::Containers, "标签2"};
inline constexpr ControlId 编辑框2{WindowId::Containers, "编辑框2"};
inline constexpr ControlId 标签3{WindowId::Containers, "标签3"};
inline constexpr ControlId 编辑框3{WindowId::Containers, "编辑框3"};
inline constexpr ControlId 标签4{WindowId::Containers, "标签4"};
inline constexpr ControlId 编辑框4{WindowId::Containers, "编辑框4"};
inline constexpr ControlId 标签5{WindowId::Containers, "标签5"};
inline constexpr ControlId 编辑框5{WindowId::Containers, "编辑框5"};
inline constexpr ControlId 按钮1{WindowId::Containers, "按钮1"};
inline constexpr ControlId 按钮2{WindowId::Containers, "按钮2"};
inline constexpr ControlId 编辑框6{WindowId::Containers, "编辑框6"};
inline constexpr ControlId 标签6{WindowId::Containers, "标签6"};
inline constexpr ControlId 编辑框7{WindowId::Containers, "编辑框7"};
inline constexpr ControlId 标签7{WindowId::Containers, "标签7"};
inline constexpr ControlId 编辑框8{WindowId::Containers, "编辑框8"};
inline constexpr ControlId 按钮3{WindowId::Containers, "按钮3"};
inline constexpr ControlId 按钮4{WindowId::Containers, "按钮4"};
inline constexpr ControlId 按钮5{WindowId::Containers, "按钮5"};
}  // namespace container_window

// 水票…: 编辑框1 客户, 编辑框2 日期, 编辑框3 张数, 编辑框4 赠送, 编辑框5 金额,
// 编辑框6 方式, 编辑框7 备注, 按钮1 售出水票, 按钮2 退票, 按钮3 记为期初,
// 编辑框8 the result.
namespace ticket_window {
inline constexpr ControlId 标签1{WindowId::Tickets, "标签1"};
inline constexpr ControlId 编辑框1{WindowId::Tickets, "编辑框1"};
inline constexpr ControlId 标签2{WindowId::Tickets, "标签2"};
inline constexpr ControlId 编辑框2{WindowId::Tickets, "编辑框2"};
inline constexpr ControlId 标签3{WindowId::Tickets, "标签3"};
inline constexpr ControlId 编辑框3{WindowId::Tickets, "编辑框3"};
inline constexpr ControlId 标签4{WindowId::Tickets, "标签4"};
inline constexpr ControlId 编辑框4{WindowId::Tickets, "编辑框4"};
inline constexpr ControlId 标签5{WindowId::Tickets, "标签5"};
inline constexpr ControlId 编辑框5{WindowId::Tickets, "编辑框5"};
inline constexpr ControlId 标签6{WindowId::Tickets, "标签6"};
inline constexpr ControlId 编辑框6{WindowId::Tickets, "编辑框6"};
inline constexpr ControlId 标签7{WindowId::Tickets, "标签7"};
inline constexpr ControlId 编辑框7{WindowId::Tickets, "编辑框7"};
inline constexpr ControlId 按钮1{WindowId::Tickets, "按钮1"};
inline constexpr ControlId 按钮2{WindowId::Tickets, "按钮2"};
inline constexpr ControlId 按钮3{WindowId::Tickets, "按钮3"};
inline constexpr ControlId 编辑框8{WindowId::Tickets, "编辑框8"};
}  // namespace ticket_window

// 导入…'s preview: 标签1 the file, 编辑框1 each row with what it will do or
// why it is refused, 标签2 the count and the columns passed over, 按钮1 导入,
// 按钮2 取消.
namespace import_window {
inline constexpr ControlId 标签1{WindowId::Import, "标签1"};
inline constexpr ControlId 编辑框1{WindowId::Import, "编辑框1"};
inline constexpr ControlId 标签2{WindowId::Import, "标签2"};
inline constexpr ControlId 按钮1{WindowId::Import, "按钮1"};
inline constexpr ControlId 按钮2{WindowId::Import, "按钮2"};
}  // namespace import_window

// 全部对账单: 编辑框1 the year-month; 按钮1 打印…, 按钮2 保存为PDF…, 按钮3
// 每户一个PDF…, 按钮4 关闭; 进度条1 the progress; 标签2 what was done; 标签3
// why the PDF buttons are greyed out, where they are.
namespace month_statements_window {
inline constexpr ControlId 标签1{WindowId::MonthStatements, "标签1"};
inline constexpr ControlId 编辑框1{WindowId::MonthStatements, "编辑框1"};
inline constexpr ControlId 按钮1{WindowId::MonthStatements, "按钮1"};
inline constexpr ControlId 按钮2{WindowId::MonthStatements, "按钮2"};
inline constexpr ControlId 按钮3{WindowId::MonthStatements, "按钮3"};
inline constexpr ControlId 按钮4{WindowId::MonthStatements, "按钮4"};
inline constexpr ControlId 按钮5{WindowId::MonthStatements, "按钮5"};
inline constexpr ControlId 进度条1{WindowId::MonthStatements, "进度条1"};
inline constexpr ControlId 标签2{WindowId::MonthStatements, "标签2"};
inline constexpr ControlId 标签3{WindowId::MonthStatements, "标签3"};
}  // namespace month_statements_window

// 手机…: 编辑框1 the address (one of this computer's network cards, offered
// in a list under it), 编辑框2 the port, 按钮1 开启, 按钮2 关闭, 标签3 whether
// the server is on and where; 二维码1 the QR code of the pairing address,
// 标签4 that address, 按钮3 新配对码; 编辑框3 the phones, numbered; 编辑框4
// the number of the phone to change, 按钮4 设为送货员, 按钮5 设为老板, 按钮6
// 撤销; 编辑框5 what was done.
namespace phones_window {
inline constexpr ControlId 标签1{WindowId::Phones, "标签1"};
inline constexpr ControlId 编辑框1{WindowId::Phones, "编辑框1"};
inline constexpr ControlId 标签2{WindowId::Phones, "标签2"};
inline constexpr ControlId 编辑框2{WindowId::Phones, "编辑框2"};
inline constexpr ControlId 按钮1{WindowId::Phones, "按钮1"};
inline constexpr ControlId 按钮2{WindowId::Phones, "按钮2"};
inline constexpr ControlId 标签3{WindowId::Phones, "标签3"};
inline constexpr ControlId 二维码1{WindowId::Phones, "二维码1"};
inline constexpr ControlId 标签4{WindowId::Phones, "标签4"};
inline constexpr ControlId 按钮3{WindowId::Phones, "按钮3"};
inline constexpr ControlId 标签5{WindowId::Phones, "标签5"};
inline constexpr ControlId 编辑框3{WindowId::Phones, "编辑框3"};
inline constexpr ControlId 标签6{WindowId::Phones, "标签6"};
inline constexpr ControlId 编辑框4{WindowId::Phones, "编辑框4"};
inline constexpr ControlId 按钮4{WindowId::Phones, "按钮4"};
inline constexpr ControlId 按钮5{WindowId::Phones, "按钮5"};
inline constexpr ControlId 按钮6{WindowId::Phones, "按钮6"};
inline constexpr ControlId 编辑框5{WindowId::Phones, "编辑框5"};
}  // namespace phones_window

}  // namespace songhuo
