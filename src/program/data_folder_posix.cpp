// The data folder's places on Linux: the program file from /proc/self/exe,
// the XDG data folder, the shared folders of installed programs.
#include "program/data_folder.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace songhuo {

namespace fs = std::filesystem;

int tryWriting(const fs::path& folder) {
    std::string probe = (folder / ".songhuo-probe-XXXXXX").native();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return 0;
}

DataFolder userDataFolder(const DataFolderPlaces& places) {
    // The XDG rule: a relative XDG_DATA_HOME is to be ignored.
    fs::path base = places.xdgDataHome;
    if (base.empty() || base.is_relative()) {
        if (places.home.empty() || fs::path(places.home).is_relative()) {
            return {"~/.local/share/songhuo", "找不到用户的主文件夹（HOME 未设置）"};
        }
        base = fs::path(places.home) / ".local" / "share";
    }
    const fs::path folder = (base / "songhuo").lexically_normal();
    // Business records of one user: no one else needs to read them.
    return {folder, prepareFolder(folder, true, true)};
}

std::string dataFolderNote() {
    return "\n数据文件夹：用 --data-dir 指定的文件夹；否则是程序所在的文件夹（可以写入时）；\n"
           "否则是 $XDG_DATA_HOME/songhuo（通常是 ~/.local/share/songhuo）。\n"
           "Data folder: the one given with --data-dir; else the program's own folder, where it\n"
           "can be written; else $XDG_DATA_HOME/songhuo (normally ~/.local/share/songhuo).\n";
}

DataFolderPlaces placesOfThisProcess(std::optional<fs::path> requested) {
    DataFolderPlaces places;
    places.requested = std::move(requested);
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) places.programFolder = program.parent_path();
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) places.xdgDataHome = xdg;
    if (const char* home = std::getenv("HOME"); home && *home) {
        places.home = home;
    } else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        places.home = user->pw_dir;
    }
    places.systemFolders = {SONGHUO_INSTALL_BINDIR, "/usr/bin", "/usr/local/bin", "/bin",
                            "/usr/sbin",            "/sbin",    "/usr/games"};
    return places;
}

}  // namespace songhuo
