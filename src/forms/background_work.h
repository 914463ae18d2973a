// Work done away from the windows' thread (the backups' archives): one
// piece after another on one worker thread, in the order given, and each
// piece's done run back among the window events. Both hosts keep theirs
// here; each supplies only its way back to its window events (wake).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace songhuo {

class BackgroundWork {
public:
    // wake: called on the worker thread once a done waits; the host then
    // calls runDones among its window events.
    explicit BackgroundWork(std::function<void()> wake);
    ~BackgroundWork() { stop(); }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    void run(std::function<void()> work, std::function<void()> done);
    // From any thread: fn, without work before it, among the dones.
    void post(std::function<void()> fn);
    // Returns once the work handed over so far has run; each done still
    // comes among the events.
    void finish();
    // On the windows' thread: the dones waiting now, in order.
    void runDones();
    // The end: the work handed over is finished first (a backup
    // half-written is none), the worker ends, and the dones not yet run are
    // dropped, since the runtime they would tell may be gone.
    void stop();

private:
    void workLoop();

    std::function<void()> wake_;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> work_;  // handed over, not yet begun
    bool working_ = false;                    // a piece of work runs now
    bool stopping_ = false;
    std::deque<std::function<void()>> dones_;  // their work finished
};

}  // namespace songhuo
