// The controls of the open Qt windows as the checks of layout see them:
// each widget that is a control of its own (not a part of another, as a
// table's scroll bars are), its place in its window, and the room its text
// takes in its font beside the room the style leaves it.
#include "shown_controls.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTextDocument>

namespace songhuo::testing {
namespace {

using Shown = window_cases::WindowsUnderTest::ShownControl;

bool isControl(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QProgressBar*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w);
}

// A widget drawn by the window itself (a preview, a chart): one without
// widgets of its own.
bool isDrawnArea(const QWidget* w) { return w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty(); }

// Within a control: a part of it, not a control of the window's.
bool withinAControl(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (isControl(p) && !qobject_cast<const QGroupBox*>(p)) return true;
    }
    return false;
}

void measure(QWidget* w, Shown& s) {
    const QFontMetrics fm(w->font());
    // What is drawn: on one line, up to the last character's ink (the blank
    // right half of a full-width "：" may lie past the edge).
    auto lines = [&](const QString& text, int width, int flags) {
        const QRect r = fm.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20), flags, text);
        s.textWidth = r.width();
        s.textHeight = r.height();
        if (!(flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere)) && !text.isEmpty() && !text.contains(u'\n')) {
            s.textWidth -= std::max(0, fm.rightBearing(text.back()));
        }
    };
    if (auto* l = qobject_cast<QLabel*>(w)) {
        s.text = l->text().toStdString();
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        lines(l->text(), room.width(), int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0));
        s.roomWidth = room.width();
        s.roomHeight = room.height();
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        s.text = b->text().toStdString();
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const bool box = qobject_cast<QCheckBox*>(b) != nullptr;
        const QRect room = w->style()->subElementRect(box ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents,
                                                      &option, w);
        lines(b->text(), room.width(), Qt::AlignLeft);
        s.roomWidth = room.width();
        s.roomHeight = room.height();
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        s.text = g->title().toStdString();
        s.holdsOthers = true;
        QStyleOptionGroupBox option;
        option.initFrom(g);
        option.text = g->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = w->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, w);
        lines(g->title(), w->width(), Qt::AlignLeft);
        s.textWidth = label.left() + s.textWidth;  // from the box's left edge
        s.roomWidth = w->width();
        s.roomHeight = w->height();
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        s.text = e->text().toStdString();
        // Qt's own inset of a line edit's text: its frame, its margins and
        // two pixels each side.
        const int frame = e->hasFrame() ? w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) : 0;
        const QMargins m = e->textMargins();
        lines(e->text(), 1 << 20, Qt::AlignLeft);
        s.roomWidth = w->width() - 2 * frame - m.left() - m.right() - 4;
        s.roomHeight = w->height() - 2 * frame;
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        s.text = c->currentText().toStdString();
        QStyleOptionComboBox option;
        option.initFrom(c);
        option.editable = c->isEditable();
        option.frame = c->hasFrame();
        option.currentText = c->currentText();
        const QRect room = w->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, w);
        lines(c->currentText(), 1 << 20, Qt::AlignLeft);
        s.roomWidth = room.width();
        s.roomHeight = room.height();
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        // A box without a scroll bar must show all it holds.
        if (t->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) return;
        s.text = t->toPlainText().toStdString();
        const int margin = static_cast<int>(t->document()->documentMargin());
        const QRect room = t->viewport()->rect().adjusted(margin, margin, -margin, -margin);
        lines(t->toPlainText(), room.width(), Qt::AlignLeft | Qt::TextWrapAnywhere);
        s.roomWidth = room.width();
        s.roomHeight = room.height();
    }
}

}  // namespace

bool isProgramWindow(const QWidget* w) {
    if (!w->isVisible() || !w->isWindow()) return false;
    if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) return false;
    // The system's dialogs (files, printing, messages) are Qt's, not ours.
    return !qobject_cast<const QFileDialog*>(w) && !qobject_cast<const QMessageBox*>(w) &&
           !w->inherits("QPrintDialog") && !w->inherits("QPageSetupDialog");
}

std::vector<Shown> shownControls() {
    std::vector<Shown> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!isProgramWindow(window)) continue;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window) || w->isWindow()) continue;
            if (!isControl(w) && !isDrawnArea(w)) continue;
            if (withinAControl(w, window)) continue;
            Shown s;
            s.window = window->windowTitle().toStdString();
            s.name = w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString();
            const QPoint at = w->mapTo(window, QPoint(0, 0));
            s.left = at.x();
            s.top = at.y();
            s.right = at.x() + w->width();
            s.bottom = at.y() + w->height();
            measure(w, s);
            if (w->objectName().isEmpty() && !s.text.empty()) s.name += " " + s.text;
            shown.push_back(std::move(s));
        }
    }
    return shown;
}

}  // namespace songhuo::testing
