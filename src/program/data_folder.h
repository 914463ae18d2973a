// The data folder: where every data file, the folder's lock and anything
// else the program keeps are read and written. Chosen once at start, in this
// order:
//   1. the folder named on the command line (--data-dir), created where
//      missing;
//   2. the program's own folder, where the user can write to it and it is not
//      a system-wide folder of programs (a copy kept in a folder of its own,
//      as shops keep it, keeps its data beside it);
//   3. the user's own folder of program data, created on first use: on
//      Linux $XDG_DATA_HOME/songhuo, or ~/.local/share/songhuo where
//      XDG_DATA_HOME is unset, empty or relative; on Windows
//      %LOCALAPPDATA%\songhuo.
// A folder is usable only once a file has actually been made in it: the
// permission bits say nothing to root, and a folder on a read-only disk or
// below a regular file fails for everyone.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace songhuo {

class Host;

struct DataFolderPlaces {
    std::optional<std::filesystem::path> requested;  // --data-dir
    std::filesystem::path programFolder;
    std::string xdgDataHome;  // the variable's value; empty where unset (Linux)
    std::string home;         // the user's home folder (Linux)
    std::filesystem::path localAppData;  // the user's folder of program data (Windows); empty where unknown
    // Folders shared by installed programs: never a data folder, even where
    // writable (by root, say).
    std::vector<std::filesystem::path> systemFolders;
    // Folders whose whole tree is installed programs' (Windows: Program
    // Files): no folder inside them is a data folder either.
    std::vector<std::filesystem::path> programTrees;
};

struct DataFolder {
    std::filesystem::path path;  // the folder chosen, absolute
    std::string problem;         // empty where usable; else why not, in Chinese (UTF-8)
    bool usable() const { return problem.empty(); }
};

DataFolder chooseDataFolder(const DataFolderPlaces& places);

// The places of this process: the program's folder (from /proc/self/exe, or
// Windows' own name of the program file), the environment, the known
// folders, and the folders programs are installed in.
DataFolderPlaces placesOfThisProcess(std::optional<std::filesystem::path> requested);

// The system's own part (data_folder_posix.cpp, data_folder_windows.cpp).
// Step 3: the user's folder, made where missing.
DataFolder userDataFolder(const DataFolderPlaces& places);
// Makes a file in the folder and removes it again: 0 where that worked, else
// the errno.
int tryWriting(const std::filesystem::path& folder);
// Empty where the folder exists (made where asked and missing; then kept to
// its owner alone where asked and the system has such rights) and takes a
// file; else the reason.
std::string prepareFolder(const std::filesystem::path& folder, bool create, bool ownerOnly);

// The rule above for --help, in Chinese and English (UTF-8), as it holds on
// this system.
std::string dataFolderNote();

// The message for an unusable folder: the folder and the reason (UTF-8).
std::string dataFolderMessage(const DataFolder& folder);

// True where the folder is usable. Else tells the operator, titled "错误",
// and on stderr for a start from a terminal or a script, and the program
// must end without opening a window: every save there would fail.
bool dataFolderReady(Host& host, const DataFolder& folder);

}  // namespace songhuo
