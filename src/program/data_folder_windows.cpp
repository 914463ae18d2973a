// The data folder's places on Windows: the program file's folder (the usual
// way: a folder holding songhuo.exe and its data), else the user's
// %LOCALAPPDATA%\songhuo. Every name through the wide functions.
#include "program/data_folder.h"

#include <shlobj.h>

#include <cwchar>
#include <random>

#include "platform/file_system.h"
#include "platform/windows_errors.h"

namespace songhuo {

namespace fs = std::filesystem;

int tryWriting(const fs::path& folder) {
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path probe = folder / (".songhuo-probe-" + std::to_string(random() % 1000000000ULL));
        // Removed by Windows as soon as it is closed.
        const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            ::CloseHandle(file);
            return 0;
        }
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_EXISTS) continue;
        // A path through a file: Windows says only that the path is not found.
        if (error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY) {
            for (fs::path above = folder; !above.empty() && above != above.parent_path();
                 above = above.parent_path()) {
                const DWORD attributes = ::GetFileAttributesW(above.c_str());
                if (attributes == INVALID_FILE_ATTRIBUTES) continue;
                if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return ENOTDIR;
                break;
            }
        }
        return errnoOf(error);
    }
    return EEXIST;
}

DataFolder userDataFolder(const DataFolderPlaces& places) {
    if (places.localAppData.empty() || places.localAppData.is_relative()) {
        return {"%LOCALAPPDATA%\\songhuo", "找不到用户的应用数据文件夹（LOCALAPPDATA 未设置）"};
    }
    const fs::path folder = (places.localAppData / "songhuo").lexically_normal();
    return {folder, prepareFolder(folder, true, true)};
}

std::string dataFolderNote() {
    return "\n数据文件夹：用 --data-dir 指定的文件夹；否则是程序所在的文件夹（可以写入时）；\n"
           "否则是 %LOCALAPPDATA%\\songhuo。\n"
           "Data folder: the one given with --data-dir; else the program's own folder, where it\n"
           "can be written; else %LOCALAPPDATA%\\songhuo.\n";
}

DataFolderPlaces placesOfThisProcess(std::optional<fs::path> requested) {
    DataFolderPlaces places;
    places.requested = std::move(requested);
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (n == 0) {
            program.clear();
            break;
        }
        if (n < program.size()) {
            program.resize(n);
            break;
        }
        program.resize(program.size() * 2);
    }
    if (!program.empty()) places.programFolder = fs::path(program).parent_path();
    PWSTR known = nullptr;
    if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &known) == S_OK) {
        places.localAppData = fs::path(known);
    } else if (const wchar_t* variable = ::_wgetenv(L"LOCALAPPDATA"); variable && *variable) {
        places.localAppData = fs::path(variable);
    }
    ::CoTaskMemFree(known);
    // The installed program keeps its data in %LOCALAPPDATA% even when it
    // runs with an administrator's rights, who could write beside it.
    for (const KNOWNFOLDERID& id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86, FOLDERID_Windows}) {
        PWSTR tree = nullptr;
        if (::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &tree) == S_OK) places.programTrees.emplace_back(tree);
        ::CoTaskMemFree(tree);
    }
    return places;
}

}  // namespace songhuo
