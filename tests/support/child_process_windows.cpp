#include "support/child_process.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/file_system.h"

namespace songhuo::testing {
namespace {

constexpr DWORD kKilled = 0x4B494C4C;  // the exit code TerminateProcess gives
constexpr const char* kBodyVariable = "SONGHUO_CHILD";
constexpr const char* kParamPrefix = "SONGHUO_CHILD_";

std::map<std::string, ChildBody>& bodies() {
    static std::map<std::string, ChildBody> registered;
    return registered;
}

std::wstring wide(const std::string& utf8) { return pathFromUtf8(utf8).native(); }

// Every child ends with the test program: they all belong to one job, which
// Windows ends when its last handle, the test program's, is closed.
HANDLE childrenJob() {
    static const HANDLE job = [] {
        const HANDLE j = ::CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        ::SetInformationJobObject(j, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        return j;
    }();
    return job;
}

}  // namespace

bool registerChildBody(const char* name, ChildBody body) {
    bodies()[name] = body;
    return true;
}

SharedMemory::SharedMemory(std::size_t size) : size_(size) {
    std::random_device random;
    name_ = "Local\\songhuo-test-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(random());
    handle_ = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(size),
                                   wide(name_).c_str());
    if (!handle_) throw std::runtime_error("CreateFileMappingW failed");
    data_ = ::MapViewOfFile(handle_, FILE_MAP_ALL_ACCESS, 0, 0, size);
    if (!data_) throw std::runtime_error("MapViewOfFile failed");
}

SharedMemory::~SharedMemory() {
    ::UnmapViewOfFile(data_);
    ::CloseHandle(handle_);
}

// The child keeps its view until it ends.
void* SharedMemory::attach(const std::string& name, std::size_t size) {
    const HANDLE mapping = ::OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, wide(name).c_str());
    if (!mapping) throw std::runtime_error("OpenFileMappingW failed");
    return ::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, size);
}

struct ChildProcess::State {
    PROCESS_INFORMATION process{};
    bool done = false;
    DWORD exit = 0;
};

ChildProcess::ChildProcess(const std::string& name, const ChildParams& params) : state_(new State) {
    // The environment of this process with the body's name and parameters.
    std::wstring environment;
    if (wchar_t* own = ::GetEnvironmentStringsW()) {
        for (const wchar_t* p = own; *p; p += std::wcslen(p) + 1) {
            const std::wstring entry = p;
            if (entry.rfind(wide(kBodyVariable), 0) != 0) environment += entry + L'\0';
        }
        ::FreeEnvironmentStringsW(own);
    }
    environment += wide(std::string(kBodyVariable) + "=" + name) + L'\0';
    for (const auto& [key, value] : params) environment += wide(kParamPrefix + key + "=" + value) + L'\0';
    environment += L'\0';

    wchar_t program[MAX_PATH * 4];
    ::GetModuleFileNameW(nullptr, program, MAX_PATH * 4);
    std::wstring commandLine = L"\"" + std::wstring(program) +
                               L"\" --gtest_filter=SonghuoChild.DISABLED_Run --gtest_also_run_disabled_tests "
                               L"--gtest_brief=1";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Wine refuses a new process now and then while the machine is loaded
    // and the children just killed are still being cleared away: a few more
    // tries, a little later each time, before the test fails.
    DWORD error = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (attempt > 0) ::Sleep(static_cast<DWORD>(200 * attempt));
        if (::CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE,
                             CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED, environment.data(), nullptr, &startup,
                             &state_->process)) {
            error = 0;
            break;
        }
        error = ::GetLastError();
    }
    if (error != 0) {
        delete state_;
        throw std::runtime_error("CreateProcessW failed with error " + std::to_string(error));
    }
    ::AssignProcessToJobObject(childrenJob(), state_->process.hProcess);
    ::ResumeThread(state_->process.hThread);
}

ChildProcess::~ChildProcess() {
    if (!state_->done) kill();
    ::CloseHandle(state_->process.hThread);
    ::CloseHandle(state_->process.hProcess);
    delete state_;
}

bool ChildProcess::ended() {
    if (!state_->done && ::WaitForSingleObject(state_->process.hProcess, 0) == WAIT_OBJECT_0) {
        ::GetExitCodeProcess(state_->process.hProcess, &state_->exit);
        state_->done = true;
    }
    return state_->done;
}

bool ChildProcess::kill() {
    if (!state_->done) ::TerminateProcess(state_->process.hProcess, kKilled);
    wait();
    return state_->exit == kKilled;
}

std::optional<int> ChildProcess::wait() {
    if (!state_->done) {
        ::WaitForSingleObject(state_->process.hProcess, INFINITE);
        ::GetExitCodeProcess(state_->process.hProcess, &state_->exit);
        state_->done = true;
    }
    if (state_->exit == kKilled) return std::nullopt;
    return static_cast<int>(state_->exit);
}

// What a child runs: the body its environment names, with its parameters;
// then it ends at once, as a forked child does, without the rest of the
// test program's end.
TEST(SonghuoChild, DISABLED_Run) {
    const char* name = std::getenv(kBodyVariable);
    ASSERT_TRUE(name) << "run only as a child of a test";
    ChildParams params;
    wchar_t* own = ::GetEnvironmentStringsW();
    for (const wchar_t* p = own; *p; p += std::wcslen(p) + 1) {
        std::string entry = utf8Of(std::filesystem::path(p));
        if (entry.rfind(kParamPrefix, 0) != 0) continue;
        entry.erase(0, std::string(kParamPrefix).size());
        const auto eq = entry.find('=');
        params[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    ::FreeEnvironmentStringsW(own);
    bodies().at(name)(params);
    std::fflush(nullptr);
    ::ExitProcess(0);
}

}  // namespace songhuo::testing
