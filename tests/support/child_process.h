// Processes of their own for the tests that kill a program at random moments
// or run two copies at once: a child runs one of the bodies registered
// under a name, with text parameters, and shares a block of memory with its
// parent. On Linux the child is forked; on Windows, which cannot fork, the
// test program itself is started again (CreateProcessW) to run the disabled
// test SonghuoChild.DISABLED_Run, which finds the body and its parameters
// in its environment. child_process_posix.cpp, child_process_windows.cpp.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace songhuo::testing {

using ChildParams = std::map<std::string, std::string>;
using ChildBody = void (*)(const ChildParams& params);

// Registers a body under its name, at static initialisation:
//   const bool registered = registerChildBody("operate", operate);
bool registerChildBody(const char* name, ChildBody body);

// Memory shared between a parent and its children, zeroed at first.
class SharedMemory {
public:
    explicit SharedMemory(std::size_t size);
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;
    void* data() const { return data_; }
    // What a child passes to attach, among its parameters.
    std::string name() const { return name_; }
    // The parent's block, in a child.
    static void* attach(const std::string& name, std::size_t size);

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
    std::string name_;
    void* handle_ = nullptr;
};

// A child running the body registered under name. It is killed should the
// test program end first.
class ChildProcess {
public:
    ChildProcess(const std::string& name, const ChildParams& params);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Whether it has ended, without waiting.
    bool ended();
    // Kills it at once, as a power cut or the task manager would, and waits
    // for its end: whether it died of that, rather than ending before.
    bool kill();
    // Waits for its end: its exit code where it ended by itself, nothing
    // where it was killed.
    std::optional<int> wait();

private:
    struct State;
    State* state_;
};

}  // namespace songhuo::testing
