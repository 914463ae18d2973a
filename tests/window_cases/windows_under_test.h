// The real windows of one host as the operator meets them: clicks, keys and
// typing through the system's own events, what the controls show, and every
// message box answered with its OK button and noted. The cases of
// window_cases/ are written once against this and run in both test
// programs, on Qt's offscreen platform and as Win32 windows under Wine;
// each host's test program supplies windowsUnderTest.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form.h"

#include "forms/host.h"

namespace songhuo {
class Runtime;
}

namespace songhuo::window_cases {

// The keys the cases press. KeypadEnter and Keypad7 are the numeric
// keypad's; Digit5 the main keyboard's; Down the arrow's.
enum class Key { Enter, KeypadEnter, Tab, Digit5, Keypad7, Down, F5 };
// Held while a key is pressed.
enum Held { kNothingHeld = 0, kShift = 1, kCtrl = 2 };

// A message box as the operator saw it.
struct SeenMessage {
    std::string text, title;
    bool icon = false;  // an icon beside the text
    int buttons = 1;     // OK alone, as every message of the program has it
    bool operator==(const SeenMessage&) const = default;
    friend void PrintTo(const SeenMessage& m, std::ostream* out) {
        *out << '{' << m.title << ": " << m.text << (m.icon ? " (icon)" : "");
        if (m.buttons != 1) *out << " (" << m.buttons << " buttons)";
        *out << '}';
    }
};
inline SeenMessage error(std::string text) { return {std::move(text), "错误", false}; }

// The report windows the main window's buttons open, one of each at a time.
// Their controls go by name: "customer", "yearMonth", "date", "lookUp",
// "heading", "note", "print", "savePdf", "saveCsv", "deliveryNote".
enum class Report { Statement, Receivables };

class WindowsUnderTest {
public:
    virtual ~WindowsUnderTest() = default;
    virtual Host& host() = 0;
    virtual Runtime& runtime() = 0;
    // The host's clock stands still at this moment from now on.
    virtual void setClock(const DateTime& now) = 0;
    // Runs the work once the loop that waits is dispatching (the modal
    // login's, for one).
    virtual void soon(std::function<void()> work) = 0;
    // Runs once the program's exit callback has run.
    virtual void afterExitCallback(std::function<void()> report) = 0;
    // Shows the window built from the form, active, its created event run.
    virtual void show(const WindowForm& form) = 0;

    // A mouse click on a control: a button is pressed, a box takes the focus.
    virtual void click(WindowId window, std::string_view control) = 0;
    // Keys and text go to whatever has the focus, as they do for the
    // operator; Chinese as an input method commits it.
    virtual void press(Key key, int held = kNothingHeld) = 0;
    virtual void type(std::string_view utf8) = 0;
    // Replaces the focused box's text: selects all of it, deletes it, types.
    virtual void retype(std::string_view utf8) = 0;
    // The operator's work in the modal window that a button of the main
    // window opens, once it is up; then the window, where the work left it
    // open, is closed as its close box closes it.
    virtual void inModalWindow(std::string_view button, WindowId window, const std::function<void()>& work) = 0;

    // The next file dialog of the system that comes up is answered: the
    // path typed into its name box, then Enter.
    virtual void answerFileDialog(const std::filesystem::path& path) = 0;

    // The next folder dialog of the system that comes up is answered with
    // this folder, as the operator chooses one there.
    virtual void answerFolderDialog(const std::filesystem::path& folder) = 0;
    // Whether this system can save a PDF at all (Windows only through its
    // PDF printer); and the text of each page of a PDF the program saved,
    // as a PDF reader extracts it, where the test can read it back.
    virtual bool savesPdf() const = 0;
    virtual std::optional<std::vector<std::string>> pdfPages(const std::filesystem::path& pdf) const = 0;

    // The window's close box.
    virtual void close(WindowId window) = 0;
    // Tells, when called, whether the system's window that the window of
    // this id is now has been deleted for good.
    virtual std::function<bool()> nativeWindowGone(WindowId window) const = 0;
    // The window is open and to be seen; it takes the operator's input (no
    // modal window of the program's is in its way).
    virtual bool windowShown(WindowId window) const = 0;
    virtual bool takesInput(WindowId window) const = 0;
    // Where the window lies, in pixels at 96 DPI: its frame's top left
    // corner on the screen and the height of what lies within the frame;
    // and the height of one of its controls.
    struct Place {
        int left = 0, top = 0, height = 0;
        bool operator==(const Place&) const = default;
    };
    virtual Place windowPlace(WindowId window) const = 0;
    virtual int controlHeight(WindowId window, std::string_view control) const = 0;

    // What a control shows (UTF-8; line ends CR LF; a progress bar its
    // position as "3/12"), and the name of the
    // window's control that has the focus.
    virtual std::string shown(WindowId window, std::string_view control) const = 0;
    // The colour a label's text is drawn in.
    virtual Rgb shownColor(WindowId window, std::string_view label) const = 0;
    virtual std::string focusedName(WindowId window) const = 0;
    // The rows of the list of choices shown under a box; none where no list
    // is shown.
    virtual std::vector<std::string> choicesShown(WindowId window, std::string_view box) const = 0;
    // The list lies right under the box, as wide as it, over whatever
    // control lies below.
    virtual bool choicesLieUnderTheBox(WindowId window, std::string_view box) const = 0;
    // A mouse click on a row of that list.
    virtual void clickChoice(WindowId window, std::string_view box, int row) = 0;
    // The message boxes answered so far.
    virtual std::vector<SeenMessage> seen() const = 0;

    // The open report window, as something to tell it by (the same window
    // opened again is the same); nullptr where none is open.
    virtual const void* reportWindow(Report report) const = 0;
    virtual std::string reportTitle(Report report) const = 0;
    // What a control of the report window shows, whether it is to be seen,
    // and whether it takes clicks.
    virtual std::string reportShown(Report report, std::string_view control) const = 0;
    virtual bool reportVisible(Report report, std::string_view control) const = 0;
    virtual bool reportEnabled(Report report, std::string_view control) const = 0;
    // The table's heads, and its rows with their cells joined by "|".
    virtual std::vector<std::string> reportColumns(Report report) const = 0;
    virtual std::vector<std::string> reportRows(Report report) const = 0;
    // Clicks into a box, replaces its text with this and, where asked,
    // presses Enter.
    virtual void typeInReport(Report report, std::string_view box, std::string_view utf8, bool enter) = 0;
    virtual void clickInReport(Report report, std::string_view button) = 0;
    // Clicks a row of the table.
    virtual void chooseReportRow(Report report, int row) = 0;
    // Clicks a save button; in the system's save dialog that comes up,
    // types the path and saves. The name the dialog offered, or "(no
    // dialog)".
    virtual std::string saveThroughDialog(Report report, std::string_view button, const std::filesystem::path& path) = 0;
    // The title of the delivery note's preview; "" where none is open.
    virtual std::string deliveryNoteTitle() const = 0;
    // The delivery note's preview's buttons by name ("print", "savePdf",
    // "copyPicture", "savePicture"): whether one takes clicks, a click, and
    // a click on a save button answered in the save dialog as above.
    virtual bool deliveryNoteEnabled(std::string_view button) const = 0;
    virtual void clickInDeliveryNote(std::string_view button) = 0;
    virtual std::string saveNoteThroughDialog(std::string_view button, const std::filesystem::path& path) = 0;
    // The pictures the system's clipboard holds, as the programs pasting
    // them get them: the width and height of each format that holds one (a
    // bitmap; PNG too where the system keeps it beside).
    struct PictureSize {
        int width = 0, height = 0;
        bool operator==(const PictureSize&) const = default;
        friend void PrintTo(const PictureSize& s, std::ostream* out) { *out << s.width << "x" << s.height; }
    };
    virtual std::vector<PictureSize> clipboardPictures() const = 0;
    // What the save dialog's choice of a CSV file then does, on any path.
    virtual bool saveReportCsv(Report report, const std::filesystem::path& path) = 0;

    // A picture of the window with its frame, as the screen shows it, saved
    // beside the path given: PNG from Qt, BMP from Win32 (the suffix added).
    virtual void savePicture(WindowId window, const std::filesystem::path& path) = 0;
    // The same of the open report window, and of the delivery note's preview.
    virtual void saveReportPicture(Report report, const std::filesystem::path& path) = 0;
    virtual void saveNotePicture(const std::filesystem::path& path) = 0;

    // A control of an open window as the screen shows it: its place in the
    // window's client area and the room it has for its text, in the
    // window's own pixels, and the room that text takes in the control's
    // font (wrapped where the control wraps it). Nothing is measured of a
    // box that scrolls its text (a multi-line box with a scroll bar).
    struct ShownControl {
        std::string window, name;  // the window's title; the form's name, else the kind and caption
        int left = 0, top = 0, right = 0, bottom = 0;
        bool holdsOthers = false;  // a group box: the controls within it lie over it
        std::string text;
        int textWidth = 0, textHeight = 0;  // what the text takes
        int roomWidth = 0, roomHeight = 0;  // what the control has for it
    };
    // Every control to be seen of every window of the program's that is.
    virtual std::vector<ShownControl> controlsShown() const = 0;
    // Clicks the button and, once whatever window it opens is up (the
    // dialogs of the system on the way answered), calls look: from within
    // that window's own loop where it is modal, else after the click. Then
    // closes every window the click opened.
    virtual void clickAndLook(WindowId window, std::string_view button, const std::function<void()>& look) = 0;
    // From now on the system has a PDF printer, or none; false where this
    // host cannot be without one (Qt writes PDF itself).
    virtual bool pretendPdfPrinter(bool present) = 0;

    // Runs the window events until the condition holds, ten seconds at most.
    virtual bool waitFor(const std::function<bool()>& condition) = 0;
};

// Runs the window events waiting now, without a host: what a host that is
// gone left behind among them.
void processWindowEvents();

// The host of this test program, on the data folder.
std::unique_ptr<WindowsUnderTest> windowsUnderTest(const std::filesystem::path& folder);

}  // namespace songhuo::window_cases
