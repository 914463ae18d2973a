// A window built from its form: every control of the table with its form
// name as object name, at its stored place (children of a group box placed
// within it), with its caption, colours, font, input mode, length limit,
// lines and scroll bar, Tab order and bound events. Nothing about a control
// comes from anywhere but the form.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QWidget>

#include "forms/form.h"
#include "forms/form_layout.h"

namespace songhuo {

class Runtime;
class ChoiceList;

class FormWindow : public QWidget {
public:
    FormWindow(const WindowForm& form, Runtime& runtime);

    const WindowForm& form() const { return form_; }
    // The control of this form name (a widget, or the timer); nullptr where
    // the form has none.
    QObject* control(std::string_view name) const;

    // An edit box's content or the caption of a label, button or group box,
    // as UTF-8. Several-line boxes give and take line ends as CR LF.
    std::string text(std::string_view name) const;
    void setText(std::string_view name, std::string_view utf8);
    void setTextColor(std::string_view name, Rgb color);
    // A progress bar at value of maximum (Host::setProgress). It reads back
    // as set, "0/0" where empty, though Qt draws an empty bar as 0 of 1 (0
    // to 0 would be its busy stripes).
    void setProgress(std::string_view name, int value, int maximum);

    // The list of choices under an edit box (see Host::showChoices), and its
    // highlighted row; nothing while no list is up.
    void showChoices(std::string_view box, const std::vector<std::string>& rowsUtf8, int highlighted);
    std::optional<int> shownChoice(std::string_view box) const;
    // The list widget of a box, once it has been shown; nullptr before.
    QWidget* choiceList(std::string_view box) const;

    // Runs once a close request that no handler takes has closed the window.
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void add(const ControlForm& c);
    QWidget* buildControl(const ControlForm& c, QWidget* parent);
    QWidget* buildEdit(const ControlForm& c, QWidget* parent);
    void bindKeys(QWidget* box, const ControlForm& c);
    void chainTabOrder();

    const WindowForm& form_;
    Runtime& runtime_;
    std::map<std::string_view, QObject*> controls_;
    std::map<QObject*, KeyHandler> keyHandlers_;
    std::map<std::string_view, ChoiceList*> choiceLists_;
};

}  // namespace songhuo
