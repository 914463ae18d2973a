#include "backup/backup_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <new>
#include <random>
#include <span>
#include <utility>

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
// writes them. A snapshot's spool, in the temporary folder, is named
// ".songhuo-backup-<number>.spool". One left behind by a crash is removed by
// a later backup once it is a day old, too old to be another copy's work in
// progress.
constexpr std::string_view kPartialPrefix = ".songhuo-backup-";
constexpr std::string_view kPartialSuffix = ".partial";
constexpr std::string_view kSpoolSuffix = ".spool";

void removeStale(const Path& folder, std::string_view suffix, Disk& disk) {
    std::vector<FolderEntry> entries;
    if (listFolder(folder, entries) != 0) return;
    const std::time_t dayAgo = std::time(nullptr) - 24 * 60 * 60;
    for (const FolderEntry& entry : entries) {
        const Path path = folder / pathFromUtf8(entry.name);
        if (entry.name.starts_with(kPartialPrefix) && entry.name.ends_with(suffix) && modificationTime(path) < dayAgo) {
            disk.remove(path);
        }
    }
}

// A new, empty file in the folder for an archive being written or a spool.
int createTemporary(const Path& folder, std::string_view suffix, Disk& disk, Path& tempPath) {
    static std::mt19937_64 random{std::random_device{}()};
    static std::mutex guard;  // the archive is written on a worker thread
    for (int attempt = 0; attempt < 100; ++attempt) {
        {
            std::lock_guard lock(guard);
            tempPath = folder / (std::string(kPartialPrefix) + std::to_string(random() % 1000000000000ULL) +
                                 std::string(suffix));
        }
        const int fd = disk.createFile(tempPath, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The bytes go to and come from the disk in pieces of these sizes: with the
// compressor's state (about 300 KB at zlib's best) and the list of names,
// all the memory a backup takes, whatever the size of the books.
constexpr std::size_t kSpoolPiece = 1 << 20;
constexpr std::size_t kReadPiece = 256 * 1024;
constexpr std::size_t kArchivePiece = 256 * 1024;

Text spoolFailure(const Path& folder, int err) {
    return "无法写入临时文件夹“"_gbk + encodeGbk(utf8Of(folder)).value_or(Text{}) + "”："_gbk + describeErrno(err) +
           "。"_gbk;
}

// The snapshot's spool read back, a file's bytes at a time. A file read a
// second time (to be stored as it is) comes again from memory where it was
// read in one piece, as most data files are.
class SpoolReader {
public:
    int error = 0;  // the errno of the read that failed

    int open(const Path& spool) {
        buffer_.resize(kReadPiece);
        return file_.open(spool);
    }
    // The size bytes at start, in pieces.
    bool read(std::uint64_t start, std::uint64_t size, const std::function<bool(std::string_view)>& take) {
        if (start == heldStart_ && size == heldSize_) return take(std::string_view(buffer_).substr(0, size));
        heldSize_ = kNothing;
        if (position_ != start && !file_.seek(start)) return fail(errno);
        position_ = start;
        for (std::uint64_t left = size; left > 0;) {
            const std::int64_t n = file_.read(buffer_.data(), std::min<std::uint64_t>(left, buffer_.size()));
            if (n <= 0) return fail(n < 0 ? errno : EIO);  // the spool cut short
            const auto got = static_cast<std::uint64_t>(n);
            if (got == size) heldStart_ = start, heldSize_ = size;
            position_ += got;
            left -= got;
            if (!take(std::string_view(buffer_.data(), static_cast<std::size_t>(got)))) return false;
        }
        return true;
    }
    ZipSource source(std::uint64_t start, std::uint64_t size) {
        return [this, start, size](const std::function<bool(std::string_view)>& take) {
            return read(start, size, take);
        };
    }

private:
    static constexpr std::uint64_t kNothing = ~std::uint64_t{0};
    bool fail(int err) {
        error = err;
        position_ = kNothing;
        return false;
    }

    FileReader file_;
    std::string buffer_;
    std::uint64_t position_ = 0;
    std::uint64_t heldStart_ = 0, heldSize_ = kNothing;  // the file whose bytes the buffer holds whole
};

// The archive's file as it is written: its bytes gathered into pieces,
// each written through the disk once full. A header put back or data cut
// back within the piece still in memory costs no step on the disk.
class ArchiveFile : public ZipOutput {
public:
    int error = 0;  // the errno of the step that failed

    ArchiveFile(int fd, Disk& disk) : fd_(fd), disk_(disk) { buffer_.reserve(kArchivePiece); }
    bool append(std::string_view bytes) override {
        buffer_ += bytes;
        return buffer_.size() < kArchivePiece || writeBuffer();
    }
    bool overwrite(std::uint64_t offset, std::string_view bytes) override {
        if (offset >= written_) {
            buffer_.replace(static_cast<std::size_t>(offset - written_), bytes.size(), bytes);
            return true;
        }
        if (!writeBuffer()) return false;
        if (!seekFile(fd_, offset) || !disk_.writeAll(fd_, bytes) || !seekFile(fd_, written_)) return fail();
        return true;
    }
    bool cutBack(std::uint64_t offset) override {
        if (offset >= written_) {
            buffer_.resize(static_cast<std::size_t>(offset - written_));
            return true;
        }
        buffer_.clear();
        if (!disk_.truncate(fd_, offset) || !seekFile(fd_, offset)) return fail();
        written_ = offset;
        return true;
    }
    std::uint64_t size() const override { return written_ + buffer_.size(); }
    // Writes what is still in memory.
    bool writeBuffer() {
        if (buffer_.empty()) return true;
        if (!disk_.writeAll(fd_, buffer_)) return fail();
        written_ += buffer_.size();
        buffer_.clear();
        return true;
    }

private:
    bool fail() {
        error = errno;
        return false;
    }

    int fd_;
    Disk& disk_;
    std::string buffer_;
    std::uint64_t written_ = 0;  // the bytes on the disk, before those of buffer_
};

// The snapshot as an archive in the file fd, flushed; nothing where it all
// went to the disk.
std::optional<BackupFailure> writeArchive(const Snapshot& snapshot, int fd, Disk& disk) {
    const std::vector<SnapshotFile>& files = snapshot.files();
    if (files.size() > 0xFFFF) return BackupFailure{"压缩出错"_gbk};  // the format's limit, known at once
    SpoolReader spool;
    if (!files.empty()) {
        if (const int err = spool.open(snapshot.spool())) return BackupFailure{describeErrno(err)};
    }
    ArchiveFile out(fd, disk);
    ZipWriter writer(out);
    std::uint64_t start = 0;
    bool zipped = true;
    for (const SnapshotFile& file : files) {
        zipped = writer.add(file.name, file.size, file.modified, spool.source(start, file.size));
        if (!zipped) break;
        start += file.size;
    }
    zipped = zipped && writer.finish();
    if (out.error) return BackupFailure{describeErrno(out.error)};
    if (spool.error) return BackupFailure{describeErrno(spool.error)};
    if (!zipped) return BackupFailure{"压缩出错"_gbk};
    if (!out.writeBuffer()) return BackupFailure{describeErrno(out.error)};
    if (!disk.flush(fd)) return BackupFailure{describeErrno(errno)};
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

Snapshot::~Snapshot() {
    if (!spool_.empty()) disk_->remove(spool_);
}

Snapshot& Snapshot::operator=(Snapshot&& other) noexcept {
    if (this == &other) return *this;
    if (!spool_.empty()) disk_->remove(spool_);
    files_ = std::move(other.files_);
    spool_ = std::exchange(other.spool_, Path{});
    disk_ = other.disk_;
    return *this;
}

std::variant<Snapshot, Text> takeSnapshot(StagedFiles& files, const Path& dataFolder, const Path& spoolFolder,
                                          Disk& spoolDisk) {
    // The lock first (a save that was cut off is put right meanwhile); only
    // then is the folder listed.
    files.holdLock();

    // Every data file of the folders the data folder's table lists.
    std::vector<std::string> names;
    int err = 0;
    for (const DataFolderEntry& entry : kDataFolders) {
        const Path folder = dataFolderPath(dataFolder, entry);
        std::vector<std::string> inFolder;
        if (!listFiles(folder, entry.endings, inFolder, err)) {
            return readFailureMessage(FileError{folder, describeErrno(err)});
        }
        // Archive names join folders with "/" on every system.
        const std::string relative = entry.relative.empty() ? std::string() : std::string(entry.relative) + "/";
        for (const std::string& name : inFolder) names.push_back(relative + name);
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) return Snapshot{};

    Path spool;
    const int fd = createTemporary(spoolFolder, kSpoolSuffix, spoolDisk, spool);
    if (fd < 0) return spoolFailure(spoolFolder, errno);
    // Closed and removed on every way out but the one that hands it over.
    struct Unfinished {
        Disk& disk;
        const Path& path;
        int fd;
        ~Unfinished() {
            if (fd >= 0) disk.close(fd);
            if (!path.empty()) disk.remove(path);
        }
    } unfinished{spoolDisk, spool, fd};

    // The files' bytes are gathered in a piece of memory, each piece written
    // to the spool once full: a few large writes for thousands of small
    // files.
    std::string piece(kSpoolPiece, '\0');
    std::size_t used = 0;
    const auto writePiece = [&] {
        const bool written = used == 0 || spoolDisk.writeAll(fd, std::string_view(piece.data(), used));
        used = 0;
        return written;
    };
    std::vector<SnapshotFile> taken;
    taken.reserve(names.size());
    FileReader reader;
    for (const std::string& name : names) {
        const Path path = dataFolder / pathFromUtf8(name);
        if (const int error = reader.open(path)) {
            if (error == ENOENT || error == ENOTDIR) continue;  // gone since the listing
            return readFailureMessage(FileError{path, describeErrno(error)});
        }
        std::uint64_t size = 0;
        for (;;) {
            if (used == piece.size() && !writePiece()) return spoolFailure(spoolFolder, errno);
            const std::int64_t n = reader.read(piece.data() + used, piece.size() - used);
            if (n == 0) break;
            if (n < 0) return readFailureMessage(FileError{path, describeErrno(errno)});
            used += static_cast<std::size_t>(n);
            size += static_cast<std::uint64_t>(n);
        }
        reader.close();
        taken.push_back({name, size, modificationTime(path)});
    }
    if (!writePiece()) return spoolFailure(spoolFolder, errno);
    spoolDisk.close(fd);
    unfinished.fd = -1;
    Snapshot snapshot(std::move(taken), std::exchange(spool, Path{}), spoolDisk);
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
    // Spools and archives a crash left go here, in the background: the
    // temporary folder may hold thousands of others' files, not to be
    // listed under the lock.
    if (!snapshot.spool().empty()) removeStale(snapshot.spool().parent_path(), kSpoolSuffix, systemDisk());
    removeStale(folder, kPartialSuffix, systemDisk());
    // Written beside its final name, flushed, renamed over it, and the folder
    // flushed so that the rename survives a power cut.
    Path temp;
    const int fd = createTemporary(folder, kPartialSuffix, systemDisk(), temp);
    if (fd < 0) return BackupFailure{describeErrno(errno)};
    std::optional<BackupFailure> failure;
    try {
        failure = writeArchive(snapshot, fd, disk);
    } catch (const std::bad_alloc&) {
        failure = BackupFailure{"内存不足"_gbk};
    }
    disk.close(fd);
    if (!failure && !systemDisk().rename(temp, archiveFile)) failure = BackupFailure{describeErrno(errno)};
    if (failure) {
        systemDisk().remove(temp);
        return failure;
    }
    (void)disk.flushFolder(folder);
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
