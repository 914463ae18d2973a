/*
 * Turns the text of a report window's boxes into a finished report and keeps it for the copy, save
 * and delivery note actions. Each look-up checks its boxes first and ends with a message if one is
 * at fault, before any member is changed. It then loads the data, builds the table, lays it out as
 * pages under the business's name, and passes table, CSV, file stem and pages to show() together.
 * The month chart shares the box check but returns its view to the caller, with nothing kept here.
 */
#include "accounts/report_window_state.h"

#include <variant>

#include "accounts/delivery_note.h"
#include "accounts/holdings_view.h"
#include "accounts/kept_accounts.h"
#include "accounts/operations.h"
#include "accounts/receivables_view.h"
#include "accounts/report_pages.h"
#include "money/price_book.h"
#include "platform/names.h"
#include "forms/runtime.h"
#include "statement/operations.h"
#include "statement/statement_delivery.h"

namespace songhuo {
namespace {

// The name a save dialog offers, without its suffix.
template <class Report, class NameOf>
std::string stemOf(const Report& report, NameOf nameOf) {
    // For 7 May 2024 the receivables' name comes back as "应收款-2024年5月7日." and leaves as
    // "应收款-2024年5月7日"; pop_back takes one byte, so nameOf must end its result with the dot.
    std::string stem = nameOf(report, "");
    stem.pop_back();  // the dot before the empty suffix
    return stem;
}

// An empty result means the operator has already been told why, so callers just return.
std::optional<LookUp> lookUpBoxes(Runtime& rt, std::string_view customerUtf8, std::string_view yearMonthUtf8,
                                  bool customerRequired) {
    auto texts = lookUpTexts(customerUtf8, yearMonthUtf8, customerRequired);
    if (const Text* problem = std::get_if<Text>(&texts)) {
        rt.showMessage(*problem, 0, "错误"_gbk);
        return std::nullopt;
    }
    return std::get<LookUp>(std::move(texts));
}

// The business as the pages name it: 单价.ini's [商家].
PriceBook businessOf(Runtime& rt) {
    // Read anew at each look-up, as nothing is kept here between them.
    StagedFiles files = rt.stageFiles();
    return readPriceBook(files, rt.runDirectory());
}

}  // namespace

std::string ReportWindowState::offeredName(std::string_view suffix) const {
    return offeredFileName(report_.fileStem, suffix);
}

void ReportWindowState::copyPicture(Runtime& rt) const {
    if (pictureAllowed()) rt.host().copyPicture(report_.pages);
}

void ReportWindowState::savePicture(Runtime& rt) const {
    if (!pictureAllowed()) return;
    // A cancelled dialog gives no path, and nothing is written.
    const std::optional<Path> path = rt.host().chooseFileToSave("保存为图片", "PNG 图片", "png", offeredName("png"));
    if (path) rt.host().savePicture(*path, report_.pages);
}

void ReportWindowState::show(ShownReport report) {
    // Replaced as a whole, so that the table, CSV, name and pages come from one look-up; shown_ is
    // never reset.
    report_ = std::move(report);
    shown_ = true;
}

bool StatementWindowState::lookUp(Runtime& rt, std::string_view customerUtf8, std::string_view yearMonthUtf8) {
    const std::optional<LookUp> chosen = lookUpBoxes(rt, customerUtf8, yearMonthUtf8, true);
    if (!chosen) return false;
    statement_ = loadStatement(rt, chosen->customer, chosen->yearMonth);
    const PriceBook business = businessOf(rt);
    ReportView view = statementView(statement_);
    std::vector<PageLayout> pages =
        reportPages(view, statementFrame(statement_, business.businessName, business.businessPhone));
    // The view is moved away here, so the pages had to be laid out from it above.
    show({std::move(view), statementCsv(statement_), stemOf(statement_, statementFileName), std::move(pages)});
    return true;
}

bool StatementWindowState::deliveryNoteAllowed(std::optional<std::size_t> row) const {
    return shown() && row && deliveryOfRow(statement_, *row).has_value();
}

void StatementWindowState::deliveryNote(Runtime& rt, std::optional<std::size_t> row) const {
    // The same test as deliveryNoteAllowed, made again so that a call without a delivery's row
    // ends in the message below; row is tested before it is dereferenced.
    const std::optional<LoggedDelivery> delivery = shown() && row ? deliveryOfRow(statement_, *row) : std::nullopt;
    if (!delivery) {
        rt.host().showMessage("请先在表中选中一笔送货。", 0, "提示");
        return;
    }
    openDeliveryNote(rt, *delivery);
}

bool ReceivablesWindowState::lookUp(Runtime& rt, std::string_view dateUtf8) {
    const auto date = receivablesDate(dateUtf8);
    if (const Text* problem = std::get_if<Text>(&date)) {
        rt.showMessage(*problem, 0, "错误"_gbk);
        return false;
    }
    // This branch leaves receivables_ as the last receivables look-up set it.
    if (list_ != ReportList::Receivables) {
        const PriceBook business = businessOf(rt);
        // Printed as the receivables are, its title and date at the foot.
        auto shown = [&](ReportView view, std::string stem) {
            // Needs two heading lines, the second starting with the label: its 9 UTF-8 bytes are
            // cut by length, so "日期：2024年5月7日" leaves "2024年5月7日".
            const PageFrame frame{business.businessName, business.businessPhone,
                                  view.headingLines[0] + "  " + view.headingLines[1].substr(std::string("日期：").size())};
            std::vector<PageLayout> pages = reportPages(view, frame);
            // Made before the view is moved into the report.
            std::string csv = reportViewCsv(view);
            show({std::move(view), std::move(csv), std::move(stem), std::move(pages)});
        };
        StagedFiles files = rt.stageFiles();
        if (list_ == ReportList::Containers) {
            const ContainerList l = buildContainerList(files, rt.runDirectory(), keptAccounts(rt), std::get<Date>(date));
            shown(containerListView(l), stemOf(l, containerListFileName));
        } else {
            // Reached for any list but the two tested above, so a new ReportList value needs its
            // own branch.
            const TicketList l = buildTicketList(files, rt.runDirectory(), keptAccounts(rt), std::get<Date>(date));
            shown(ticketListView(l), stemOf(l, ticketListFileName));
        }
        return true;
    }
    receivables_ = loadReceivables(rt, std::get<Date>(date));
    const PriceBook business = businessOf(rt);
    ReportView view = receivablesView(receivables_);
    std::vector<PageLayout> pages =
        reportPages(view, receivablesFrame(receivables_, business.businessName, business.businessPhone));
    show({std::move(view), receivablesCsv(receivables_), stemOf(receivables_, receivablesFileName), std::move(pages)});
    return true;
}

std::optional<MonthChartView> lookUpMonthChart(Runtime& rt, std::string_view customerUtf8,
                                               std::string_view yearMonthUtf8) {
    // With false, an empty customer passes the check and goes on to the chart as it is.
    const std::optional<LookUp> chosen = lookUpBoxes(rt, customerUtf8, yearMonthUtf8, false);
    if (!chosen) return std::nullopt;
    return monthChartView(loadMonthChart(rt, chosen->yearMonth, chosen->customer), chosen->yearMonth,
                          chosen->customer);
}

}  // namespace songhuo
