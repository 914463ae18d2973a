// The one narrow seam between the program's operations and the outside
// world: windows and their controls, the focus, message boxes, the clock, the
// screen and the run directory. Two hosts implement it: the Qt one that the
// program runs on, and an in-memory one that the tests drive.
//
// Texts cross this seam as Unicode (UTF-8); Runtime turns them into GBK and
// back, so that no host ever sees the program's own texts.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/form.h"

namespace songhuo {

struct DateTime {
    int year, month, day, hour, minute, second;
};

enum class Geometry { Left, Top, Height };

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
    virtual void setFocus(ControlId control) = 0;
    // Modal, with an OK button. Style 0: no icon; 48: exclamation icon.
    virtual void showMessage(std::string_view textUtf8, int style, std::string_view titleUtf8) = 0;

    virtual int screenHeight() const = 0;
    virtual DateTime now() const = 0;
    // The program file's folder, asked afresh on every call.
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
};

}  // namespace songhuo
