// Test helpers for files: a temporary data folder, whole-file bytes, and a
// snapshot of a folder to prove that nothing in it changed.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace songhuo::testing {

namespace fs = std::filesystem;

class TempDir {
public:
    // In the system's temporary folder, or in the one given.
    explicit TempDir(const fs::path& in = fs::temp_directory_path()) {
        std::string pattern = (in / "songhuo-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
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
        if (entry.is_directory() && entry.path() == folder / "备份") it.disable_recursion_pending();
        if (!entry.is_regular_file() || entry.path().filename() == ".songhuo.lock") continue;
        files[fs::relative(entry.path(), folder).string()] = readBytes(entry.path());
    }
    return files;
}

inline void copyFolder(const fs::path& from, const fs::path& to) {
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

inline fs::path fixture(const std::string& relative) { return fs::path(SONGHUO_FIXTURES) / relative; }

}  // namespace songhuo::testing
