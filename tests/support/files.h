// Test helpers for files: a temporary data folder, whole-file bytes, and a
// snapshot of a folder to prove that nothing in it changed.
#pragma once

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/file_system.h"

namespace songhuo::testing {

namespace fs = std::filesystem;
using songhuo::pathFromUtf8;
using songhuo::portableUtf8Of;
using songhuo::utf8Of;

class TempDir {
public:
    // In the system's temporary folder, or in the one given.
    explicit TempDir(const fs::path& in = fs::temp_directory_path()) {
        static std::mt19937_64 random{std::random_device{}()};
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const fs::path candidate = in / ("songhuo-test-" + std::to_string(random() % 1000000000000ULL));
            if (fs::create_directory(candidate)) path_ = candidate;
        }
        if (path_.empty()) throw std::runtime_error("no temporary folder could be made");
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    // Names in UTF-8, as the tests write them, on both systems.
    fs::path operator/(const char* name) const { return path_ / pathFromUtf8(name); }
    fs::path operator/(const std::string& name) const { return path_ / pathFromUtf8(name); }
    fs::path operator/(const fs::path& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + utf8Of(path));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every regular file below folder (but the lock file and the backups that
// the login makes in 备份) by relative path, with its bytes.
inline std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const fs::directory_entry& entry = *it;
        if (entry.is_directory() && entry.path() == folder / u8"备份") it.disable_recursion_pending();
        if (!entry.is_regular_file() || entry.path().filename() == ".songhuo.lock") continue;
        files[portableUtf8Of(fs::relative(entry.path(), folder))] = readBytes(entry.path());
    }
    return files;
}

inline void copyFolder(const fs::path& from, const fs::path& to) {
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Sets when the file's content last changed, in seconds since 1970.
inline void setModified(const fs::path& path, std::time_t when) {
    fs::last_write_time(path, std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{when}}));
}

// Whether nothing holds the folder's lock: takes it, without waiting, and
// gives it back.
inline bool folderIsFree(const fs::path& folder) {
    const int lock = songhuo::lockFile(folder / ".songhuo.lock", false);
    songhuo::unlockFile(lock);
    return lock >= 0;
}

inline fs::path fixture(const std::string& relative) { return pathFromUtf8(SONGHUO_FIXTURES) / pathFromUtf8(relative); }

// While it lives, every stamp's times are those of a file system or clock
// whose steps are a day long: a change made meanwhile leaves them as they
// were, so that only a stamp's size and which file holds the name can tell
// it (both times), or also its modification time (the change time alone).
struct StampTimesStandStill {
    explicit StampTimesStandStill(bool modifiedToo = true) {
        const std::chrono::nanoseconds day = std::chrono::hours(24);
        setStampTimeSteps({modifiedToo ? day : std::chrono::nanoseconds(0), day});
    }
    ~StampTimesStandStill() { setStampTimeSteps({}); }
    StampTimesStandStill(const StampTimesStandStill&) = delete;
    StampTimesStandStill& operator=(const StampTimesStandStill&) = delete;
};

}  // namespace songhuo::testing
