// The Qt windows as window_cases/ drives them, on the offscreen platform.
#include "window_cases/windows_under_test.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>

#include "dialogs.h"
#include "forms/runtime.h"
#include "operator.h"
#include "qt_window.h"
#include "shown_controls.h"

namespace songhuo::window_cases {
namespace {

using testing::MessageAnswerer;
using testing::Operator;

// Drives the windows with real Qt mouse and key events and reads the answers back from the
// widgets. Main program windows are looked up in the host by id each time, reports and the
// delivery note through the helpers at the end, so no window pointer is kept between calls.
class QtWindows : public WindowsUnderTest {
public:
    // The members are built before this body runs, so the folder is not yet set while the runtime
    // is being constructed.
    explicit QtWindows(const std::filesystem::path& folder) { host_.folder = folder; }

    Host& host() override { return host_; }
    Runtime& runtime() override { return runtime_; }
    void setClock(const DateTime& now) override { host_.clock = now; }
    // Waits until the window is active, because the keys sent afterwards go to the active window.
    void show(const WindowForm& form) override { EXPECT_TRUE(QTest::qWaitForWindowActive(host_.show(form))); }
    // A timer of 0 runs the work on the next turn of the event loop, not within this call, so it
    // can act inside a modal loop the caller opens next.
    void soon(std::function<void()> work) override { QTimer::singleShot(0, std::move(work)); }
    void afterExitCallback(std::function<void()> report) override { host_.afterExitCallback = std::move(report); }

    void click(WindowId window, std::string_view control) override { Operator(host_, window).click(control); }
    void press(Key key, int held) override {
        // held is a set of bits, so Shift and Ctrl can be held together.
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        if (held & kShift) modifiers |= Qt::ShiftModifier;
        if (held & kCtrl) modifiers |= Qt::ControlModifier;
        switch (key) {
            case Key::Enter: return focusedOperator().press(Qt::Key_Return, modifiers);
            // Qt has separate codes for the two Enter keys, Key_Return on the main block and
            // Key_Enter on the keypad. Other keypad keys share their code with the main block and
            // differ only by the modifier, as with the 7 below.
            case Key::KeypadEnter: return focusedOperator().press(Qt::Key_Enter, modifiers | Qt::KeypadModifier);
            case Key::Tab: return focusedOperator().press(Qt::Key_Tab, modifiers);
            case Key::Digit5: return focusedOperator().press(Qt::Key_5, modifiers);
            case Key::Keypad7: return focusedOperator().press(Qt::Key_7, modifiers | Qt::KeypadModifier);
            case Key::Down: return focusedOperator().press(Qt::Key_Down, modifiers);
            case Key::F5: return focusedOperator().press(Qt::Key_F5, modifiers);
        }
    }
    void type(std::string_view utf8) override { focusedOperator().type(testing::qs(utf8)); }
    void retype(std::string_view utf8) override { focusedOperator().retype(testing::qs(utf8)); }
    // The window may come up after a dialog of its own (a file chosen):
    // looked for until it is there, ten seconds at most.
    void inModalWindow(std::string_view button, WindowId id, const std::function<void()>& work) override {
        // The click further down doesn't return while the modal window is open, so the work must
        // already be waiting on a timer that the modal loop itself will run.
        QTimer poll;
        int looks = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            FormWindow* w = host_.window(id);
            if (!w && ++looks < 1000) return;
            // Stopped before the work starts, as the work may run the event loop and would
            // otherwise be started a second time.
            poll.stop();
            if (!w) return ADD_FAILURE() << "the window did not open";
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            // The work may close the window itself. The guarded pointer turns null when the window
            // is destroyed, and the check against the host makes sure the one closed is still the
            // one that was opened.
            QPointer<FormWindow> open = w;
            work();
            if (open && host_.window(id) == open) open->close();
        });
        poll.start(10);
        Operator(host_, WindowId::Main).click(button);
        EXPECT_EQ(host_.window(id), nullptr) << "closed";
    }

    void answerFileDialog(const std::filesystem::path& path) override {
        // Has to be set up before the dialog opens, and replaces any earlier answer. The path is
        // copied into the closure, which outlives this call.
        fileDialog_ = std::make_unique<testing::DialogAnswerer<QFileDialog>>(
            [path](QFileDialog& dialog) { testing::typeFileName(dialog, path); });
    }
    void answerFolderDialog(const std::filesystem::path& folder) override {
        fileDialog_ = std::make_unique<testing::DialogAnswerer<QFileDialog>>(
            [folder](QFileDialog& dialog) { testing::typeFileName(dialog, folder); });
    }
    bool savesPdf() const override { return true; }

    std::vector<ShownControl> controlsShown() const override { return testing::shownControls(); }
    // The look runs from a timer: in the loop of a modal window once it is
    // up and no dialog of the system's is in front of it, else after the
    // click.
    void clickAndLook(WindowId window, std::string_view button, const std::function<void()>& look) override {
        // Remembers what was open before the click, so that only windows the click brought up are
        // closed afterwards. These pointers are only compared, not followed.
        const QList<QWidget*> before = QApplication::topLevelWidgets();
        auto opened = [before] {
            // Guarded pointers, since closing one window may destroy another on the list.
            QList<QPointer<QWidget>> windows;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!before.contains(w) && testing::isProgramWindow(w)) windows.append(w);
            }
            return windows;
        };
        bool looked = false;
        auto lookAndClose = [&] {
            // Set before looking, because the look may run the event loop and the timer would then
            // start it again.
            looked = true;
            look();
            for (const QPointer<QWidget>& w : opened()) {
                if (w) w->close();
            }
        };
        QTimer poll;
        int ticks = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // Waits while there is no modal window, while one that isn't the program's own is in
            // front, or while the modal one was already open before the click.
            if (looked || !modal || !testing::isProgramWindow(modal) || before.contains(modal)) return;
            // Four ticks pass and the fifth looks, about 50 ms after the window is first seen.
            if (++ticks < 5) return;  // laid out and painted
            poll.stop();
            lookAndClose();
        });
        poll.start(10);
        Operator(host_, window).click(button);
        // The click is over, so a late tick must not look during the wait below.
        poll.stop();
        // No modal window held up the click, so the look happens now, after a short wait for
        // anything opened without blocking.
        if (!looked) {
            QTest::qWait(50);
            lookAndClose();
        }
        QTest::qWait(20);
    }
    // Changes nothing here and hands the request back as the answer.
    bool pretendPdfPrinter(bool present) override { return present; }
    std::optional<std::vector<std::string>> pdfPages(const std::filesystem::path& pdf) const override {
        // A file that doesn't exist gives no value, which differs from an existing one without
        // pages, where the list is empty.
        if (!std::filesystem::exists(pdf)) return std::nullopt;
        std::vector<std::string> pages;
        const std::string text = testing::pdfText(pdf);
        // Each page ends with a form feed: "A\fB\f" gives A and B. Text after the last form feed
        // is not counted as a page.
        for (std::size_t at = 0, end; (end = text.find('\f', at)) != std::string::npos; at = end + 1) {
            pages.push_back(text.substr(at, end - at));
        }
        return pages;
    }
    void close(WindowId window) override {
        if (FormWindow* w = host_.window(window)) w->close();
    }
    std::function<bool()> nativeWindowGone(WindowId window) const override {
        // The closure keeps a guarded pointer of its own, so it can be asked long after the window
        // has gone. If there was no window to begin with, it answers true at once.
        QPointer<FormWindow> w = host_.window(window);
        return [w] { return w.isNull(); };
    }
    bool windowShown(WindowId window) const override {
        FormWindow* w = host_.window(window);
        return w && w->isVisible();
    }
    bool takesInput(WindowId window) const override {
        FormWindow* w = host_.window(window);
        QWidget* modal = QApplication::activeModalWidget();
        // Qt leaves a window enabled while a modal one blocks it, so isEnabled alone would not
        // tell; the modal window has to be absent or this one.
        return w && w->isEnabled() && (!modal || modal == w);
    }
    Place windowPlace(WindowId window) const override {
        FormWindow* w = host_.window(window);
        // The position is that of the outer frame, while the height is the window's inside without
        // the frame. No window gives an empty Place.
        return w ? Place{w->frameGeometry().x(), w->frameGeometry().y(), w->height()} : Place{};
    }
    int controlHeight(WindowId window, std::string_view control) const override {
        QWidget* c = testing::widgetOf(host_.window(window), control);
        // -1 stands for a control that isn't there, as no real height is negative.
        return c ? c->height() : -1;
    }

    std::string shown(WindowId window, std::string_view control) const override {
        return host_.text({window, control});
    }
    Rgb shownColor(WindowId window, std::string_view label) const override {
        FormWindow* w = host_.window(window);
        auto* l = w ? qobject_cast<QLabel*>(w->control(label)) : nullptr;
        // White is the answer when there is no such window or the name doesn't belong to a label.
        if (!l) return kWhite;
        const QColor c = l->palette().color(QPalette::WindowText);
        return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                static_cast<std::uint8_t>(c.blue())};
    }
    std::string focusedName(WindowId window) const override { return Operator(host_, window).focusedName(); }
    // One list of choices at a time, under the box it belongs to.
    std::vector<std::string> choicesShown(WindowId window, std::string_view box) const override {
        std::vector<std::string> rows;
        // The host knows which box the list belongs to; without this check, choices open under
        // another box would be reported for this one.
        if (!host_.shownChoice({window, box})) return rows;
        auto* list = host_.window(window)->findChild<QListWidget*>();
        // A missing or hidden list gives no rows.
        for (int i = 0; list && list->isVisible() && i < list->count(); ++i) {
            rows.push_back(list->item(i)->text().toStdString());
        }
        return rows;
    }
    bool choicesLieUnderTheBox(WindowId window, std::string_view box) const override {
        FormWindow* w = host_.window(window);
        QWidget* list = w ? w->choiceList(box) : nullptr;
        QWidget* boxWidget = testing::widgetOf(w, box);
        if (!list || !list->isVisible() || !boxWidget) return false;
        // The box may sit inside a group box, so its corner is mapped to the window before it is
        // compared with the list's place.
        const QRect under(boxWidget->mapTo(w, QPoint(0, 0)), boxWidget->size());
        const QRect lies = list->geometry();
        QWidget* atMiddle = w->childAt(lies.center());
        // QRect's bottom is the last row inside, so the list starts one below: a box at 100 that
        // is 20 high ends at 119 and the list begins at 120. The widget found at the list's middle
        // must be the list or part of it, or something else covers it.
        return lies.left() == under.left() && lies.top() == under.bottom() + 1 && lies.width() == under.width() &&
               atMiddle && (atMiddle == list || list->isAncestorOf(atMiddle));
    }
    void clickChoice(WindowId window, std::string_view box, int row) override {
        auto* list = qobject_cast<QListWidget*>(host_.window(window)->choiceList(box));
        // Item rectangles are in the viewport's coordinates, so the click goes to the viewport and
        // not to the list. The list must be open and hold the row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    std::vector<SeenMessage> seen() const override {
        std::vector<SeenMessage> seen;
        for (const auto& m : answerer_.seen) {
            // Only whether a message carried an icon is passed on, not which one.
            seen.push_back({m.text.toStdString(), m.title.toStdString(), m.icon != QMessageBox::NoIcon, m.buttons});
        }
        return seen;
    }

    // Serves to tell windows apart; null while the report isn't showing.
    const void* reportWindow(Report report) const override { return open(report); }
    std::string reportTitle(Report report) const override { return open(report)->windowTitle().toStdString(); }
    std::string reportShown(Report report, std::string_view name) const override {
        QWidget* w = control(report, name);
        // The kinds are tried in turn, and a widget that is none of them reads as empty. A name
        // that isn't there throws in control instead.
        if (auto* box = qobject_cast<QLineEdit*>(w)) return box->text().toStdString();
        if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
        if (auto* button = qobject_cast<QPushButton*>(w)) return button->text().toStdString();
        return {};
    }
    bool reportVisible(Report report, std::string_view name) const override {
        return control(report, name)->isVisible();
    }
    bool reportEnabled(Report report, std::string_view name) const override {
        return control(report, name)->isEnabled();
    }
    std::vector<std::string> reportColumns(Report report) const override {
        auto* table = open(report)->findChild<QTableWidget*>("table");
        std::vector<std::string> heads;
        for (int c = 0; c < table->columnCount(); ++c) {
            heads.push_back(table->horizontalHeaderItem(c)->text().toStdString());
        }
        return heads;
    }
    std::vector<std::string> reportRows(Report report) const override {
        std::vector<std::string> rows;
        for (const QString& row : testing::tableRows(*open(report))) rows.push_back(row.toStdString());
        return rows;
    }
    void typeInReport(Report report, std::string_view name, std::string_view utf8, bool enter) override {
        QWidget* box = control(report, name);
        // The click gives the box the focus, then the old text is removed by keys as an operator
        // would do it, so the box sends the signals of real editing.
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        testing::typeInto(box, testing::qs(utf8));
        if (enter) QTest::keyClick(box, Qt::Key_Return);
    }
    void clickInReport(Report report, std::string_view name) override {
        QTest::mouseClick(control(report, name), Qt::LeftButton);
    }
    void chooseReportRow(Report report, int row) override {
        auto* table = open(report)->findChild<QTableWidget*>("table");
        // The cell in the first column stands for the row. Its rectangle is in the viewport's
        // coordinates, hence the click goes there.
        const QRect cell = table->visualItemRect(table->item(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    }
    std::string saveThroughDialog(Report report, std::string_view button,
                                  const std::filesystem::path& path) override {
        std::string offered;
        // Must exist before the click that brings up the dialog. The offered name is read first,
        // since typing the path overwrites it.
        testing::DialogAnswerer<QFileDialog> answer([&](QFileDialog& dialog) {
            // fileNameEdit is what Qt calls the name box in its own file dialog; a native one
            // would have no such child.
            offered = dialog.findChild<QLineEdit*>("fileNameEdit")->text().toStdString();
            testing::typeFileName(dialog, path);
        });
        clickInReport(report, button);
        // Tells a dialog that never came from one that came up with an empty name.
        return answer.answered() ? offered : "(no dialog)";
    }
    std::string deliveryNoteTitle() const override {
        DeliveryNoteWindow* w = host_.deliveryNoteWindow();
        return w && w->isVisible() ? w->windowTitle().toStdString() : std::string();
    }
    bool saveReportCsv(Report report, const std::filesystem::path& path) override {
        // Writes straight to the path, without going through the dialog.
        return open(report)->saveCsv(QString::fromStdString(path.string()));
    }
    bool deliveryNoteEnabled(std::string_view button) const override { return noteControl(button)->isEnabled(); }
    void clickInDeliveryNote(std::string_view button) override {
        QTest::mouseClick(noteControl(button), Qt::LeftButton);
    }
    std::string saveNoteThroughDialog(std::string_view button, const std::filesystem::path& path) override {
        std::string offered;
        // The same order as in saveThroughDialog: answerer first, then the click, with the offered
        // name read before it is replaced.
        testing::DialogAnswerer<QFileDialog> answer([&](QFileDialog& dialog) {
            offered = dialog.findChild<QLineEdit*>("fileNameEdit")->text().toStdString();
            testing::typeFileName(dialog, path);
        });
        clickInDeliveryNote(button);
        return answer.answered() ? offered : "(no dialog)";
    }
    std::vector<PictureSize> clipboardPictures() const override {
        const QImage image = QGuiApplication::clipboard()->image();
        if (image.isNull()) return {};
        // The clipboard holds one image at a time, so the list has one entry at most.
        return {{image.width(), image.height()}};
    }

    // Runs the event loop while it waits, so timers and painting go on; after ten seconds without
    // success the answer is false.
    bool waitFor(const std::function<bool()>& condition) override { return QTest::qWaitFor(condition, 10000); }

    // The screen's pixels where a window manager draws the frame; the
    // window's own where none can be read (the offscreen platform).
    void savePicture(WindowId window, const std::filesystem::path& path) override {
        FormWindow* w = host_.window(window);
        ASSERT_TRUE(w);
        saveFramed(w, path);
    }
    void saveReportPicture(Report report, const std::filesystem::path& path) override {
        ReportWindow* w = open(report);
        ASSERT_TRUE(w);
        saveFramed(w, path);
    }
    void saveNotePicture(const std::filesystem::path& path) override {
        DeliveryNoteWindow* w = host_.deliveryNoteWindow();
        ASSERT_TRUE(w && w->isVisible());
        saveFramed(w, path);
    }

private:
    // The screen's pixels under the window's frame, once it is drawn.
    static void saveFramed(QWidget* w, const std::filesystem::path& path) {
        // Gives the window time to be drawn, with events still being handled meanwhile.
        QTest::qWait(1500);
        const QRect frame = w->frameGeometry();
        // Window 0 means the whole screen, cut to the frame's rectangle. The grab used when that
        // fails covers only the window itself, without its frame.
        QPixmap picture = w->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        if (picture.isNull()) picture = w->grab();
        // The suffix is added here, so callers pass a path without one; Qt picks the picture
        // format from it.
        EXPECT_TRUE(picture.save(QString::fromStdString(path.string() + ".png")));
    }
    ReportWindow* open(Report report) const {
        ReportWindow* w = nullptr;
        if (report == Report::Statement) w = host_.statementWindow();
        if (report == Report::Receivables) w = host_.receivablesWindow();
        // A report window that exists but is hidden counts as not open.
        return w && w->isVisible() ? w : nullptr;
    }
    QWidget* noteControl(std::string_view name) const {
        DeliveryNoteWindow* w = host_.deliveryNoteWindow();
        QWidget* c = w && w->isVisible() ? w->findChild<QWidget*>(testing::qs(name)) : nullptr;
        // Throws instead of returning null, so callers can use the result unchecked and a wrong
        // name ends the test with that name in the message.
        if (!c) throw std::runtime_error("no control " + std::string(name) + " in the delivery note's preview");
        return c;
    }
    QWidget* control(Report report, std::string_view name) const {
        ReportWindow* w = open(report);
        QWidget* c = w ? w->findChild<QWidget*>(testing::qs(name)) : nullptr;
        if (!c) throw std::runtime_error("no control " + std::string(name) + " in the report window");
        return c;
    }

    // Keys go to the focus wherever it is; the operator of the active
    // window's host sends them there.
    Operator focusedOperator() const {
        // A modal window takes the keys even before the system has made it
        // the active one (the login, at start).
        QWidget* active = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                            : QApplication::activeWindow();
        // Every id is tried because the active widget may be none of these windows, for instance a
        // dialog or a report.
        for (WindowId id : {WindowId::Main, WindowId::Login, WindowId::Payment, WindowId::Price, WindowId::Import,
                            WindowId::Containers, WindowId::Tickets, WindowId::Phones,
                            WindowId::MonthStatements}) {
            // The window is tested for null first: with nothing active, an id without a window
            // would otherwise match.
            if (host_.window(id) && host_.window(id) == active) return Operator(host_, id);
        }
        return Operator(host_, WindowId::Main);
    }

    // The runtime and the answerer are built on the host, so it stays declared above them and
    // outlives both.
    testing::TestQtHost host_;
    Runtime runtime_{host_};
    MessageAnswerer answerer_{host_};
    // Empty until an answer is set up; a later one takes its place.
    std::unique_ptr<testing::DialogAnswerer<QFileDialog>> fileDialog_;
};

}  // namespace

// As the loop at the top would: the windows deleted later go too.
void processWindowEvents() {
    QCoreApplication::processEvents();
    // processEvents leaves deferred deletions alone when called outside a running loop, so they
    // are sent explicitly, for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The class is local to this file, so this is how the shared cases get one. The caller owns it,
// and its windows' host goes with it.
std::unique_ptr<WindowsUnderTest> windowsUnderTest(const std::filesystem::path& folder) {
    return std::make_unique<QtWindows>(folder);
}

}  // namespace songhuo::window_cases
