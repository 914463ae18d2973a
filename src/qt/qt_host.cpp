#include "qt/qt_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QLineEdit>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QProxyStyle>
#include <QScreen>

#include "qt/fonts.h"
#include "qt/page_documents.h"
#include "qt/save_files.h"
#include "statement/statement_view.h"

namespace songhuo {
namespace {

QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The platform's look, with password boxes that show "*" for every
// character at once.
class ProgramStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The icon of the Windows message-box styles (their 0xF0 bits).
QMessageBox::Icon iconOf(int style) {
    switch (style & 0xF0) {
        case 16: return QMessageBox::Critical;
        case 32: return QMessageBox::Question;
        case 48: return QMessageBox::Warning;
        case 64: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

}  // namespace

QtHost::QtHost(std::filesystem::path dataFolder)
    : FormWindowsHost([this] {
          QMetaObject::invokeMethod(doneReceiver_.get(), [this] { runDones(); }, Qt::QueuedConnection);
      }),
      dataFolder_(std::move(dataFolder)) {
    Q_ASSERT(qApp);
    installProgramFonts();
    if (!dynamic_cast<ProgramStyle*>(QApplication::style())) QApplication::setStyle(new ProgramStyle);
    QApplication::setWindowIcon(QIcon(":/songhuo/songhuo.xpm"));
    // The program ends when its first window closes, through endProgram;
    // Qt must not end a loop on its own when a window goes.
    QApplication::setQuitOnLastWindowClosed(false);
}

QtHost::~QtHost() {
    // Work handed over is finished first (a backup half-written is none);
    // the dones not yet run are dropped, since the runtime they would tell
    // may be gone.
    stopBackgroundWork();
    delete statement_.data();
    delete chart_.data();
    delete receivables_.data();
    for (auto& [id, w] : windows_) delete w.data();
}

FormWindow* QtHost::window(WindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.data();
}

FormWindow* QtHost::build(const WindowForm& form) {
    if (!runtime_) qFatal("no runtime attached to the host");
    if (FormWindow* old = window(form.id)) delete old;
    auto* w = new FormWindow(form, *runtime_);
    const WindowId id = form.id;
    w->onClosed = [this, id] {
        if (id == first_) {
            firstClosed_ = true;
            if (messageLoop_) messageLoop_->quit();
        } else {
            destroyWindow(id);  // a closed window is gone
        }
    };
    windows_[id] = w;
    return w;
}

FormWindow* QtHost::show(const WindowForm& form) {
    FormWindow* w = build(form);
    w->show();
    return w;
}

void QtHost::loadFirstWindow(const WindowForm& form) {
    FormWindow* w = build(form);
    first_ = form.id;
    firstClosed_ = false;
    if (form.visible) w->show();
    if (form.onCreated) form.onCreated(*runtime_);
}

void QtHost::runMessageLoop() {
    if (!first_ || firstClosed_ || !window(*first_)) return;
    QEventLoop loop;
    messageLoop_ = &loop;
    loop.exec();
    messageLoop_ = nullptr;
}

void QtHost::loadWindow(const WindowForm& form, bool modal) {
    QPointer<FormWindow> w = build(form);
    if (modal) w->setWindowModality(Qt::ApplicationModal);
    w->show();
    if (form.onCreated) form.onCreated(*runtime_);
    if (!modal || !w || window(form.id) != w) return;
    QEventLoop loop;
    modalWaits_[form.id] = &loop;
    loop.exec();
    modalWaits_.erase(form.id);
    // Out of the loop no handler of the window is running any more.
    delete w.data();
}

void QtHost::destroyWindow(WindowId id) {
    FormWindow* w = window(id);
    windows_.erase(id);
    if (!w) return;
    w->hide();
    // A handler of the window may be running: the window goes once it has
    // returned, by the modal wait that ends here or by the event loop.
    if (auto wait = modalWaits_.find(id); wait != modalWaits_.end()) {
        wait->second->quit();
    } else {
        w->deleteLater();
    }
}

void QtHost::setVisible(WindowId id, bool visible) {
    FormWindow* w = window(id);
    if (!w) return;
    w->setVisible(visible);
    if (visible) {
        w->raise();
        w->activateWindow();
    }
}

void QtHost::setGeometry(WindowId id, Geometry what, int pixels) {
    FormWindow* w = window(id);
    if (!w) return;
    // Left and top place the frame; the height is the client area's.
    switch (what) {
        case Geometry::Left: w->move(pixels, w->pos().y()); break;
        case Geometry::Top: w->move(w->pos().x(), pixels); break;
        case Geometry::Height: w->resize(w->width(), std::max(pixels, 0)); break;
    }
}

void QtHost::setGeometry(ControlId id, Geometry what, int pixels) {
    QWidget* c = widget(id);
    if (!c) return;
    switch (what) {
        case Geometry::Left: c->move(pixels, c->y()); break;
        case Geometry::Top: c->move(c->x(), pixels); break;
        case Geometry::Height: c->resize(c->width(), std::max(pixels, 0)); break;
    }
}

QWidget* QtHost::widget(ControlId id) const {
    FormWindow* w = window(id.window);
    return w ? qobject_cast<QWidget*>(w->control(id.name)) : nullptr;
}

// A one-line box that the program moves the focus into has its text
// selected, as Tab would leave it: the quantity box keeps the last quantity,
// and the next one typed must replace it, not run on from it (10 then 05
// must not become 1005).
void QtHost::setFocus(ControlId id) {
    QWidget* c = widget(id);
    if (!c) return;
    c->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(c)) line->selectAll();
}

void QtHost::setEnabled(ControlId id, bool enabled) {
    if (QWidget* c = widget(id)) c->setEnabled(enabled);
}

QWidget* QtHost::messageParent() const {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (WindowId id : kMessageOwners) {
        FormWindow* w = window(id);
        if (w && w->isVisible()) return w;
    }
    return nullptr;
}

void QtHost::showMessage(std::string_view textUtf8, int style, std::string_view titleUtf8) {
    QMessageBox box(iconOf(style), qs(titleUtf8), qs(textUtf8), QMessageBox::Ok, messageParent());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

namespace {

// Each opens once and is brought to the front again; closing deletes it.
template <typename Window>
Window* openOnce(QPointer<Window>& window, Runtime* runtime) {
    if (!runtime) qFatal("no runtime attached to the host");
    if (!window) {
        window = new Window(*runtime);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window.data();
}

}  // namespace

void QtHost::showStatement(std::string_view customer, std::string_view yearMonth) {
    openOnce(statement_, runtime_)->lookUp(qs(customer), qs(yearMonth));
}

void QtHost::showMonthChart(std::string_view yearMonth, std::string_view customer) {
    openOnce(chart_, runtime_)->lookUp(qs(yearMonth), qs(customer));
}

void QtHost::showDeliveryNote(const PrintedPage& page) { openOnce(deliveryNote_, runtime_)->showPage(page); }
void QtHost::showReceivables(std::string_view date, ReportList list) {
    openOnce(receivables_, runtime_)->lookUp(qs(date), list);
}

std::optional<std::filesystem::path> QtHost::chooseFileToOpen(std::string_view title, std::string_view kind,
                                                              std::string_view pattern) {
    const QString filter = qs(kind) + " (" + qs(pattern) + ");;所有文件 (*)";
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), qs(title), QString(), filter);
    if (path.isEmpty()) return std::nullopt;
    return std::filesystem::path(path.toStdString());  // UTF-8, as the file system names it
}

std::optional<std::filesystem::path> QtHost::chooseFileToSave(std::string_view title, std::string_view kind,
                                                              std::string_view suffix, std::string_view offeredName) {
    const QString filter = qs(kind) + " (*." + qs(suffix) + ")";
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), qs(title),
                                                      QDir(saveDialogFolder()).filePath(qs(offeredName)), filter);
    if (path.isEmpty()) return std::nullopt;
    rememberSaveFolder(path);
    return std::filesystem::path(withSuffix(path.toStdString(), suffix));
}

std::optional<std::filesystem::path> QtHost::chooseFolder(std::string_view title) {
    const QString folder = QFileDialog::getExistingDirectory(QApplication::activeWindow(), qs(title), saveDialogFolder());
    if (folder.isEmpty()) return std::nullopt;
    rememberSaveFolder(QDir(folder).filePath("."));
    return std::filesystem::path(folder.toStdString());
}

void QtHost::setProgress(ControlId bar, int value, int maximum) {
    FormWindow* w = window(bar.window);
    if (!w) return;
    w->setProgress(bar.name, value, maximum);
    // Painted now, the operator's clicks and keys kept for after.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool QtHost::printPages(std::string_view title, const std::vector<PageLayout>& pages, const PagesDone& pageDone) {
    return printPagesThroughDialog(*runtime_, title, pages, pageDone);
}

bool QtHost::savePagesAsPdf(const std::filesystem::path& path, std::string_view title,
                            const std::vector<PageLayout>& pages, const PagesDone& pageDone) {
    const std::u8string utf8 = path.u8string();
    return savePagesAsPdfFile(*runtime_, QString::fromUtf8(reinterpret_cast<const char*>(utf8.data()),
                                                           static_cast<qsizetype>(utf8.size())),
                              title, pages, pageDone);
}

// Qt writes PDF files itself.
bool QtHost::savesPdf() const { return true; }
bool QtHost::copyPicture(const std::vector<PageLayout>& pages) { return copyPictureToClipboard(*runtime_, pages); }

bool QtHost::savePicture(const std::filesystem::path& path, const std::vector<PageLayout>& pages) {
    const std::u8string utf8 = path.u8string();
    return savePictureAsPngFile(
        *runtime_, QString::fromUtf8(reinterpret_cast<const char*>(utf8.data()), static_cast<qsizetype>(utf8.size())),
        pages);
}

int QtHost::screenHeight() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

DateTime QtHost::now() const {
    const QDateTime t = QDateTime::currentDateTime();
    return DateTime{t.date().year(), t.date().month(), t.date().day(),
                    t.time().hour(), t.time().minute(), t.time().second()};
}

std::filesystem::path QtHost::runDirectory() const {
    if (!dataFolder_.empty()) return dataFolder_;
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}


}  // namespace songhuo
