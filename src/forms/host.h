// The one narrow seam between the program's operations and the outside
// world: windows and their controls, the focus, message boxes, the clock, the
// screen and the data folder. Three hosts implement it: the Qt one of the
// Linux program (qt/), the Win32 one of the Windows program (win32/), and an
// in-memory one that the tests and the benchmarks drive (memory_host.h).
//
// Texts cross this seam as Unicode (UTF-8); Runtime turns them into GBK and
// back, so that no host ever sees the program's own texts.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "forms/form.h"
#include "platform/page_layout.h"

namespace songhuo {

struct DateTime {
    int year, month, day, hour, minute, second;
};

enum class Geometry { Left, Top, Height };

// What the receivables window lists: what every customer owes (应收款), the
// containers every customer holds (桶账), every customer's tickets (水票).
enum class ReportList { Receivables, Containers, Tickets };

class Host {
public:
    virtual ~Host() = default;

    // Where the handlers bound in the forms are sent.
    virtual void attach(Runtime& runtime) = 0;

    virtual void registerExitCallback(std::function<void()> callback) = 0;
    // Builds the first window from its form and runs its created event.
    virtual void loadFirstWindow(const WindowForm& form) = 0;
    // Dispatches events until the first window is closed.
    virtual void runMessageLoop() = 0;
    // Runs the exit callback once and ends the program with this code.
    [[noreturn]] virtual void endProgram(int exitCode) = 0;
    // Builds and shows a window; a modal one returns only once it has been
    // destroyed, events flowing meanwhile.
    virtual void loadWindow(const WindowForm& form, bool modal) = 0;
    // Destroys a window without firing its close request.
    virtual void destroyWindow(WindowId window) = 0;
    virtual void setVisible(WindowId window, bool visible) = 0;
    virtual void setGeometry(WindowId window, Geometry what, int pixels) = 0;
    virtual void setGeometry(ControlId control, Geometry what, int pixels) = 0;

    // An edit box's content or a label's caption.
    virtual std::string text(ControlId control) const = 0;
    virtual void setText(ControlId control, std::string_view utf8) = 0;
    // A label's colour of text from now on, in place of its form's: the
    // same label may tell of a debt or of a balance in the customer's favour.
    virtual void setTextColor(ControlId label, Rgb color) = 0;
    virtual void setFocus(ControlId control) = 0;
    // A button that takes clicks, or one greyed out that takes none (what
    // the system cannot do, its reason told beside it).
    virtual void setEnabled(ControlId control, bool enabled) = 0;
    // A list of choices right under an edit box, over whatever lies there,
    // while the box keeps the focus and every key. highlighted: the row shown
    // as selected, -1 for none. No rows: no list. The list also goes when the
    // box loses the focus; a click on a row runs the box's onChoose binding.
    virtual void showChoices(ControlId box, const std::vector<std::string>& rowsUtf8, int highlighted) = 0;
    // The highlighted row of the list under the box (-1: none); nothing
    // where no list is shown.
    virtual std::optional<int> shownChoice(ControlId box) const = 0;

    // Modal, with an OK button. Style 0: no icon; 48: exclamation icon.
    virtual void showMessage(std::string_view textUtf8, int style, std::string_view titleUtf8) = 0;

    // Opens the window of a customer's statement for a month, and the chart
    // of a month (with a customer's bars where one is given), or brings it
    // to the front with these texts. Not modal: the operator works on.
    virtual void showStatement(std::string_view customerUtf8, std::string_view yearMonthUtf8) = 0;
    virtual void showMonthChart(std::string_view yearMonthUtf8, std::string_view customerUtf8) = 0;

    // Opens the preview of a page (a delivery note), with a choice of its
    // papers, from which it is printed (the system's print dialog, the
    // paper set) or saved as PDF; or shows this page in the preview open.
    // Not modal.
    virtual void showDeliveryNote(const PrintedPage& page) = 0;
    // Opens the receivables window at the date (2024年5月7日), or brings it
    // to the front looking the date up. Not modal. The same window shows the
    // lists of what the customers hold beside their money: 桶账 and 水票.
    virtual void showReceivables(std::string_view dateUtf8, ReportList list = ReportList::Receivables) = 0;
    // The system's dialog for choosing a file to open, with this title,
    // offering the files of a kind ("CSV 文件", "*.csv") first; nothing
    // where the operator cancelled it.
    virtual std::optional<std::filesystem::path> chooseFileToOpen(std::string_view titleUtf8,
                                                                 std::string_view kindUtf8,
                                                                 std::string_view patternUtf8) = 0;

    // The system's save dialog, with this title, offering the name given,
    // files of a kind ("PDF 文件") with the suffix ("pdf"); the path chosen,
    // with the suffix added where the name typed lacks it (withSuffix), or
    // nothing where the operator cancelled it.
    virtual std::optional<std::filesystem::path> chooseFileToSave(std::string_view titleUtf8,
                                                                 std::string_view kindUtf8,
                                                                 std::string_view suffix,
                                                                 std::string_view offeredNameUtf8) = 0;
    // The system's dialog for choosing a folder, with this title; nothing
    // where the operator cancelled it.
    virtual std::optional<std::filesystem::path> chooseFolder(std::string_view titleUtf8) = 0;

    // A progress bar (ControlKind::Progress) at value of maximum. It is drawn
    // at once, and the program's windows are painted anew, while the
    // operation that sets it goes on; the operator's input waits until the
    // operation is done. Timers and work handed back may run meanwhile, so
    // an operation never sets it under the folder's lock.
    // A maximum of 0 is an empty bar: no work going on.
    virtual void setProgress(ControlId bar, int value, int maximum) = 0;

    // Pages, each laid out on its own paper, as one document titled so:
    // printed through the system's print dialog as one print job, or saved
    // as one PDF file at path (written whole or not at all). pageDone is
    // called after each page is drawn with the count drawn so far. False
    // where the operator cancelled the dialog or where it failed, and then
    // the host has told the operator why.
    using PagesDone = std::function<void(std::size_t pagesDrawn)>;
    virtual bool printPages(std::string_view titleUtf8, const std::vector<PageLayout>& pages,
                            const PagesDone& pageDone) = 0;
    virtual bool savePagesAsPdf(const std::filesystem::path& path, std::string_view titleUtf8,
                                const std::vector<PageLayout>& pages, const PagesDone& pageDone) = 0;
    // Whether this system can save a PDF at all (Windows only through a
    // PDF printer of its own): where not, the windows say so at once
    // rather than after a dialog.
    virtual bool savesPdf() const = 0;
    // Pages as one picture (platform/page_picture.h's plan): put on the
    // system's clipboard, for the operator to paste into a chat, or saved as
    // a PNG file at path, written whole or not at all. False where it
    // failed, and then the host has told the operator why.
    virtual bool copyPicture(const std::vector<PageLayout>& pages) = 0;
    virtual bool savePicture(const std::filesystem::path& path, const std::vector<PageLayout>& pages) = 0;

    virtual int screenHeight() const = 0;
    virtual DateTime now() const = 0;
    // The folder the operations keep their files in: the data folder chosen
    // at start (the program file's own folder, where it can be written).
    virtual std::filesystem::path runDirectory() const = 0;

    // Runs work away from the windows, on a thread of its own where the host
    // has one, then done back among the window events. work must touch
    // neither the runtime nor the windows. The program's end waits for work
    // that has been handed over; done never runs after the end has begun.
    // Without another thread, both run at once, one after the other.
    virtual void runInBackground(std::function<void()> work, std::function<void()> done) {
        work();
        done();
    }
    // Runs fn among the window events, as a click would run, in the order
    // handed; called from any thread (the phones' server hands each
    // request so). Nothing runs once the end has begun.
    virtual void runAmongEvents(std::function<void()> fn) = 0;
};

}  // namespace songhuo
