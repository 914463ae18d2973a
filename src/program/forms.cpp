// The form data of MainWindow and LoginWindow: for every control its name,
// kind, parent group box, stored left, top, width and height (relative to
// the parent), caption, colours, font, input mode, length limit, lines,
// tab-order number and bound events. The windows are built from these
// tables and nothing else.
#include "program/forms.h"

#include <array>

#include "accounts/operations.h"
#include "backup/operations.h"
#include "delivery/operations.h"
#include "forms/controls.h"
#include "forms/form_builders.h"
#include "import/import_window.h"
#include "membership/operations.h"
#include "month_end/month_statements_window.h"
#include "phones/phones_window.h"
#include "program/handlers.h"
#include "statement/operations.h"

namespace songhuo {
namespace {

using namespace form_builders;

// The large red captions 标签19 and 标签2.
constexpr LogFont kLargeFont{-64, 0, 0, 0, 400, false, false, false, 134, 3, 2, 1, 2, "宋体"};
// The details box 编辑框5: the system's default face for GB2312.
constexpr LogFont kDetailsFont{-19, 0, 0, 0, 400, false, false, false, 134, 0, 0, 0, 0, ""};

namespace m = main_window;

constexpr std::string_view kInfo = m::分组框1.name;
constexpr std::string_view kRedeem = m::分组框2.name;
constexpr std::string_view kMember = m::分组框3.name;
constexpr std::string_view kReports = m::分组框4.name;
constexpr std::string_view kAccounts = m::分组框5.name;

const std::array kMainControls{
    // Delivery area.
    label(m::标签1, kTop, {16, 8, 80, 24}, "客户名称："),
    label(m::标签15, kTop, {73, 8, 135, 24}, "（必须填写一致、正确）", kRed),
    with(edit(m::编辑框1, kTop, {16, 35, 216, 24}, 0), [](ControlForm& c) {
        c.onKeyDown = customerKeyDown;
        c.onChange = customerChanged;
        c.onChoose = customerChosen;
    }),
    button(m::按钮5, kTop, {240, 34, 96, 24}, " 查 询", 4, customerQuery),
    // "新客户" while the customer box names no ledger, in the free space
    // right of the query button.
    label(m::标签20, kTop, {344, 38, 64, 20}, "", kRed),
    label(m::标签16, kTop, {20, 64, 76, 24}, "送货数量："),
    with(edit(m::编辑框13, kTop, {104, 64, 128, 24}, 1, M::Integer), [](ControlForm& c) {
        c.onKeyDown = quantityKeyDown;
        c.onChange = quantityChanged;
    }),
    button(m::按钮4, kTop, {240, 65, 96, 24}, "数量增加", 4, deliverQuantity),
    // The empties a delivery takes back, right of the quantity's button:
    // the quantity itself while it is typed (a swap costs no key), changed
    // only where fewer or more come back; below it what the customer then
    // holds. Tab reaches the box last, so that the way from box to box
    // stays as it always was.
    label(m::标签22, kTop, {344, 66, 40, 20}, "收回："),
    with(edit(m::编辑框18, kTop, {384, 64, 56, 24}, 1113, M::Integer), [](ControlForm& c) {
        c.onKeyDown = quantityKeyDown;
        c.onChange = returnedChanged;
    }),
    label(m::标签23, kTop, {340, 100, 128, 20}, ""),
    label(m::标签24, kTop, {340, 120, 128, 16}, ""),
    label(m::标签10, kTop, {21, 96, 35, 24}, "时间："),
    edit(m::编辑框15, kTop, {64, 96, 80, 24}, 2),
    edit(m::编辑框16, kTop, {152, 96, 80, 24}, 3),
    button(m::按钮1, kTop, {240, 96, 96, 24}, "查询当日", 4, queryDayFile),

    // Top-right strip. 编辑框17 keeps every default: no colours of its own.
    ControlForm{.name = m::编辑框17.name, .kind = K::Edit, .stored = {448, 8, 128, 24}, .tabOrder = 0},
    with(label(m::标签19, kTop, {496, 8, 160, 72}, "积分：", kRed), [](ControlForm& c) { c.font = &kLargeFont; }),
    with(label(m::标签2, kTop, {653, 10, 193, 72}, "", kRed), [](ControlForm& c) { c.font = &kLargeFont; }),
    label(m::标签17, kTop, {504, 81, 384, 24}, "当前时间：", kBlue),
    ControlForm{.name = m::时钟1.name, .kind = K::Timer, .stored = {888, 32, 40, 32}, .onTick = refreshClock,
                .intervalMs = 1000},

    // Information area.
    groupBox(m::分组框1, {16, 136, 320, 296}, "功能信息"),
    edit(m::编辑框2, kInfo, {48, 24, 224, 24}, 1111, M::ReadOnly),
    label(m::标签4, kTop, {25, 163, 32, 24}, "名称："),
    label(m::标签3, kInfo, {9, 56, 32, 24}, "月："),
    edit(m::编辑框3, kTop, {65, 192, 223, 24}, 1111, M::ReadOnly),
    label(m::标签5, kTop, {25, 226, 32, 24}, "总："),
    edit(m::编辑框4, kTop, {65, 226, 223, 24}, 1111, M::ReadOnly),
    label(m::标签6, kInfo, {8, 114, 32, 24}, "详细："),
    with(edit(m::编辑框5, kInfo, {7, 136, 305, 152}, 1111, M::ReadOnly), [](ControlForm& c) {
        c.font = &kDetailsFont;
        c.multiLine = true;
        c.verticalScrollBar = true;
    }),

    // Redemption area.
    groupBox(m::分组框2, {470, 136, 202, 296}, "兑换信息"),
    label(m::标签7, kRedeem, {10, 16, 56, 32}, "当前积分："),
    edit(m::编辑框6, kRedeem, {71, 19, 99, 24}, 0, M::Integer),
    label(m::标签8, kRedeem, {10, 56, 56, 24}, "需要积分："),
    edit(m::编辑框7, kRedeem, {71, 56, 99, 24}, 0, M::Integer),
    label(m::标签9, kRedeem, {10, 93, 56, 24}, "兑换物品："),
    edit(m::编辑框8, kTop, {542, 229, 99, 24}, 0),
    button(m::按钮2, kRedeem, {82, 150, 104, 24}, "确定兑换", 0, redeemPoints),

    // Member area.
    groupBox(m::分组框3, {680, 136, 232, 296}, "添加会员"),
    label(m::标签11, kMember, {16, 24, 40, 24}, "卡号："),
    with(edit(m::编辑框9, kMember, {64, 23, 120, 24}, 0), [](ControlForm& c) {
        c.maxLength = 7;
        c.onKeyDown = cardKeyDown;
    }),
    label(m::标签12, kTop, {696, 193, 40, 24}, "姓名："),
    with(edit(m::编辑框10, kTop, {744, 192, 120, 24}, 0), onKey(nameKeyDown)),
    label(m::标签13, kTop, {696, 225, 40, 24}, "手机："),
    with(edit(m::编辑框11, kTop, {744, 224, 120, 24}, 0), onKey(phoneKeyDown)),
    label(m::标签14, kTop, {696, 257, 40, 24}, "积分："),
    with(edit(m::编辑框12, kTop, {744, 256, 120, 24}, 0), onKey(pointsKeyDown)),
    label(m::标签18, kTop, {696, 289, 40, 24}, "备注："),
    with(edit(m::编辑框14, kTop, {744, 288, 120, 88}, 0), [](ControlForm& c) {
        c.multiLine = true;
        c.onKeyDown = remarksKeyDown;
    }),
    button(m::按钮3, kMember, {113, 248, 104, 24}, "添加会员", 0, addMember),

    // Reports and backups: in the free space below the redemption and member
    // areas, clear of the information area, which start-up stretches down
    // the screen. Tab reaches them last.
    groupBox(m::分组框4, {470, 440, 442, 64}, "报表与备份"),
    button(m::按钮6, kReports, {16, 26, 104, 24}, "对账单", 1112, openStatement),
    button(m::按钮7, kReports, {169, 26, 104, 24}, "统计图", 1112, openMonthChart),
    button(m::按钮8, kReports, {322, 26, 104, 24}, "立即备份", 1112, backupNow),

    // What the customer owes after a delivery: under the totals 编辑框3
    // and 编辑框4, as wide as they are, in the free line right of 详细：
    // above the details box, where the largest figure with the longest
    // words (预存已用完，欠：99,999,999.99) fits whole.
    label(m::标签21, kTop, {64, 250, 224, 21}, "", kRed),
    // Accounts: in the free strip between the information and redemption
    // areas, the group of the accounts' windows and the delivery note. Tab
    // reaches them last.
    groupBox(m::分组框5, {344, 252, 118, 188}, "账款"),
    button(m::按钮9, kAccounts, {11, 16, 96, 20}, "收款…", 1112, openPaymentWindow),
    button(m::按钮10, kAccounts, {11, 37, 96, 20}, "单价…", 1112, openPriceWindow),
    button(m::按钮11, kAccounts, {11, 58, 96, 20}, "应收款", 1112, openReceivables),
    button(m::按钮14, kAccounts, {11, 79, 96, 20}, "全部对账单…", 1112, openMonthStatements),
    button(m::按钮12, kAccounts, {11, 100, 96, 20}, "送货单…", 1112, printDeliveryNote),
    button(m::按钮13, kAccounts, {11, 121, 96, 20}, "导入…", 1112, importFromSpreadsheet),
    button(m::按钮15, kAccounts, {11, 142, 96, 20}, "回桶/押金…", 1112, openContainerWindow),
    button(m::按钮16, kAccounts, {11, 163, 96, 20}, "水票…", 1112, openTicketWindow),
    // The phones on the shop's network: right under the group 账款, which
    // has no room left, clear of the reports' group beside it.
    button(m::按钮17, kTop, {355, 446, 96, 22}, "手机…", 1112, openPhonesWindow),
};

namespace l = login_window;

const std::array kLoginControls{
    with(edit(l::编辑框1, kTop, {48, 40, 264, 32}, 0, M::Password), onKey(passwordKeyDown)),
    button(l::按钮1, kTop, {208, 80, 104, 40}, "登陆", 0, checkLoginPassword),
    label(l::标签1, kTop, {232, 128, 72, 24}, "直接登录！！", kRed),
};

}  // namespace

const WindowForm MainWindow{WindowId::Main, "送货明细", {0, 0, 360, 521}, false, onMainWindowCreated, nullptr,
                            kMainControls};

const WindowForm LoginWindow{WindowId::Login, "请输入管理密码", {50, 50, 380, 250}, true, nullptr,
                             onLoginCloseRequest, kLoginControls};

}  // namespace songhuo
