#include "backup/backup_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "backup/zip_archive.h"
#include "delivery/delivery_log.h"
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
bool listFiles(const Path& folder, std::initializer_list<std::string_view> suffixes,
               std::vector<std::string>& names, int& err) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) return true;
        err = ec.value();
        return false;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with('.')) continue;
        if (!std::any_of(suffixes.begin(), suffixes.end(),
                         [&](std::string_view s) { return endsWithIgnoringCase(name, s); })) {
            continue;
        }
        std::error_code statError;
        if (it->is_regular_file(statError)) names.push_back(name);
    }
    if (ec) {
        err = ec.value();
        return false;
    }
    return true;
}

std::time_t modificationTime(const Path& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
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
    std::error_code error;
    const std::time_t dayAgo = std::time(nullptr) - 24 * 60 * 60;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(kPartialPrefix) && name.ends_with(kPartialSuffix) &&
            modificationTime(entry.path()) < dayAgo) {
            ::unlink(entry.path().c_str());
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
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
    ::close(fd);
    if (!written || ::rename(temp.c_str(), archiveFile.c_str()) != 0) {
        const int failure = written ? errno : err;
        ::unlink(temp.c_str());
        return failure;
    }
    const int folder = ::open(archiveFile.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        (void)disk.flush(folder);
        ::close(folder);
    }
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

Path backupFolder(const Path& dataFolder) { return dataFolder / "备份"; }

std::string archiveName(const DateTime& day) {
    char name[32];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d.zip", day.year, day.month, day.day);
    return name;
}

std::variant<Snapshot, FileError> takeSnapshot(StagedFiles& files, const Path& dataFolder) {
    // The first read takes the lock (and lets a save that was cut off be put
    // right first); only then is the folder listed.
    (void)files.readProblem(dataFolder / "vip.ini");

    std::vector<std::string> names;
    int err = 0;
    if (!listFiles(dataFolder, {".ini", ".txt"}, names, err)) return FileError{dataFolder, describeErrno(err)};
    std::vector<std::string> logNames;
    const Path logFolder = deliveryLogFolder(dataFolder);
    if (!listFiles(logFolder, {".csv"}, logNames, err)) return FileError{logFolder, describeErrno(err)};
    for (const std::string& name : logNames) names.push_back((logFolder.filename() / name).string());
    std::sort(names.begin(), names.end());

    Snapshot snapshot;
    for (const std::string& name : names) {
        const Path path = dataFolder / name;
        if (std::optional<FileError> problem = files.readProblem(path)) return *problem;
        const std::int32_t fileNo = files.openFile(path);
        if (fileNo == 0) continue;  // gone since the listing
        snapshot.push_back({name, files.readAllText(fileNo), modificationTime(path)});
    }
    return snapshot;
}

std::optional<BackupFailure> writeBackup(const Snapshot& snapshot, const Path& archiveFile, Disk& disk) {
    const Path folder = archiveFile.parent_path();
    std::error_code ec;
    fs::create_directory(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        // create_directory leaves a file of that name alone without a word.
        const bool isFile = !ec || ec == std::errc::file_exists || ec == std::errc::not_a_directory;
        const Text name = encodeGbk(folder.filename().string()).value_or(Text{});
        return BackupFailure{isFile ? "“"_gbk + name + "”不是文件夹"_gbk : describeErrno(ec.value())};
    }
    const std::optional<std::string> bytes = zipArchive(snapshot);
    if (!bytes) return BackupFailure{"压缩出错"_gbk};
    if (std::optional<int> err = saveAtomically(archiveFile, *bytes, disk)) return BackupFailure{describeErrno(*err)};
    pruneBackups(folder, archiveFile.filename().string());
    return std::nullopt;
}

void pruneBackups(const Path& folder, const std::string& keep) {
    std::vector<std::string> archives;
    int err = 0;
    if (!listFiles(folder, {".zip"}, archives, err)) return;
    std::erase_if(archives, [&](const std::string& name) { return !isArchiveName(name) || name == keep; });
    std::sort(archives.begin(), archives.end(), std::greater<>());
    for (std::size_t i = kBackupsKept - 1; i < archives.size(); ++i) {
        std::error_code ignored;
        fs::remove(folder / archives[i], ignored);
    }
}

}  // namespace songhuo
