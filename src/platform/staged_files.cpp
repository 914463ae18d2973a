// The commit of one operation, step by step (the journal's format is in
// platform/commit_journal.h).
//
// Commit, with the folder locked:
//   1. Each missing subfolder of the data folder that a file of the commit
//      lies in is made, and the folder above it flushed.
//   2. The journal's file is made, empty, in the data folder. Each replaced
//      file is written whole into a new temporary file beside it
//      (".songhuo-<number>.tmp") and flushed.
//   3. Each folder holding a temporary file, and the data folder, is
//      flushed, so that neither a temporary nor the journal can vanish once
//      the journal names what it holds.
//   4. The journal's records are written (each temporary with the file it
//      replaces; each append with its file, the file's size before and the
//      bytes; then their length and hash) and flushed. From here on the
//      commit is decided: recovery finishes it.
//   5. Each append is written at its file's size before, cutting off
//      whatever stands beyond; then each is flushed (all written first, so
//      that their flushes wait for the device together).
//   6. Each temporary is renamed over its file.
//   7. Each folder of a renamed file is flushed.
//   8. The journal is removed. Its removal is not flushed: the next commit
//      flushes the data folder (3) before it changes anything, and until
//      then a journal that a power cut brings back is finished once more,
//      which changes nothing.
// A failure up to 4 removes the temporaries and the journal: no file has
// changed. A failure in 5 or in the first rename takes the appends back (cut
// to their sizes before, flushed), then removes the journal, flushes the
// data folder and removes the temporaries. A failure after a rename finishes
// the commit as recovery does; should that fail too, the journal stays and
// the next operation finishes it.
//
// Recovery, each time the lock is taken, before anything is read:
//   1. A whole journal is finished: every append written again at its size
//      before, every temporary still there renamed over its file, the files
//      and folders flushed; then the journal is removed and the data folder
//      flushed. Finishing a commit that got partway, or finishing it twice,
//      gives the same files.
//   2. A journal that is not whole was cut short before 4 ended, so no file
//      had changed yet: it is removed, and the data folder flushed.
//   3. Every temporary file in the data folder or in a folder inside it, as
//      deep as its table has folders of data files (the payment files lie in
//      账款/收款流水, platform/data_folder_layout.h), is removed:
//      those of a discarded journal, and those of a commit cut short before
//      it wrote its journal. No commit is under way meanwhile:
//      temporaries exist only inside a commit, under the lock.
// Should finishing fail (disk full), nothing is removed and the operation's
// commit fails, so that nothing is written on top of an unfinished commit;
// the next operation tries again. The operator is never asked anything.
//
// On Windows a folder cannot be flushed: Disk::flushFolder there only checks
// that the folder is there. What stands for it is NTFS's own journal of the
// file system's structure: every creation, rename and removal of a name is
// logged in it in order, and after a power cut NTFS replays a prefix of that
// log, never a later change without the earlier ones. A flush of a file
// (FlushFileBuffers) forces the log up to that file's changes, and so every
// name change logged before them; a rename with MoveFileExW and
// MOVEFILE_WRITE_THROUGH returns only once it is on the disk. So the names of
// 1 and 2 (the folders, the journal's file, the temporaries) are kept by the
// flush of the journal's records in 4, logged after them; the renames of 6
// by their write-through, which leaves 7 nothing to do; the removal of the
// journal in 8 by the first flush of the next commit. The order the
// guarantee rests on (every name before the journal's records, the records
// before the first change) holds as on Linux.
#include "platform/staged_files.h"

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <random>
#include <utility>

#include "platform/commit_journal.h"
#include "platform/data_folder_layout.h"
#include "platform/file_system.h"
#include "platform/ini.h"
#include "platform/names.h"
#include "platform/numbers.h"

namespace songhuo {
namespace {

constexpr const char* kLockFileName = ".songhuo.lock";
constexpr std::string_view kTemporaryPrefix = ".songhuo-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// Reads a whole file. ENOENT leaves exists false; any other failure sets
// readError, so that the file is never replaced by what little was read.
void load(const Path& path, bool& exists, int& readError, std::string& content) {
    const int error = readWholeFile(path, content);
    if (error == ENOENT || error == ENOTDIR) return;
    exists = true;
    readError = error;
}

// A new file in the folder of target, named so that it never exceeds a file
// name's length whatever target's name is. Created with the usual mode
// (0666 less the umask); an existing target's mode and owner carry over.
int createTemporary(Disk& disk, const Path& target, Path& tempPath) {
    static std::mt19937_64 random{std::random_device{}()};
    const Path folder = target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder / (std::string(kTemporaryPrefix) + std::to_string(random() % 1000000000000ULL) +
                             std::string(kTemporarySuffix));
        const int fd = disk.createFile(tempPath, 0666);
        if (fd >= 0) {
            carryOverAccess(fd, target);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool isTemporary(std::string_view name) {
    return name.size() > kTemporaryPrefix.size() + kTemporarySuffix.size() && name.starts_with(kTemporaryPrefix) &&
           name.ends_with(kTemporarySuffix);
}

FileError errorAt(const Path& path, int err) { return FileError{path, describeErrno(err)}; }

// Makes folder and the folders above it up to the data folder, each
// creation flushed. A missing folder outside the data folder is left alone:
// the commit then fails on it.
// Makes the missing folders between the data folder and folder, each kept in
// made; a failure is told under file, the one the operator knows.
std::optional<FileError> makeFolders(Disk& disk, const Path& dataFolder, const Path& folder, const Path& file,
                                     std::vector<Path>& made) {
    if (onDisk(folder)) return std::nullopt;
    const Path relative = folder.lexically_relative(dataFolder);
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    if (auto error = makeFolders(disk, dataFolder, folder.parent_path(), file, made)) return error;
    if (!disk.makeFolder(folder)) {
        if (errno != EEXIST) return errorAt(file, errno);
    } else {
        made.push_back(folder);
    }
    if (!disk.flushFolder(folder.parent_path())) return errorAt(file, errno);
    return std::nullopt;
}

// Writes bytes at offset at of an existing file, cutting off whatever stood
// from there on, and flushes it. False, with errno set, on failure (ENOENT
// where the file is missing).
bool writeAt(Disk& disk, const Path& path, std::uint64_t at, std::string_view bytes) {
    const int fd = disk.openFile(path);
    if (fd < 0) return false;
    const bool ok = disk.truncate(fd, at) && seekFile(fd, at) && disk.writeAll(fd, bytes) && disk.flush(fd);
    const int err = errno;
    disk.close(fd);
    errno = err;
    return ok;
}

// Writes each append at its file's size before, cutting off whatever stood
// from there on, then flushes them all: every file written and its writing
// started before the first flush waits, so that the flushes of a commit's
// several logs wait for the device together rather than one after another.
// Nothing of the journal's guarantee rests on their order: the journal is
// decided before the first of them and removed only after the last.
// A file that is missing is passed over, as recovery finds a file removed.
std::optional<FileError> writeAppends(Disk& disk, const Path& folder,
                                      const std::vector<CommitJournal::Append>& appends) {
    std::vector<std::pair<int, Path>> written;
    auto fail = [&](const Path& file, int err) {
        for (const auto& w : written) disk.close(w.first);
        return errorAt(file, err);
    };
    for (const CommitJournal::Append& a : appends) {
        Path file = folder / a.file;
        const int fd = disk.openFile(file);
        if (fd < 0) {
            if (errno == ENOENT) continue;
            return fail(file, errno);
        }
        written.emplace_back(fd, std::move(file));
        if (!disk.truncate(fd, a.sizeBefore) || !seekFile(fd, a.sizeBefore) || !disk.writeAll(fd, a.bytes)) {
            return fail(written.back().second, errno);
        }
        disk.startFlush(fd);
    }
    for (const auto& [fd, file] : written) {
        if (!disk.flush(fd)) return fail(file, errno);
    }
    for (const auto& w : written) disk.close(w.first);
    return std::nullopt;
}

bool journalIsWhole(const Path& folder) {
    bool present = false;
    int readError = 0;
    std::string bytes;
    load(folder / kJournalFileName, present, readError, bytes);
    return present && decodeJournal(bytes).has_value();
}

// Brings every file of a decided commit to its state after the commit, from
// whatever state between before and after it is in: commit steps 5 to 7,
// and recovery step 1. renamedAny tells whether a rename was made.
std::optional<FileError> finish(Disk& disk, const Path& folder, const CommitJournal& journal,
                                bool* renamedAny = nullptr) {
    if (auto error = writeAppends(disk, folder, journal.appends)) return error;
    std::map<Path, Path> folders;  // each with the first file renamed into it
    for (const CommitJournal::Replacement& r : journal.replacements) {
        const Path temporary = folder / r.temporary, target = folder / r.target;
        folders.emplace(target.parent_path(), target);
        if (!onDisk(temporary)) continue;  // renamed already
        if (!disk.rename(temporary, target)) return errorAt(target, errno);
        if (renamedAny) *renamedAny = true;
    }
    for (const auto& [f, file] : folders) {
        if (!disk.flushFolder(f)) return errorAt(file, errno);
    }
    return std::nullopt;
}

// Takes back a commit that failed before any rename: cuts the appends back
// to their sizes before, removes the journal and flushes the data folder,
// then removes the temporaries. Should that fail as well, a whole journal
// stays for the next operation to finish, and the error says so.
FileError takeBack(Disk& disk, const Path& folder, const CommitJournal& journal, FileError error) {
    bool ok = true;
    for (const CommitJournal::Append& a : journal.appends) {
        ok = ok && (writeAt(disk, folder / a.file, a.sizeBefore, {}) || errno == ENOENT);
    }
    ok = ok && (disk.remove(folder / kJournalFileName) || errno == ENOENT) && disk.flushFolder(folder);
    if (!ok) {
        error.finishedLater = journalIsWhole(folder);
        return error;
    }
    for (const CommitJournal::Replacement& r : journal.replacements) disk.remove(folder / r.temporary);
    return error;
}

// The folders this process last listed and found without a temporary, each
// with its stamp then, where settled, and the folders inside it. A name made
// in a folder moves its stamp (the payment folder's months are listed again
// by the same rule, accounts/kept_accounts.h), and a settled stamp moves
// with any change however soon it comes: a folder whose stamp is still the
// one kept has had no temporary made in it since, and holds the same
// folders. So it is not listed again, but the folders inside it are looked
// at as ever. The data folder itself, where every commit makes its journal,
// is listed each time; a folder of logs that commits only append to, or of
// files that are seldom written, is only stamped.
struct CleanFolder {
    FileStamp stamp;
    std::vector<Path> subfolders;
};
std::mutex cleanFoldersMutex;
std::map<Path, CleanFolder> cleanFolders;

// Removes the temporaries in folder, and, depth levels down, in the folders
// inside it: as deep as the data folder's table has folders of data files,
// since a save writes its temporary beside the file it replaces. One that
// cannot be removed goes the next time.
void removeStrayTemporaries(Disk& disk, const Path& folder, int depth) {
    // Stamped before it is listed: a name made meanwhile moves the stamp
    // past the one kept.
    const FileStamp stamp = fileStamp(folder);
    std::optional<std::vector<Path>> kept;
    {
        std::lock_guard<std::mutex> guard(cleanFoldersMutex);
        auto clean = cleanFolders.find(folder);
        if (clean != cleanFolders.end() && stamp.exists && clean->second.stamp == stamp) {
            kept = clean->second.subfolders;
        } else if (clean != cleanFolders.end()) {
            cleanFolders.erase(clean);
        }
    }
    std::vector<Path> subfolders;
    if (kept) {
        subfolders = std::move(*kept);
    } else {
        std::vector<FolderEntry> entries;
        if (listFolder(folder, entries) != 0) return;
        bool strays = false;
        for (const FolderEntry& entry : entries) {
            if (isTemporary(entry.name)) {
                strays = true;
                disk.remove(folder / pathFromUtf8(entry.name));
            } else if (depth > 0 && entry.isFolder) {
                subfolders.push_back(folder / pathFromUtf8(entry.name));
            }
        }
        if (!strays && stamp.exists && stampSettled(stamp)) {
            std::lock_guard<std::mutex> guard(cleanFoldersMutex);
            cleanFolders[folder] = CleanFolder{stamp, subfolders};
        }
    }
    for (const Path& subfolder : subfolders) removeStrayTemporaries(disk, subfolder, depth - 1);
}

// Recovery, as listed at the top of this file.
std::optional<FileError> recover(Disk& disk, const Path& folder) {
    const Path journalPath = folder / kJournalFileName;
    bool present = false;
    int readError = 0;
    std::string bytes;
    load(journalPath, present, readError, bytes);
    if (readError) return errorAt(journalPath, readError);
    if (present) {
        if (const std::optional<CommitJournal> journal = decodeJournal(bytes)) {
            if (auto error = finish(disk, folder, *journal)) return error;
        }
        if (!disk.remove(journalPath) || !disk.flushFolder(folder)) return errorAt(journalPath, errno);
    }
    removeStrayTemporaries(disk, folder, dataFolderDepth());
    return std::nullopt;
}

}  // namespace

Text describeErrno(int err) {
    switch (err) {
        case ENOSPC:
#ifdef EDQUOT  // Windows' C runtime has none: its quota errors arrive as ENOSPC
        case EDQUOT:
#endif
            return "磁盘空间不足"_gbk;
        case EACCES:
        case EPERM: return "没有读写权限"_gbk;
        case EROFS: return "磁盘是只读的"_gbk;
        case ENAMETOOLONG: return "文件名太长"_gbk;
        case EISDIR: return "同名的文件夹已存在"_gbk;
        case ENOENT:
        case ENOTDIR: return "文件夹不存在"_gbk;
        case EIO: return "磁盘读写出错"_gbk;
        case ENOMEM: return "内存不足"_gbk;
        default: return "系统错误 "_gbk + numberToText(std::int64_t{err});
    }
}

Path dataFilePath(const Path& folder, const Text& baseName, std::string_view extension) {
    return folder / pathFromUtf8(decodeGbk(baseName) + std::string(extension));
}

namespace {

// The file's name as the operator knows it; data file names came from GBK
// texts, so they go back without loss.
Text shownName(const Path& path) {
    const std::string name = utf8Of(path.filename());
    return encodeGbk(name).value_or(Text(name));
}

}  // namespace

Text saveFailureMessage(const FileError& error) {
    if (error.finishedLater) {
        return "保存文件“"_gbk + shownName(error.path) + "”时出错："_gbk + error.reason +
               "。这次保存已记下，将在下一次操作时完成。"_gbk;
    }
    return "保存文件“"_gbk + shownName(error.path) + "”失败："_gbk + error.reason + "。没有任何文件被修改。"_gbk;
}

Text readFailureMessage(const FileError& error) {
    return "无法读取文件“"_gbk + shownName(error.path) + "”："_gbk + error.reason + "。"_gbk;
}

StagedFiles::StagedFiles(Path folder, Disk& disk) : folder_(std::move(folder)), disk_(&disk) {}

StagedFiles::StagedFiles(StagedFiles&& other) noexcept
    : folder_(std::move(other.folder_)),
      disk_(other.disk_),
      lockFd_(std::exchange(other.lockFd_, -1)),
      hold_(other.hold_),
      written_(std::move(other.written_)),
      appended_(std::move(other.appended_)),
      files_(std::move(other.files_)),
      handles_(std::move(other.handles_)),
      failure_(std::move(other.failure_)) {}

StagedFiles::~StagedFiles() { unlockFolder(); }

namespace {

thread_local int locksHeldHere = 0;

}  // namespace

bool StagedFiles::lockHeldOnThisThread() { return locksHeldHere > 0; }

void StagedFiles::lockFolder() {
    if (lockFd_ >= 0) return;
    lockFd_ = lockFile(folder_ / kLockFileName);
    // A folder where no lock file can be made cannot be written either; the
    // reads go on without the lock and any write fails at commit.
    if (lockFd_ < 0) return;
    ++locksHeldHere;
    static std::atomic<std::uint64_t> holds{0};
    hold_ = ++holds;
    written_.clear();
    appended_.clear();
    // Whatever a crash left is put right before anything is read.
    if (auto error = recover(*disk_, folder_)) {
        if (!failure_) failure_ = std::move(error);
    }
}

void StagedFiles::unlockFolder() {
    if (lockFd_ < 0) return;
    unlockFile(lockFd_);
    lockFd_ = -1;
    --locksHeldHere;
}

StagedFiles::File& StagedFiles::file(const Path& path) {
    auto it = files_.find(path);
    if (it != files_.end() && !it->second.unread) return it->second;
    lockFolder();
    File& f = files_[path];
    const bool unread = std::exchange(f.unread, false);
    const std::string appendix = unread ? std::exchange(f.tail, {}) : std::string();
    f.exists = false;
    load(path, f.exists, f.readError, f.content);
    f.diskSize = f.content.size();
    if (unread) {
        // Read after all: the bytes go after what the file holds, as a line
        // written at its end does; a file gone is made anew with them, one
        // that cannot be read fails the commit rather than be cut.
        if (f.readError) {
            fail(path, describeErrno(f.readError));
        } else if (!f.exists) {
            f.replace = true;
        }
        f.exists = true;
        f.content += appendix;
    }
    return f;
}

std::string StagedFiles::appended(const File& f) {
    return f.unread ? f.tail : f.content.substr(f.diskSize) + f.tail;
}

void StagedFiles::fail(const Path& path, Text reason) {
    if (!failure_) failure_ = FileError{path, std::move(reason)};
}

StagedFiles::File& StagedFiles::settled(const Path& path, bool committing) {
    File& f = file(path);
    if (f.pending.empty()) return f;
    IniChange change = layOutIniWrites(f.content, f.pending);
    f.pending.clear();
    if (change.problem) fail(path, "名称"_gbk + describeIniProblem(*change.problem));
    if (change.appended && !f.replace && committing) {
        // The file before stays as it is: the new sections are appended in
        // place, as a points-log line is, whatever the file's size.
        f.append = true;
        f.tail = std::move(change.appendix);
    } else if (change.appended) {
        f.append = f.append || !f.replace;
        f.content += change.appendix;
    } else if (change.changed) {
        f.replace = true;
    }
    return f;
}

Text StagedFiles::readIniItem(const Path& path, const Text& section, const Text& key) {
    return readIniEntry(path, section, key).value;
}

IniEntry StagedFiles::readIniEntry(const Path& path, const Text& section, const Text& key) {
    return songhuo::readIniEntry(settled(path).content, section, key);
}

std::optional<FileError> StagedFiles::readProblem(const Path& path) {
    const File& f = file(path);
    if (!f.readError) return std::nullopt;
    return FileError{path, describeErrno(f.readError)};
}

void StagedFiles::writeIniItem(const Path& path, const Text& section, const Text& key,
                               const Text& value) {
    File& f = file(path);
    if (f.readError) return fail(path, describeErrno(f.readError));
    if (auto problem = iniWriteProblem(iniEncodingOf(f.content), section, key, value)) {
        return fail(path, "名称"_gbk + describeIniProblem(*problem));
    }
    f.pending.push_back({section, key, value});
    f.exists = true;
}

void StagedFiles::writeFileBytes(const Path& path, const Text& bytes) {
    File& f = file(path);
    f.pending.clear();
    f.content = bytes;
    f.readError = 0;
    f.exists = true;
    f.replace = true;
}

void StagedFiles::appendAt(const Path& path, std::uint64_t size, const Text& bytes) {
    if (files_.contains(path)) {
        File& f = settled(path);
        f.content += bytes;
        f.exists = true;
        if (!f.replace) f.append = true;
        return;
    }
    lockFolder();
    File& f = files_[path];
    f.exists = true;
    f.unread = true;
    f.diskSize = static_cast<std::size_t>(size);
    f.append = true;
    f.tail = bytes;
}

std::int32_t StagedFiles::openFile(const Path& path) { return openFile(path, 0, 0); }

std::int32_t StagedFiles::openFile(const Path& path, int mode, int /*share*/) {
    const File& f = file(path);
    if (!f.exists || f.readError) return 0;
    handles_.push_back(Handle{path, 0, mode == 3});
    return static_cast<std::int32_t>(handles_.size());
}

StagedFiles::Handle* StagedFiles::handle(std::int32_t fileNo) {
    if (fileNo <= 0 || static_cast<std::size_t>(fileNo) > handles_.size()) return nullptr;
    return &handles_[static_cast<std::size_t>(fileNo) - 1];
}

void StagedFiles::seekToEnd(std::int32_t fileNo) {
    if (Handle* h = handle(fileNo)) h->position = settled(h->path).content.size();
}

void StagedFiles::writeTextLine(std::int32_t fileNo, const Text& text) {
    Handle* h = handle(fileNo);
    if (!h || !h->writable) return;
    File& f = settled(h->path);
    const std::string line = text + "\r\n";
    if (h->position < f.content.size() || h->position < f.diskSize) f.replace = true;
    f.content.replace(h->position, std::min(line.size(), f.content.size() - h->position), line);
    h->position += line.size();
    if (!f.replace) f.append = true;
}

Text StagedFiles::readAllText(std::int32_t fileNo) {
    Handle* h = handle(fileNo);
    if (!h) return {};
    const std::string& content = settled(h->path).content;
    Text rest = content.substr(std::min(h->position, content.size()));
    h->position = content.size();
    return rest;
}

std::optional<char> StagedFiles::readLastByte(std::int32_t fileNo) {
    Handle* h = handle(fileNo);
    if (!h) return std::nullopt;
    const std::string& content = settled(h->path).content;
    const bool left = h->position < content.size();
    h->position = content.size();
    if (!left) return std::nullopt;
    return content.back();
}

std::optional<FileError> StagedFiles::commit() {
    std::optional<FileError> result = commitKeepingLock();
    unlockFolder();
    return result;
}

std::optional<FileError> StagedFiles::commitKeepingLock() {
    for (auto& [path, f] : files_) {
        if (!f.unread) settled(path, true);
    }
    std::optional<FileError> result = failure_ ? failure_ : writeToDisk();
    if (!result) {
        for (const auto& [path, f] : files_) {
            if (!f.replace && !f.append) continue;
            written_.push_back(path);
            appended_.push_back(f.replace ? std::nullopt : std::optional<Appended>(Appended{f.diskSize, appended(f)}));
        }
    }
    files_.clear();
    handles_.clear();
    failure_.reset();
    // A commit left to be finished (finishedLater) is finished by whoever
    // takes the lock next; no one reads on under this one.
    if (result) unlockFolder();
    return result;
}

std::optional<FileError> StagedFiles::writeToDisk() {
    std::vector<Path> madeFolders;
    std::optional<FileError> error = writeToDisk(madeFolders);
    // A commit taken back takes the folders it made with it (the first
    // delivery of a month makes the log's folder); they are empty again.
    if (error && !error->finishedLater) {
        for (auto f = madeFolders.rbegin(); f != madeFolders.rend(); ++f) removeEmptyFolder(*f);
    }
    return error;
}

std::optional<FileError> StagedFiles::writeToDisk(std::vector<Path>& madeFolders) {
    Disk& disk = *disk_;
    // Paths in the journal are relative to the data folder.
    auto relative = [&](const Path& path) {
        Path r = path.lexically_relative(folder_);
        return r.empty() ? path : r;
    };

    // 1. Missing subfolders. A failure of a step that serves the whole
    //    commit is told under its first file, which the operator knows.
    const Path* firstFile = nullptr;
    for (const auto& [path, f] : files_) {
        if (!f.replace && !f.append) continue;
        if (!firstFile) firstFile = &path;
        if (auto error = makeFolders(disk, folder_, path.parent_path(), path, madeFolders)) return error;
    }
    if (!firstFile) return std::nullopt;
    // 2. The journal's file, empty as yet, then the temporaries, each
    //    written whole and flushed.
    const Path journalPath = folder_ / kJournalFileName;
    const int journalFd = disk.createFile(journalPath, 0666);
    if (journalFd < 0) return errorAt(*firstFile, errno);
    CommitJournal journal;
    std::vector<Path> temporaries;
    auto failEarly = [&](const Path& path, int err) {
        disk.close(journalFd);
        for (const Path& t : temporaries) disk.remove(t);
        disk.remove(journalPath);
        return errorAt(path, err);
    };
    std::map<Path, Path> folders = {{folder_, *firstFile}};  // each with its first file
    for (const auto& [path, f] : files_) {
        if (!f.replace) continue;
        Path temp;
        const int fd = createTemporary(disk, path, temp);
        if (fd < 0) return failEarly(path, errno);
        temporaries.push_back(temp);
        journal.replacements.push_back({relative(temp), relative(path)});
        folders.emplace(path.parent_path(), path);
        const bool ok = disk.writeAll(fd, f.content) && disk.flush(fd);
        const int err = errno;
        disk.close(fd);
        if (!ok) return failEarly(path, err);
    }
    for (const auto& [path, f] : files_) {
        if (f.append && !f.replace) {
            journal.appends.push_back({relative(path), f.diskSize, appended(f)});
        }
    }
    // 3. Their folders, and the journal's.
    for (const auto& [folder, file] : folders) {
        if (!disk.flushFolder(folder)) return failEarly(file, errno);
    }
    // 4. The journal's records: once they are flushed, the commit is decided.
    const bool written = disk.writeAll(journalFd, encodeJournal(journal)) && disk.flush(journalFd);
    const int err = errno;
    disk.close(journalFd);
    if (!written) return takeBack(disk, folder_, journal, errorAt(*firstFile, err));
    // 5 to 7. The appends, the renames, the folders.
    bool renamedAny = false;
    if (auto error = finish(disk, folder_, journal, &renamedAny)) {
        if (!renamedAny) return takeBack(disk, folder_, journal, *error);
        // Part of the commit shows already: it can only go forward.
        if (auto again = finish(disk, folder_, journal)) {
            again->finishedLater = true;
            return again;
        }
    }
    // 8. The journal, no longer needed.
    disk.remove(folder_ / kJournalFileName);
    return std::nullopt;
}

}  // namespace songhuo
