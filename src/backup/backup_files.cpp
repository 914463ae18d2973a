#include "backup/backup_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>
#include <span>

#include "backup/zip_archive.h"
#include "platform/data_folder_layout.h"
#include "platform/file_system.h"
#include "platform/numbers.h"

namespace songhuo {
namespace {

namespace fs = std::filesystem;

// An ASCII suffix, in either letter case: a file copied from Windows may
// end in .INI.
bool endsWithIgnoringCase(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [&](char s, char n) { return s == lower(n); });
}

// The names of a folder's regular files (links to one count) that end in
// one of the suffixes, without the dot files. Nothing where the folder is
// missing; false where it cannot be listed.
bool listFiles(const Path& folder, std::span<const std::string_view> suffixes, std::vector<std::string>& names,
               int& err) {
    std::vector<FolderEntry> entries;
    if (const int error = listFolder(folder, entries)) {
        if (error == ENOENT || error == ENOTDIR) return true;
        err = error;
        return false;
    }
    for (const FolderEntry& entry : entries) {
        const std::string& name = entry.name;
        if (name.starts_with('.') || !entry.isFile) continue;
        if (std::any_of(suffixes.begin(), suffixes.end(),
                        [&](std::string_view s) { return !s.empty() && endsWithIgnoringCase(name, s); })) {
            names.push_back(name);
        }
    }
    return true;
}

// Archives being written are named ".songhuo-backup-<number>.partial":
// nothing takes them for an archive, and the recovery of a save, which
// removes its own temporaries (".songhuo-<number>.tmp") whenever an
// operation takes the folder's lock, leaves them alone while the worker
// writes them. One left behind by a crash is removed by a later backup once
// it is a day old, too old to be another copy's work in progress.
constexpr std::string_view kPartialPrefix = ".songhuo-backup-";
constexpr std::string_view kPartialSuffix = ".partial";

void removeStalePartials(const Path& folder) {
    std::vector<FolderEntry> entries;
    if (listFolder(folder, entries) != 0) return;
    const std::time_t dayAgo = std::time(nullptr) - 24 * 60 * 60;
    for (const FolderEntry& entry : entries) {
        const Path path = folder / pathFromUtf8(entry.name);
        if (entry.name.starts_with(kPartialPrefix) && entry.name.ends_with(kPartialSuffix) &&
            modificationTime(path) < dayAgo) {
            systemDisk().remove(path);
        }
    }
}

// A new, empty file in the folder for an archive being written.
int createTemporary(const Path& folder, Path& tempPath) {
    static std::mt19937_64 random{std::random_device{}()};
    static std::mutex guard;  // the archive is written on a worker thread
    for (int attempt = 0; attempt < 100; ++attempt) {
        {
            std::lock_guard lock(guard);
            tempPath = folder / (std::string(kPartialPrefix) + std::to_string(random() % 1000000000000ULL) +
                                 std::string(kPartialSuffix));
        }
        const int fd = systemDisk().createFile(tempPath, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The archive's bytes as the file archiveFile: written beside it, flushed,
// renamed over it, and the folder flushed so that the rename survives a
// power cut. Nothing where all went to disk, otherwise the errno.
std::optional<int> saveAtomically(const Path& archiveFile, const std::string& bytes, Disk& disk) {
    removeStalePartials(archiveFile.parent_path());
    Path temp;
    const int fd = createTemporary(archiveFile.parent_path(), temp);
    if (fd < 0) return errno;
    const bool written = disk.writeAll(fd, bytes) && disk.flush(fd);
    const int err = errno;
    disk.close(fd);
    if (!written || !systemDisk().rename(temp, archiveFile)) {
        const int failure = written ? errno : err;
        systemDisk().remove(temp);
        return failure;
    }
    (void)disk.flushFolder(archiveFile.parent_path());
    return std::nullopt;
}

// 2024-05-07.zip: four digits, two, two.
bool isArchiveName(const std::string& name) {
    static const std::string_view pattern = "dddd-dd-dd.zip";
    if (name.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (pattern[i] == 'd' ? !digit : name[i] != pattern[i]) return false;
    }
    return true;
}

}  // namespace

Path backupFolder(const Path& dataFolder) { return dataFolder / pathFromUtf8(kBackupFolderName); }

std::string archiveName(const DateTime& day) {
    char name[32];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d.zip", day.year, day.month, day.day);
    return name;
}

std::variant<Snapshot, FileError> takeSnapshot(StagedFiles& files, const Path& dataFolder) {
    // The first read takes the lock (and lets a save that was cut off be put
    // right first); only then is the folder listed.
    (void)files.readProblem(dataFolder / "vip.ini");

    // Every data file of the folders the data folder's table lists.
    std::vector<std::string> names;
    int err = 0;
    for (const DataFolderEntry& entry : kDataFolders) {
        const Path folder = dataFolderPath(dataFolder, entry);
        std::vector<std::string> inFolder;
        if (!listFiles(folder, entry.endings, inFolder, err)) return FileError{folder, describeErrno(err)};
        // Archive names join folders with "/" on every system.
        const std::string relative = entry.relative.empty() ? std::string() : std::string(entry.relative) + "/";
        for (const std::string& name : inFolder) names.push_back(relative + name);
    }
    std::sort(names.begin(), names.end());

    Snapshot snapshot;
    for (const std::string& name : names) {
        const Path path = dataFolder / pathFromUtf8(name);
        if (std::optional<FileError> problem = files.readProblem(path)) return *problem;
        const std::int32_t fileNo = files.openFile(path);
        if (fileNo == 0) continue;  // gone since the listing
        snapshot.push_back({name, files.readAllText(fileNo), modificationTime(path)});
    }
    return snapshot;
}

std::optional<BackupFailure> writeBackup(const Snapshot& snapshot, const Path& archiveFile, Disk& disk) {
    const Path folder = archiveFile.parent_path();
    const int err = systemDisk().makeFolder(folder) ? 0 : errno;
    std::error_code ec;
    if (err || !fs::is_directory(folder, ec)) {
        const bool isFile = err == 0 || err == EEXIST || err == ENOTDIR;
        const Text name = encodeGbk(utf8Of(folder.filename())).value_or(Text{});
        if (isFile && !fs::is_directory(folder, ec)) return BackupFailure{"“"_gbk + name + "”不是文件夹"_gbk};
        if (!isFile) return BackupFailure{describeErrno(err)};
    }
    const std::optional<std::string> bytes = zipArchive(snapshot);
    if (!bytes) return BackupFailure{"压缩出错"_gbk};
    if (std::optional<int> err = saveAtomically(archiveFile, *bytes, disk)) return BackupFailure{describeErrno(*err)};
    pruneBackups(folder, utf8Of(archiveFile.filename()));
    return std::nullopt;
}

void pruneBackups(const Path& folder, const std::string& keep) {
    std::vector<std::string> archives;
    int err = 0;
    constexpr std::string_view kZip[] = {".zip"};
    if (!listFiles(folder, kZip, archives, err)) return;
    std::erase_if(archives, [&](const std::string& name) { return !isArchiveName(name) || name == keep; });
    std::sort(archives.begin(), archives.end(), std::greater<>());
    for (std::size_t i = kBackupsKept - 1; i < archives.size(); ++i) {
        systemDisk().remove(folder / pathFromUtf8(archives[i]));
    }
}

}  // namespace songhuo
