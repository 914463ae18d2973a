/*
 * Two queues share one mutex: run fills work_, the worker thread executes each piece and moves its
 * done to dones_, and runDones empties that on its caller's thread. The condition variable signals
 * both new work and idleness, hence notify_all throughout. Callbacks run with the mutex free, so
 * they may queue more.
 */
#include "forms/background_work.h"

#include <utility>

namespace songhuo {

BackgroundWork::BackgroundWork(std::function<void()> wake) : wake_(std::move(wake)) {}

void BackgroundWork::stop() {
    finish();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dones_.clear();
    }
    changed_.notify_all();
    // Joined outside the lock, since the worker must retake mutex_ to see stopping_ and return.
    if (worker_.joinable()) worker_.join();
}

void BackgroundWork::run(std::function<void()> work, std::function<void()> done) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back([work = std::move(work), done = std::move(done), this]() mutable {
            work();
            {
                std::lock_guard lock(mutex_);
                dones_.push_back(std::move(done));
            }
            wake_();
        });
        // The thread starts with the first piece.
        if (!worker_.joinable()) worker_ = std::thread([this] { workLoop(); });
    }
    changed_.notify_all();
}

void BackgroundWork::post(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        dones_.push_back(std::move(fn));
    }
    wake_();
}

void BackgroundWork::workLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !work_.empty(); });
        if (work_.empty()) return;  // stopping, nothing left
        std::function<void()> next = std::move(work_.front());
        work_.pop_front();
        // Set before unlocking, so finish cannot see an empty queue while the piece just taken
        // still runs.
        working_ = true;
        lock.unlock();
        next();
        lock.lock();
        working_ = false;
        changed_.notify_all();
    }
}

void BackgroundWork::finish() {
    std::unique_lock lock(mutex_);
    // Called from within a piece, this would wait forever, as working_ stays true until that piece
    // returns.
    changed_.wait(lock, [this] { return work_.empty() && !working_; });
}

void BackgroundWork::runDones() {
    for (;;) {
        std::function<void()> done;
        {
            std::lock_guard lock(mutex_);
            // Checked afresh each round, so a done queued by another done runs in this same call.
            if (dones_.empty()) return;
            done = std::move(dones_.front());
            dones_.pop_front();
        }
        done();
    }
}

}  // namespace songhuo
