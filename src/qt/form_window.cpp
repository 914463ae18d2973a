#include "qt/form_window.h"

#include <algorithm>
#include <vector>

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QValidator>

#include "forms/form_layout.h"
#include "platform/input_modes.h"
#include "qt/fonts.h"
#include "qt/key_codes.h"

namespace songhuo {
namespace {

// The bar's value and maximum as the program set them, "3/12", which is
// what it reads back as: Qt's own range is 0 to 1 while the bar is empty.
constexpr const char* kShownProgress = "songhuoProgress";

void showProgress(QProgressBar& bar, int value, int maximum) {
    // A range of 0 to 0 would be Qt's busy stripes: an empty bar is drawn as 0 of 1.
    bar.setRange(0, std::max(maximum, 1));
    bar.setValue(maximum > 0 ? value : 0);
    bar.setProperty(kShownProgress, QString::number(value) + "/" + QString::number(maximum));
}

// The window's object name, as the forms name it.
QString windowName(WindowId id) {
    switch (id) {
        case WindowId::Main: return "MainWindow";
        case WindowId::Login: return "LoginWindow";
        case WindowId::Payment: return "PaymentWindow";
        case WindowId::Price: return "PriceWindow";
        case WindowId::Import: return "ImportWindow";
        case WindowId::MonthStatements: return "MonthStatementsWindow";
        case WindowId::Containers: return "ContainerWindow";
        case WindowId::Tickets: return "TicketWindow";
        case WindowId::Phones: return "PhonesWindow";
    }
    return {};
}

QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

const QString kCrLf = QStringLiteral("\r\n");

QColor colorOf(Rgb c) { return QColor(c.r, c.g, c.b); }

// Integer boxes refuse every keystroke and paste whose result would not be
// integer text; operations may still set what they like.
class IntegerValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return admitsIntegerEntry(input.toStdString()) ? Acceptable : Invalid;
    }
};

// A picture of black and white squares (ControlKind::Squares): its text the
// rows of 1 and 0, drawn as large whole-pixel modules as fit, centred on
// white. A label still, so that its text is read and set as a label's.
class SquaresLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const QStringList rows = text().split(u'\n', Qt::SkipEmptyParts);
        if (rows.isEmpty()) return;
        const int n = static_cast<int>(rows.size());
        const int module = std::max(1, std::min(width(), height()) / n);
        const int left = (width() - module * n) / 2, top = (height() - module * n) / 2;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < rows[y].size(); ++x) {
                if (rows[y][x] == u'1') p.fillRect(left + x * module, top + y * module, module, module, Qt::black);
            }
        }
    }
};

}  // namespace

// The list of choices under an edit box: a plain child of the window over
// the controls below the box, never taking the focus, so that the box keeps
// every key; a click on a row is the only input it takes.
class ChoiceList : public QListWidget {
public:
    explicit ChoiceList(QWidget* window) : QListWidget(window) {
        setFocusPolicy(Qt::NoFocus);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setUniformItemSizes(true);
        hide();
    }

    void show(QWidget* box, const QStringList& rows, int highlighted) {
        // Rows as high as a line of the box, with room around the text.
        const int rowHeight = box->fontMetrics().height() + 6;
        if (rows != this->rows()) {
            clear();
            for (const QString& row : rows) {
                auto* item = new QListWidgetItem(row, this);
                item->setSizeHint(QSize(box->width(), rowHeight));
            }
        }
        setCurrentRow(highlighted);
        if (highlighted < 0) clearSelection();
        const int height = rowHeight * static_cast<int>(rows.size()) + 2 * frameWidth();
        setGeometry(QRect(box->mapTo(parentWidget(), QPoint(0, box->height())), QSize(box->width(), height)));
        raise();
        QListWidget::show();
    }

private:
    QStringList rows() const {
        QStringList all;
        for (int i = 0; i < count(); ++i) all << item(i)->text();
        return all;
    }
};

FormWindow::FormWindow(const WindowForm& form, Runtime& runtime) : form_(form), runtime_(runtime) {
    setObjectName(windowName(form.id));
    setWindowTitle(qs(form.caption));
    build();
    move(form.stored.left, form.stored.top);
    resize(clientWidth(form), form.stored.height);
}

// Bottom to top, timers last: they stack nowhere.
void FormWindow::build() {
    for (const ControlForm* c : stackingOrder(form_)) add(*c);
    for (const ControlForm& c : form_.controls) {
        if (c.kind == ControlKind::Timer) add(c);
    }
    chainTabOrder();
}

void FormWindow::add(const ControlForm& c) {
    if (c.kind == ControlKind::Timer) {
        auto* timer = new QTimer(this);
        timer->setObjectName(qs(c.name));
        timer->setInterval(c.intervalMs);
        if (Handler h = c.onTick) connect(timer, &QTimer::timeout, this, [this, h] { h(runtime_); });
        timer->start();  // it ticks for as long as the window exists
        controls_[c.name] = timer;
        return;
    }
    const ControlForm* parent = parentOf(form_, c);
    auto* parentWidget = parent ? qobject_cast<QWidget*>(control(parent->name)) : nullptr;
    QWidget* w = buildControl(c, parentWidget ? parentWidget : this);
    w->setObjectName(qs(c.name));
    w->setGeometry(c.stored.left, c.stored.top, c.stored.width, c.stored.height);
    w->setFocusPolicy(c.tabOrder >= 0 ? Qt::StrongFocus : Qt::NoFocus);
    if (c.font) w->setFont(fontOf(*c.font));
    controls_[c.name] = w;
}

QWidget* FormWindow::buildControl(const ControlForm& c, QWidget* parent) {
    switch (c.kind) {
        case ControlKind::Edit: return buildEdit(c, parent);
        case ControlKind::Label: {
            auto* label = new QLabel(parent);
            label->setTextFormat(Qt::PlainText);  // captions are text, never markup
            label->setText(qs(c.caption));
            if (c.textColor) {
                QPalette p = label->palette();
                p.setColor(QPalette::WindowText, colorOf(*c.textColor));
                label->setPalette(p);
            }
            return label;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(qs(c.caption), parent);
            if (Handler h = c.onClick) connect(button, &QPushButton::clicked, this, [this, h] { h(runtime_); });
            return button;
        }
        case ControlKind::GroupBox: return new QGroupBox(qs(c.caption), parent);
        case ControlKind::Progress: {
            auto* bar = new QProgressBar(parent);
            bar->setTextVisible(false);
            showProgress(*bar, 0, 0);
            return bar;
        }
        case ControlKind::Squares: return new SquaresLabel(parent);
        case ControlKind::Timer: break;
    }
    return new QWidget(parent);
}

QWidget* FormWindow::buildEdit(const ControlForm& c, QWidget* parent) {
    QWidget* box = nullptr;
    if (c.multiLine) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setTabChangesFocus(true);
        edit->setReadOnly(c.mode == InputMode::ReadOnly);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setVerticalScrollBarPolicy(c.verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        if (Handler h = c.onChange) connect(edit, &QPlainTextEdit::textChanged, this, [this, h] { h(runtime_); });
        box = edit;
    } else {
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly(c.mode == InputMode::ReadOnly);
        if (c.mode == InputMode::Password) edit->setEchoMode(QLineEdit::Password);
        if (c.mode == InputMode::Integer) edit->setValidator(new IntegerValidator(edit));
        if (c.maxLength > 0) edit->setMaxLength(c.maxLength);
        if (Handler h = c.onChange) connect(edit, &QLineEdit::textChanged, this, [this, h] { h(runtime_); });
        box = edit;
    }
    if (c.textColor || c.background) {
        QPalette p = box->palette();
        if (c.textColor) p.setColor(QPalette::Text, colorOf(*c.textColor));
        if (c.background) p.setColor(QPalette::Base, colorOf(*c.background));
        box->setPalette(p);
    }
    bindKeys(box, c);
    return box;
}

void FormWindow::bindKeys(QWidget* box, const ControlForm& c) {
    if (c.onKeyDown) keyHandlers_[box] = c.onKeyDown;
    // The filter also sees the box lose the focus, which takes its list away.
    if (c.onKeyDown || c.onChoose) box->installEventFilter(this);
}

// Key-down goes to the bound handler first; the key then takes its ordinary
// effect in the box, as the handlers neither consume nor pass it on. Enter
// is the one exception, in a box of several lines: there its handler has
// acted on it (the remarks box registers the member), and a line break left
// behind would be a stray empty line the operator never meant to type.
bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (auto it = choiceLists_.find(watched->objectName().toStdString()); it != choiceLists_.end()) {
            it->second->hide();
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto it = keyHandlers_.find(watched);
        if (it != keyHandlers_.end()) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            const std::int32_t code = virtualKeyCode(key);
            it->second(runtime_, code, shiftState(key));
            if (code == kEnterKey && qobject_cast<QPlainTextEdit*>(watched)) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormWindow::chainTabOrder() {
    const std::vector<const ControlForm*> order = tabChain(form_);
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(qobject_cast<QWidget*>(control(order[i - 1]->name)),
                             qobject_cast<QWidget*>(control(order[i]->name)));
    }
    if (!order.empty()) qobject_cast<QWidget*>(control(order.front()->name))->setFocus();
}

void FormWindow::showChoices(std::string_view box, const std::vector<std::string>& rowsUtf8, int highlighted) {
    const ControlForm* c = form_.find(box);
    auto* boxWidget = qobject_cast<QWidget*>(control(box));
    if (!c || !boxWidget) return;
    auto it = choiceLists_.find(c->name);
    if (rowsUtf8.empty()) {
        if (it != choiceLists_.end()) it->second->hide();
        return;
    }
    if (it == choiceLists_.end()) {
        auto* list = new ChoiceList(this);
        list->setObjectName(qs(c->name) + "列表");
        if (ChoiceHandler h = c->onChoose) {
            connect(list, &QListWidget::clicked, this, [this, h](const QModelIndex& index) {
                if (index.isValid()) h(runtime_, index.row());
            });
        }
        it = choiceLists_.emplace(c->name, list).first;
    }
    QStringList rows;
    for (const std::string& row : rowsUtf8) rows << QString::fromStdString(row);
    it->second->show(boxWidget, rows, highlighted);
}

std::optional<int> FormWindow::shownChoice(std::string_view box) const {
    auto it = choiceLists_.find(box);
    if (it == choiceLists_.end() || it->second->isHidden()) return std::nullopt;
    return it->second->currentRow();
}

QWidget* FormWindow::choiceList(std::string_view box) const {
    auto it = choiceLists_.find(box);
    return it == choiceLists_.end() ? nullptr : it->second;
}

QObject* FormWindow::control(std::string_view name) const {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

// Several-line boxes keep their lines apart with LF; the texts of the
// program, like the files they come from, with CR LF.
std::string FormWindow::text(std::string_view name) const {
    QObject* c = control(name);
    QString s;
    if (auto* e = qobject_cast<QLineEdit*>(c)) s = e->text();
    else if (auto* e = qobject_cast<QPlainTextEdit*>(c)) s = e->toPlainText().replace(u'\n', kCrLf);
    else if (auto* l = qobject_cast<QLabel*>(c)) s = l->text();
    else if (auto* b = qobject_cast<QPushButton*>(c)) s = b->text();
    else if (auto* g = qobject_cast<QGroupBox*>(c)) s = g->title();
    else if (auto* p = qobject_cast<QProgressBar*>(c)) s = p->property(kShownProgress).toString();
    return s.toStdString();
}

void FormWindow::setProgress(std::string_view name, int value, int maximum) {
    if (auto* bar = qobject_cast<QProgressBar*>(control(name))) showProgress(*bar, value, maximum);
}

void FormWindow::setText(std::string_view name, std::string_view utf8) {
    QObject* c = control(name);
    const QString s = qs(utf8);
    if (auto* e = qobject_cast<QLineEdit*>(c)) e->setText(s);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(c)) e->setPlainText(QString(s).replace(kCrLf, QString(u'\n')));
    else if (auto* l = qobject_cast<QLabel*>(c)) l->setText(s);
    else if (auto* b = qobject_cast<QPushButton*>(c)) b->setText(s);
    else if (auto* g = qobject_cast<QGroupBox*>(c)) g->setTitle(s);
}

void FormWindow::setTextColor(std::string_view name, Rgb color) {
    auto* label = qobject_cast<QLabel*>(control(name));
    if (!label) return;
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colorOf(color));
    label->setPalette(p);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    if (Handler h = form_.onCloseRequest) {
        event->ignore();
        h(runtime_);
        return;
    }
    event->accept();
    if (onClosed) onClosed();
}

}  // namespace songhuo
