/*
 * Decides where the program keeps its data and proves that the folder takes files before anything
 * relies on it. placesOfThisProcess gathers the candidates from the process and its environment,
 * and chooseDataFolder tries them in order: the requested folder, the program's own, then the
 * user's data folder. The result carries a path and a problem text, which dataFolderReady shows
 * the operator if the folder cannot be used.
 */
#include "shell/data_folder.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/host.h"

namespace songhuo {

namespace fs = std::filesystem;

namespace {

// The reason in the operator's words, with the system's own beside it for
// whoever has to fix the folder.
std::string reasonOf(int error) {
    // Stays null for an error without wording here; the system's own message is then returned
    // alone.
    const char* words = nullptr;
    switch (error) {
        case EACCES:
        case EPERM: words = "没有写入的权限"; break;
        case EROFS: words = "所在的磁盘只能读，不能写"; break;
        case ENOTDIR: words = "路径中有一段是文件，不是文件夹"; break;
        case EEXIST: words = "已有同名的文件，不是文件夹"; break;
        case ENOSPC:
        case EDQUOT: words = "磁盘已满"; break;
        case ENOENT: words = "文件夹不存在"; break;
        case ENAMETOOLONG: words = "路径太长"; break;
        case ELOOP: words = "路径中的符号链接太多"; break;
        default: break;
    }
    const std::string system = std::generic_category().message(error);
    return words ? std::string(words) + "（" + system + "）" : system;
}

// Makes a file in the folder and removes it again: 0 where that worked, else
// the error.
int tryWriting(const fs::path& folder) {
    // mkstemp replaces the six X in place, so the template must be a writable string, and
    // afterwards it holds the name to unlink. Making a real file also finds a read-only disk,
    // which permission bits would not show.
    std::string probe = (folder / ".songhuo-probe-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return 0;
}

// Empty where the folder exists (made where asked and missing) and takes a
// file; else the reason.
std::string prepare(const fs::path& folder, bool create, bool ownerOnly) {
    if (create) {
        std::error_code ec;
        const bool made = fs::create_directories(folder, ec);
        if (ec) return reasonOf(ec.value());
        // create_directories returns false for a folder that was already there, so its permissions
        // stay as the user set them. Only the last folder of the path is narrowed, not the parents
        // made on the way.
        if (made && ownerOnly) fs::permissions(folder, fs::perms::owner_all, ec);
    }
    if (const int error = tryWriting(folder)) return reasonOf(error);
    return {};
}

bool isSystemFolder(const fs::path& folder, const std::vector<fs::path>& systemFolders) {
    for (const fs::path& system : systemFolders) {
        std::error_code ec;
        // Compares the folders themselves rather than their spelling, so /bin linked to /usr/bin
        // matches either. A system folder that does not exist gives an error and false, and the
        // search goes on.
        if (fs::equivalent(folder, system, ec)) return true;
    }
    return false;
}

}  // namespace

DataFolder chooseDataFolder(const DataFolderPlaces& places) {
    // An explicit request is final: if it fails, its problem is returned and no other folder is
    // tried.
    if (places.requested) {
        std::error_code ec;
        fs::path folder = fs::absolute(*places.requested, ec).lexically_normal();
        if (ec) folder = *places.requested;
        return {folder, prepare(folder, true, false)};
    }

    const fs::path& own = places.programFolder;
    // A failure here is no error, only a reason to go on to the user's folder. Nothing is created:
    // the program's folder already exists.
    if (!own.empty() && !isSystemFolder(own, places.systemFolders) && prepare(own, false, false).empty()) {
        return {own, {}};
    }

    // The XDG rule: a relative XDG_DATA_HOME is to be ignored.
    fs::path base = places.xdgDataHome;
    if (base.empty() || base.is_relative()) {
        if (places.home.empty() || fs::path(places.home).is_relative()) {
            return {"~/.local/share/songhuo", "找不到用户的主文件夹（HOME 未设置）"};
        }
        // With HOME=/home/u and no XDG_DATA_HOME, the folder becomes /home/u/.local/share/songhuo.
        base = fs::path(places.home) / ".local" / "share";
    }
    const fs::path folder = (base / "songhuo").lexically_normal();
    // Business records of one user: no one else needs to read them.
    return {folder, prepare(folder, true, true)};
}

DataFolderPlaces placesOfThisProcess(std::optional<fs::path> requested) {
    DataFolderPlaces places;
    places.requested = std::move(requested);
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, programFolder stays empty and chooseDataFolder skips it.
    if (!ec) places.programFolder = program.parent_path();
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) places.xdgDataHome = xdg;
    // An empty HOME counts as unset, and the user database is asked instead.
    if (const char* home = std::getenv("HOME"); home && *home) {
        places.home = home;
    } else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        places.home = user->pw_dir;
    }
    places.systemFolders = {SONGHUO_INSTALL_BINDIR, "/usr/bin", "/usr/local/bin", "/bin",
                            "/usr/sbin",            "/sbin",    "/usr/games"};
    return places;
}

std::string dataFolderMessage(const DataFolder& folder) {
    return "无法使用数据文件夹：\n" + folder.path.string() + "\n原因：" + folder.problem;
}

bool dataFolderReady(Host& host, const DataFolder& folder) {
    if (folder.usable()) return true;
    const std::string message = dataFolderMessage(folder);
    std::fprintf(stderr, "songhuo: %s\n", message.c_str());
    std::fflush(stderr);
    host.showMessage(message, 16, "错误");
    return false;
}

}  // namespace songhuo
