// What both programs' hosts do alike around the windows they build from
// forms: keep the runtime and the exit callback, forward a control's text
// and list of choices to the window that holds it, hand work to the
// background, and end the program. A host supplies its windows (window()),
// its way back to its window events for the background's dones, and the
// native rest: building, showing, focus, geometry, message boxes, loops.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/background_work.h"
#include "forms/host.h"

namespace songhuo {

template <class Window>
class FormWindowsHost : public Host {
public:
    // The window built from the form of this id; nullptr where none is.
    virtual Window* window(WindowId id) const = 0;

    void attach(Runtime& runtime) override { runtime_ = &runtime; }
    void registerExitCallback(std::function<void()> callback) override { exitCallback_ = std::move(callback); }

    // The process ends right here, from within whatever loop is dispatching
    // (the modal login's, for one): no frame below ever resumes, so nothing
    // of the program runs after the exit callback. Every save has been
    // committed by then; the windows need no tidying for the process to end.
    [[noreturn]] void endProgram(int exitCode) override {
        if (!ending_) {
            ending_ = true;
            // A backup being written is finished, not cut off: a thread must
            // not run on while the process ends around it.
            finishBackgroundWork();
            if (exitCallback_) exitCallback_();
        }
        std::fflush(nullptr);
        std::exit(exitCode);
    }

    std::string text(ControlId id) const override {
        Window* w = window(id.window);
        return w ? w->text(id.name) : std::string();
    }
    void setText(ControlId id, std::string_view utf8) override {
        if (Window* w = window(id.window)) w->setText(id.name, utf8);
    }
    void setTextColor(ControlId id, Rgb color) override {
        if (Window* w = window(id.window)) w->setTextColor(id.name, color);
    }
    void showChoices(ControlId id, const std::vector<std::string>& rowsUtf8, int highlighted) override {
        if (Window* w = window(id.window)) w->showChoices(id.name, rowsUtf8, highlighted);
    }
    std::optional<int> shownChoice(ControlId id) const override {
        Window* w = window(id.window);
        return w ? w->shownChoice(id.name) : std::nullopt;
    }

    // On one worker thread, one piece of work after another in the order
    // given; each done comes back among the window events.
    void runInBackground(std::function<void()> work, std::function<void()> done) override {
        background_.run(std::move(work), std::move(done));
    }
    // Returns once the work handed over so far has run; each done still
    // comes among the events.
    void finishBackgroundWork() { background_.finish(); }
    // Comes back among the events the way the dones do.
    void runAmongEvents(std::function<void()> fn) override { background_.post(std::move(fn)); }

protected:
    // donesWaiting: called on the worker thread once a done waits; the host
    // then calls runDones among its window events.
    explicit FormWindowsHost(std::function<void()> donesWaiting) : background_(std::move(donesWaiting)) {}
    ~FormWindowsHost() override = default;

    // The dones waiting now; none once the end has begun, since the runtime
    // they would tell is being let go.
    void runDones() {
        if (!ending_) background_.runDones();
    }
    // The work handed over is finished; the dones not yet run are dropped.
    void stopBackgroundWork() { background_.stop(); }

    // Where no window of the program is active, a message box belongs to
    // the first of these that is shown: the window the operator works in.
    static constexpr WindowId kMessageOwners[] = {WindowId::Phones, WindowId::MonthStatements, WindowId::Import, WindowId::Payment, WindowId::Price,
                                                  WindowId::Containers, WindowId::Tickets,
                                                  WindowId::Login, WindowId::Main};

    Runtime* runtime_ = nullptr;

private:
    std::function<void()> exitCallback_;
    bool ending_ = false;
    BackgroundWork background_;
};

}  // namespace songhuo
