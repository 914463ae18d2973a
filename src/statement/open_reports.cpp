// The buttons 对账单 and 统计图 of MainWindow, and the reads of their windows.
#include <optional>

#include "delivery/delivery_files.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "platform/names.h"
#include "statement/month_chart.h"
#include "statement/operations.h"

namespace songhuo {
namespace {

namespace m = main_window;

// The customer box, or where it is empty the customer-name display, which
// holds the customer of the last delivery or query.
Text chosenCustomer(const Runtime& rt) {
    // A box that yields no text counts as empty here, so the display is tried next.
    Text customer = rt.getText(m::编辑框1).value_or(Text{});
    if (customer.empty()) customer = rt.getText(m::编辑框2).value_or(Text{});
    return customer;
}

// Shows the problem and puts the focus in the box to correct. True means the caller must stop;
// without a problem nothing is shown.
bool refused(Runtime& rt, const std::optional<Text>& problem, ControlId box) {
    if (!problem) return false;
    rt.showMessage(*problem, 0, "错误"_gbk);
    rt.setFocus(box);
    return true;
}

}  // namespace

std::optional<Text> customerProblem(const Text& customer) {
    if (customer.empty()) return "请先填写客户名称。"_gbk;
    if (auto phrase = customerNameProblem(customer)) return inputProblem("客户名称"_gbk, *phrase);
    return std::nullopt;
}

std::optional<Text> monthProblem(const Text& yearMonth) {
    if (yearMonth.empty()) return "请先填写年月。"_gbk;
    // The text is checked as a file name with the ending .csv. No calendar check is made here, so
    // the month readers must cope with a text that names no month.
    if (auto phrase = fileNameProblem(yearMonth, ".csv")) return inputProblem("年月"_gbk, *phrase);
    return std::nullopt;
}

std::variant<LookUp, Text> lookUpTexts(std::string_view customerUtf8, std::string_view yearMonthUtf8,
                                       bool customerRequired) {
    // Both texts are converted first, but the month is reported first where both are wrong.
    const std::optional<Text> customer = encodeGbk(customerUtf8), yearMonth = encodeGbk(yearMonthUtf8);
    if (!yearMonth) return inputProblem("年月"_gbk, unencodablePhrase());
    if (auto problem = monthProblem(*yearMonth)) return *problem;
    if (!customer) return inputProblem("客户名称"_gbk, unencodablePhrase());
    // An optional customer may be left empty, but a name that is filled in has to pass the same
    // check as a required one.
    if (customerRequired || !customer->empty()) {
        if (auto problem = customerProblem(*customer)) return *problem;
    }
    return LookUp{*customer, *yearMonth};
}

void openStatement(Runtime& rt) {
    const std::optional<Text> yearMonth = rt.getText(m::编辑框15);
    // A box without a value is reported as unencodable text. Once this test is passed yearMonth
    // holds a value, which the dereferences below rely on.
    if (refused(rt, yearMonth ? monthProblem(*yearMonth) : inputProblem("年月"_gbk, unencodablePhrase()),
                m::编辑框15)) {
        return;
    }
    const Text customer = chosenCustomer(rt);
    // The focus goes to the customer box even when the refused name came from the display, because
    // chosenCustomer prefers what is typed there.
    if (refused(rt, customerProblem(customer), m::编辑框1)) return;
    rt.host().showStatement(decodeGbk(customer), decodeGbk(*yearMonth));
}

void openMonthChart(Runtime& rt) {
    const std::optional<Text> yearMonth = rt.getText(m::编辑框15);
    // Unlike the customer, the month is essential to the chart, so a bad one stops the opening
    // here.
    if (refused(rt, yearMonth ? monthProblem(*yearMonth) : inputProblem("年月"_gbk, unencodablePhrase()),
                m::编辑框15)) {
        return;
    }
    // The chart shows every customer's day totals anyway; a customer who
    // cannot be looked up just adds no bars.
    Text customer = chosenCustomer(rt);
    if (customerProblem(customer)) customer.clear();
    rt.host().showMonthChart(decodeGbk(*yearMonth), decodeGbk(customer));
}

MonthChart loadMonthChart(Runtime& rt, const Text& yearMonth, const Text& customer) {
    // One StagedFiles serves both reads, so keep the day totals and the customer's sums on this
    // same object.
    StagedFiles files = rt.stageFiles();
    MonthChart chart{monthDayTotals(files, rt.runDirectory(), yearMonth), {}};
    if (!customer.empty()) chart.customerSums = customerDailySums(files, rt.runDirectory(), customer, yearMonth);
    return chart;
}

}  // namespace songhuo
