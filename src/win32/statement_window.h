// The window of a customer's statement (对账单) for a month: the customer
// and month boxes and 查看 over the report window's heading, notes, list and
// buttons (report_window.h). With money where the customer has accounts.
#pragma once

#include <optional>
#include <string_view>

#include "delivery/delivery_log.h"
#include "statement/statement.h"
#include "win32/report_window.h"

namespace songhuo {

class StatementWindow : public ReportWindow, public OneOpen<StatementWindow> {
public:
    static constexpr int kCustomer = kFirstBox;
    static constexpr int kYearMonth = kSecondBox;
    static constexpr int kDeliveryNote = kOwnAction;  // 送货单…
    static constexpr int kCopyPicture = kSecondOwnAction;  // 复制为图片
    static constexpr int kSavePicture = kThirdOwnAction;   // 保存为图片…

    // The open window, created where there is none, shown and in front.
    static StatementWindow& show(Runtime& runtime);

    // Fills the boxes and shows the statement they name.
    void lookUp(std::string_view customerUtf8, std::string_view yearMonthUtf8);
    const Statement& statement() const { return state_.statement(); }

private:
    explicit StatementWindow(Runtime& runtime);
    ~StatementWindow() override;
    const ReportWindowState& state() const override { return state_; }
    void createBoxes() override;
    void layOutBoxes(int y, int row, int width) override;
    void refresh() override;
    // 送货单…: the note of the delivery in the selected row
    // (statement/statement_delivery.h); disabled on any other row. And the
    // statement as a picture, copied or saved (report_window_state.h).
    void ownAction(int id) override;
    void selectionChanged() override;
    // The row chosen in the list, once a statement is shown.
    std::optional<std::size_t> selectedRow() const;

    StatementWindowState state_;
};

}  // namespace songhuo
