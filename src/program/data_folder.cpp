#include "program/data_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "forms/host.h"
#include "platform/file_system.h"
#include "program/console.h"

namespace songhuo {

namespace fs = std::filesystem;

namespace {

// The reason in the operator's words, with the system's own beside it for
// whoever has to fix the folder.
std::string reasonOf(int error) {
    const char* words = nullptr;
    switch (error) {
        case EACCES:
        case EPERM: words = "没有写入的权限"; break;
        case EROFS: words = "所在的磁盘只能读，不能写"; break;
        case ENOTDIR: words = "路径中有一段是文件，不是文件夹"; break;
        case EEXIST: words = "已有同名的文件，不是文件夹"; break;
        case ENOSPC:
#ifdef EDQUOT  // Windows' C runtime has none: its quota errors arrive as ENOSPC
        case EDQUOT:
#endif
            words = "磁盘已满";
            break;
        case ENOENT: words = "文件夹不存在"; break;
        case ENAMETOOLONG: words = "路径太长"; break;
        case ELOOP: words = "路径中的符号链接太多"; break;
        default: break;
    }
    const std::string system = std::generic_category().message(error);
    return words ? std::string(words) + "（" + system + "）" : system;
}

}  // namespace

std::string prepareFolder(const fs::path& folder, bool create, bool ownerOnly) {
    if (create) {
        std::error_code ec;
        const bool made = fs::create_directories(folder, ec);
        if (ec) return reasonOf(ec.default_error_condition().value());
        if (made && ownerOnly) fs::permissions(folder, fs::perms::owner_all, ec);
    }
    if (const int error = tryWriting(folder)) return reasonOf(error);
    return {};
}

namespace {

bool isSystemFolder(const fs::path& folder, const DataFolderPlaces& places) {
    for (const fs::path& system : places.systemFolders) {
        std::error_code ec;
        if (fs::equivalent(folder, system, ec)) return true;
    }
    // An installer's folder below Program Files can be written by an
    // administrator's copy, but its data would then be out of reach of the
    // user's next, ordinary start.
    for (fs::path above = folder; !above.empty(); above = above.parent_path()) {
        for (const fs::path& tree : places.programTrees) {
            std::error_code ec;
            if (fs::equivalent(above, tree, ec)) return true;
        }
        if (above == above.parent_path()) break;
    }
    return false;
}

}  // namespace

DataFolder chooseDataFolder(const DataFolderPlaces& places) {
    if (places.requested) {
        std::error_code ec;
        fs::path folder = fs::absolute(*places.requested, ec).lexically_normal();
        if (ec) folder = *places.requested;
        return {folder, prepareFolder(folder, true, false)};
    }

    const fs::path& own = places.programFolder;
    if (!own.empty() && !isSystemFolder(own, places) && prepareFolder(own, false, false).empty()) {
        return {own, {}};
    }
    return userDataFolder(places);
}

std::string dataFolderMessage(const DataFolder& folder) {
    return "无法使用数据文件夹：\n" + utf8Of(folder.path) + "\n原因：" + folder.problem;
}

bool dataFolderReady(Host& host, const DataFolder& folder) {
    if (folder.usable()) return true;
    const std::string message = dataFolderMessage(folder);
    writeToConsole(ConsoleStream::Err, "songhuo: " + message + "\n");
    host.showMessage(message, 16, "错误");
    return false;
}

}  // namespace songhuo
