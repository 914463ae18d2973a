/*
 * Holds windows in a map by id and controls in a map by window and name, and turns a test's acts
 * into direct calls of the handlers bound in the form. Acts and program calls alike reach those
 * maps through window(), formOf() and control(), which throw std::logic_error for an id that is
 * not there, so a wrong id stops the test at once. A runtime must be attached before an act that
 * has a handler bound. Handlers run on the caller's thread before the act returns; only the queue
 * of handed-in functions is guarded by a mutex.
 */
#include "forms/memory_host.h"

namespace songhuo {

void MemoryHost::build(const WindowForm& form) {
    Window& w = windows_[form.id];
    // Building a window again starts it afresh: texts, places and colours return to the form's and
    // its controls are enabled. Only a pointer to the form is kept, so the form must outlive the
    // window.
    w = Window{&form, form.visible, form.stored.left, form.stored.top, form.stored.height};
    for (const ControlForm& c : form.controls) {
        controls_[Key{form.id, std::string(c.name)}] =
            Control{std::string(c.caption), c.stored.left, c.stored.top, c.stored.height, c.textColor};
    }
}

void MemoryHost::show(const WindowForm& form) {
    build(form);
    windows_[form.id].visible = true;
}

const MemoryHost::Window& MemoryHost::window(WindowId id) const {
    auto it = windows_.find(id);
    if (it == windows_.end()) throw std::logic_error("no such window");
    return it->second;
}

const ControlForm& MemoryHost::formOf(ControlId id) const {
    const ControlForm* c = window(id.window).form->find(id.name);
    if (!c) throw std::logic_error("no control " + std::string(id.name));
    return *c;
}

const MemoryHost::Control& MemoryHost::control(ControlId id) const {
    // Control entries stay in the map when their window goes, so this check is what makes a
    // control of a closed window unreachable.
    formOf(id);
    return controls_.at(Key{id.window, std::string(id.name)});
}

MemoryHost::Control& MemoryHost::controlRef(ControlId id) { return const_cast<Control&>(control(id)); }

Runtime& MemoryHost::runtime() {
    if (!runtime_) throw std::logic_error("no runtime attached");
    return *runtime_;
}

void MemoryHost::type(ControlId id, std::string_view utf8) {
    if (formOf(id).kind != ControlKind::Edit) throw std::logic_error("typing into a non-edit control");
    // The text is stored before the handler runs, so the handler reads the new content. Unlike
    // setText, typing the same text again still counts as a change.
    controlRef(id).text = std::string(utf8);
    if (Handler h = formOf(id).onChange) h(runtime());
}

void MemoryHost::click(ControlId id) {
    if (!window(id.window).visible) throw std::logic_error("clicking in a hidden window");
    if (!control(id).enabled) return;
    if (Handler h = formOf(id).onClick) h(runtime());
}

void MemoryHost::pressKey(ControlId id, int key, int shift) {
    if (KeyHandler h = formOf(id).onKeyDown) h(runtime(), key, shift);
}

void MemoryHost::chooseRow(ControlId id, int row) {
    // A copy of the list, so the handler may replace or clear the shown one. The list stays up
    // unless the handler takes it away.
    const auto shown = choices(id);
    if (!shown || row < 0 || row >= static_cast<int>(shown->rows.size())) throw std::logic_error("no such row");
    if (ChoiceHandler h = formOf(id).onChoose) h(runtime(), row);
}

std::optional<MemoryHost::Choices> MemoryHost::choices(ControlId id) const {
    auto it = choices_.find(Key{id.window, std::string(id.name)});
    if (it == choices_.end()) return std::nullopt;
    return it->second;
}

void MemoryHost::showChoices(ControlId id, const std::vector<std::string>& rowsUtf8, int highlighted) {
    formOf(id);
    const Key key{id.window, std::string(id.name)};
    // Erasing keeps two answers of shownChoice apart: nothing for no list, -1 for a list with no
    // row highlighted.
    if (rowsUtf8.empty()) {
        choices_.erase(key);
    } else {
        choices_[key] = Choices{rowsUtf8, highlighted};
    }
}

std::optional<int> MemoryHost::shownChoice(ControlId id) const {
    const auto shown = choices(id);
    if (!shown) return std::nullopt;
    return shown->highlighted;
}

void MemoryHost::tick() {
    // The handlers are gathered first because one of them may open or destroy windows, which would
    // upset a walk over windows_.
    std::vector<Handler> due;
    for (const auto& [id, w] : windows_) {
        for (const ControlForm& c : w.form->controls) {
            if (c.kind == ControlKind::Timer && c.onTick) due.push_back(c.onTick);
        }
    }
    for (Handler h : due) h(runtime());
}

void MemoryHost::requestClose(WindowId id) {
    const WindowForm& form = *window(id).form;
    // A bound close handler decides alone: the window stays until that handler destroys it.
    if (form.onCloseRequest) return form.onCloseRequest(runtime());
    windows_.erase(id);
    if (firstWindow_ && id == firstWindow_->id) firstWindow_ = nullptr;
}

void MemoryHost::loadFirstWindow(const WindowForm& form) {
    build(form);
    firstWindow_ = &form;
    if (form.onCreated) form.onCreated(runtime());
}

void MemoryHost::runMessageLoop() {
    // Nothing to wait for: the test drives the events itself, after which
    // the loop ends as if the window had been closed.
}

void MemoryHost::endProgram(int exitCode) {
    // The throw unwinds out of the running handler to the test, which is how a function that must
    // not return ends here.
    ++exitCallbacksRun;
    if (exitCallback_) exitCallback_();
    throw ProgramEnded{exitCode};
}

void MemoryHost::loadWindow(const WindowForm& form, bool modal) {
    build(form);
    if (form.onCreated) form.onCreated(runtime());
    if (!modal) return;
    // Stands in for the modal wait. Without whileModal, the created event must itself have
    // destroyed the window, or the next line throws.
    if (whileModal) whileModal(*this);
    if (exists(form.id)) throw std::logic_error("a modal window was left open");
}

void MemoryHost::destroyWindow(WindowId id) {
    window(id);
    windows_.erase(id);
    if (focus_ && focus_->window == id) focus_.reset();
}

void MemoryHost::setVisible(WindowId id, bool visible) {
    // Called for its throw: operator[] below would otherwise add a window with a null form, which
    // tick would then follow.
    window(id);
    windows_[id].visible = visible;
}

void MemoryHost::setGeometry(WindowId id, Geometry what, int pixels) {
    window(id);
    // The conditional picks the field itself, so Top with 40 changes w.top alone.
    Window& w = windows_[id];
    (what == Geometry::Left ? w.left : what == Geometry::Top ? w.top : w.height) = pixels;
}

void MemoryHost::setGeometry(ControlId id, Geometry what, int pixels) {
    Control& c = controlRef(id);
    (what == Geometry::Left ? c.left : what == Geometry::Top ? c.top : c.height) = pixels;
}

std::string MemoryHost::text(ControlId id) const { return control(id).text; }

// As on the real windows, a change of a box's content by the program is a
// content change like one by the operator.
void MemoryHost::setText(ControlId id, std::string_view utf8) {
    Control& c = controlRef(id);
    // This ends the recursion when a handler tidies its own box: setting "5 " runs the handler,
    // which sets "5", which runs it again, and the second "5" returns here.
    if (c.text == utf8) return;
    c.text = std::string(utf8);
    if (Handler h = formOf(id).onChange) h(runtime());
}

void MemoryHost::setFocus(ControlId id) {
    if (formOf(id).tabOrder < 0) throw std::logic_error("focus on a control that cannot take it");
    // A list of choices goes with the focus of its box.
    if (focus_ && !(*focus_ == id)) choices_.erase(Key{focus_->window, std::string(focus_->name)});
    focus_ = id;
}

void MemoryHost::showMessage(std::string_view textUtf8, int style, std::string_view titleUtf8) {
    messages.push_back(Message{std::string(textUtf8), style, std::string(titleUtf8)});
    if (onMessage) onMessage(messages.back());
}

void MemoryHost::setProgress(ControlId bar, int value, int maximum) {
    // Kept by name without the window, so the record outlasts the window. A call with 3 and 10
    // counts one update and makes the bar's text "3/10".
    Progress& p = progress[std::string(bar.name)];
    p.value = value;
    p.maximum = maximum;
    ++p.updates;
    controlRef(bar).text = std::to_string(value) + "/" + std::to_string(maximum);
}

bool MemoryHost::printPages(std::string_view title, const std::vector<PageLayout>& pages, const PagesDone& pageDone) {
    if (cancelPrinting) return false;
    // Three pages report 1, 2, 3, and the document is recorded only afterwards.
    for (std::size_t i = 0; i < pages.size(); ++i) pageDone(i + 1);
    documents.push_back({std::string(title), {}, pages});
    return true;
}

bool MemoryHost::savePagesAsPdf(const std::filesystem::path& path, std::string_view title,
                                const std::vector<PageLayout>& pages, const PagesDone& pageDone) {
    if (pdfFails) {
        const std::u8string name = path.filename().u8string();
        showMessage("保存文件“" + std::string(name.begin(), name.end()) + "”失败：没有读写权限。", 0, "错误");
        return false;
    }
    for (std::size_t i = 0; i < pages.size(); ++i) pageDone(i + 1);
    documents.push_back({std::string(title), path, pages});
    return true;
}

bool MemoryHost::copyPicture(const std::vector<PageLayout>& pages) {
    pictures.push_back({{}, {}, pages});
    return true;
}

bool MemoryHost::savePicture(const std::filesystem::path& path, const std::vector<PageLayout>& pages) {
    if (pictureFails) {
        const std::u8string name = path.filename().u8string();
        showMessage("保存文件“" + std::string(name.begin(), name.end()) + "”失败：没有读写权限。", 0, "错误");
        return false;
    }
    pictures.push_back({{}, path, pages});
    return true;
}

void MemoryHost::runInBackground(std::function<void()> work, std::function<void()> done) {
    if (!holdBackgroundWork) return Host::runInBackground(std::move(work), std::move(done));
    heldWork_.emplace_back(std::move(work), std::move(done));
}

void MemoryHost::runHeldWork() {
    // Moved out first, so work that a done hands over while held waits for the next call instead
    // of growing the list being walked.
    auto held = std::move(heldWork_);
    heldWork_.clear();
    for (auto& [work, done] : held) {
        work();
        done();
    }
}

void MemoryHost::runAmongEvents(std::function<void()> fn) {
    {
        std::lock_guard lock(handedInMutex_);
        handedIn_.push_back(std::move(fn));
    }
    handedInCame_.notify_all();
}

void MemoryHost::runHandedIn() {
    for (;;) {
        std::function<void()> next;
        {
            // The lock covers only the taking, so the function may itself call runAmongEvents;
            // what it adds is run in this same call.
            std::lock_guard lock(handedInMutex_);
            if (handedIn_.empty()) return;
            next = std::move(handedIn_.front());
            handedIn_.pop_front();
        }
        next();
    }
}

bool MemoryHost::waitHandedIn(std::chrono::milliseconds most) {
    {
        std::unique_lock lock(handedInMutex_);
        // Returns at once if something already waits, and the condition guards against spurious
        // wakeups. The lock must be released before runHandedIn, which takes the same mutex.
        if (!handedInCame_.wait_for(lock, most, [this] { return !handedIn_.empty(); })) return false;
    }
    runHandedIn();
    return true;
}

}  // namespace songhuo
