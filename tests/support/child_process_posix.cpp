/*
 * Runs each child as a fork of the test program, so it inherits the registered bodies and the
 * shared mappings. The first successful waitpid, whether from ended, wait or kill, reaps the child
 * and records its outcome in State. Later calls answer from there, because the system may give a
 * reaped pid to another process.
 */
#include "support/child_process.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace songhuo::testing {
namespace {

std::map<std::string, ChildBody>& bodies() {
    static std::map<std::string, ChildBody> registered;
    return registered;
}

}  // namespace

bool registerChildBody(const char* name, ChildBody body) {
    bodies()[name] = body;
    return true;
}

SharedMemory::SharedMemory(std::size_t size) : size_(size) {
    data_ = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (data_ == MAP_FAILED) throw std::runtime_error("mmap failed");
    // A forked child has the block at the same address.
    name_ = std::to_string(reinterpret_cast<std::uintptr_t>(data_));
}

SharedMemory::~SharedMemory() { ::munmap(data_, size_); }

// The address holds only in a child forked after the block was mapped; the size is not needed, as
// the whole mapping is inherited.
void* SharedMemory::attach(const std::string& name, std::size_t) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(std::stoull(name)));
}

struct ChildProcess::State {
    pid_t pid = 0;
    std::optional<int> exit;
    bool done = false, killed = false;
    void record(int status) {
        done = true;
        // Death by a signal leaves exit empty; a crash by SIGSEGV, say, also leaves killed false.
        if (WIFEXITED(status)) exit = WEXITSTATUS(status);
        killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
};

ChildProcess::ChildProcess(const std::string& name, const ChildParams& params) : state_(new State) {
    // Looked up before the fork, so that an unknown name throws in the parent.
    const ChildBody body = bodies().at(name);
    state_->pid = ::fork();
    if (state_->pid < 0) throw std::runtime_error("fork failed");
    if (state_->pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The _exit after the body skips the exit handlers and stdio buffers copied from the
        // parent.
        body(params);
        ::_exit(0);
    }
}

ChildProcess::~ChildProcess() {
    if (!state_->done) kill();
    delete state_;
}

bool ChildProcess::ended() {
    if (state_->done) return true;
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs.
    if (::waitpid(state_->pid, &status, WNOHANG) == state_->pid) state_->record(status);
    return state_->done;
}

bool ChildProcess::kill() {
    // A child that has exited but is not yet reaped keeps its own status, so kill then returns
    // false.
    if (!state_->done) ::kill(state_->pid, SIGKILL);
    wait();
    return state_->killed;
}

std::optional<int> ChildProcess::wait() {
    if (!state_->done) {
        int status = 0;
        if (::waitpid(state_->pid, &status, 0) == state_->pid) state_->record(status);
        else state_->done = true;
    }
    return state_->exit;
}

}  // namespace songhuo::testing
