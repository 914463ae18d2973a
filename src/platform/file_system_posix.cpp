// The file system on Linux (and other POSIX systems): names are bytes, and
// the data files' names are UTF-8 bytes.
#include "platform/file_system.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace songhuo {

Path pathFromUtf8(std::string_view utf8) { return Path(std::string(utf8)); }

std::string utf8Of(const Path& path) { return path.native(); }

std::string portableUtf8Of(const Path& path) { return path.native(); }

namespace {

// setStampTimeSteps's, in nanoseconds.
std::atomic<std::int64_t> modifiedStep{0}, changedStep{0};

// Cuts a time down to a multiple of the step: with a step of 2 s, 5300000000 becomes 4000000000. A
// step of zero leaves the time alone and also keeps the remainder from dividing by zero.
std::int64_t inSteps(std::int64_t time, const std::atomic<std::int64_t>& step) {
    const std::int64_t s = step.load(std::memory_order_relaxed);
    return s > 0 ? time - time % s : time;
}

FileStamp stampOf(const struct stat& st) {
    FileStamp s;
    s.exists = true;
    s.size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    // Seconds and nanoseconds become one count of nanoseconds; the seconds are widened to 64 bits
    // before the multiplication so that the product fits.
    s.modified = inSteps(std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec, modifiedStep);
    s.changed = inSteps(std::int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec, changedStep);
    s.volume = static_cast<std::uint64_t>(st.st_dev);
    s.id = static_cast<std::uint64_t>(st.st_ino);
    return s;
}

}  // namespace

void setStampTimeSteps(StampTimeSteps steps) {
    modifiedStep = steps.modified.count();
    changedStep = steps.changed.count();
}

// stat follows links, so the stamp is that of the file a link leads to. A socket, pipe or device
// counts as not existing.
FileStamp fileStamp(const Path& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) return {};
    return stampOf(st);
}

void fileStampsIn(const Path& folder, const std::vector<const Path*>& files, std::vector<FileStamp>& stamps) {
    stamps.clear();
    stamps.reserve(files.size());
    const std::string& inside = folder.native();
    const int fd = ::open(inside.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const Path* file : files) {
        const std::string& path = file->native();
        // Its name, where the path is the folder's and one more name.
        const bool named = fd >= 0 && path.size() > inside.size() + 1 && path.compare(0, inside.size(), inside) == 0 &&
                           path[inside.size()] == '/' && path.find('/', inside.size() + 1) == std::string::npos;
        if (!named) {
            stamps.push_back(fileStamp(*file));
            continue;
        }
        struct stat st{};
        if (::fstatat(fd, path.c_str() + inside.size() + 1, &st, 0) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
            stamps.emplace_back();
        } else {
            stamps.push_back(stampOf(st));
        }
    }
    if (fd >= 0) ::close(fd);
}

// The later of the two times counts: modified at 10 s and changed at 11 s, with a step of 2 s, the
// stamp settles once the clock is past 13 s. A time ahead of the clock is not settled until the
// clock has passed it. The stamp of a missing file, with both times zero, passes as settled.
bool stampSettled(const FileStamp& stamp, std::chrono::nanoseconds coarsestStep) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t nowNs = std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
    return std::max(stamp.modified, stamp.changed) + coarsestStep.count() < nowNs;
}

bool stampHasFineTimes(const FileStamp& stamp) {
    constexpr std::int64_t kSecond = 1000000000;
    return stamp.modified % kSecond != 0 && stamp.changed % kSecond != 0;
}

int readWholeFile(const Path& path, std::string& content) {
    FileStamp unused;
    return readWholeFile(path, content, unused);
}

int readWholeFile(const Path& path, std::string& content, FileStamp& stamp) {
    content.clear();
    stamp = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st{};
    const bool statted = ::fstat(fd, &st) == 0;
    // Taken before the reading, so that a write during it leaves the file with a later stamp than
    // this one. Taken afterwards, a new stamp could stand beside old bytes. Anything but a regular
    // file keeps the empty stamp.
    if (statted && S_ISREG(st.st_mode)) stamp = stampOf(st);
    std::size_t size = statted && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    // Room for some lines more: a value written into the file in memory
    // then moves no more than the bytes after it, never the whole file to a
    // larger buffer.
    content.reserve(size + 4096);
    content.resize(size + 1);  // one byte more shows whether the file grew meanwhile
    std::size_t used = 0;
    int error = 0;
    for (;;) {
        // The size from fstat is only a first guess. A file of 100 bytes gets a buffer of 101: the
        // first read brings 100, the next finds the end with one byte spare. Had the file grown,
        // the buffer would fill and double to 202.
        if (used == content.size()) content.resize(content.size() * 2);
        const ssize_t n = ::read(fd, content.data() + used, content.size() - used);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            // Drops what was read so far, so that an error never comes with part of a file. A
            // folder ends here too: it opens for reading, but read refuses it.
            used = 0;
            break;
        }
        used += static_cast<std::size_t>(n);
    }
    content.resize(used);
    ::close(fd);
    return error;
}

// Closes whatever was open first, so one reader can serve several files in turn. After a failed
// open it holds no file.
int FileReader::open(const Path& path) {
    close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    handle_ = fd;
    return 0;
}

// Only an interrupted call is repeated; a read shorter than size is handed on as it is, and only 0
// means the end.
std::int64_t FileReader::read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle_), buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

bool FileReader::seek(std::uint64_t offset) {
    const auto at = static_cast<off_t>(offset);
    return ::lseek(static_cast<int>(handle_), at, SEEK_SET) == at;
}

void FileReader::close() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    // Marks the reader as closed, so that the destructor, or a second close, does not close a
    // descriptor number that may by then belong to another file.
    handle_ = -1;
}

Path largeTemporaryFolder() {
    const char* const candidates[] = {::getenv("TMPDIR"), "/var/tmp", "/tmp"};
    for (const char* candidate : candidates) {
        struct stat st{};
        // A TMPDIR that is unset, empty or not a folder is passed over for the next candidate.
        if (candidate && *candidate && ::stat(candidate, &st) == 0 && S_ISDIR(st.st_mode)) return Path(candidate);
    }
    return {};
}

// lstat does not follow links, which is why a link to nothing still counts. A failed look, for
// want of permission say, gives false as well.
bool onDisk(const Path& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

// Entries are added to what the vector already holds, and those read before an error stay in it.
int listFolder(const Path& folder, std::vector<FolderEntry>& entries) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return errno;
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // must be zero before each call.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        FolderEntry e{std::string(name)};
        // The folder's own record of the kind where it keeps one (ext4,
        // XFS, Btrfs, tmpfs): a folder of 100,000 points logs is then read
        // without a look at each file, which every operation's recovery
        // would pay. A link, or a kind not recorded, is looked at.
        if (entry->d_type == DT_REG) {
            e.isFile = true;
        } else if (entry->d_type == DT_DIR) {
            e.isFolder = true;
        } else {
            struct stat st{};
            const Path path = folder / name;
            // A file removed since readdir named it is still listed, with both kinds false.
            if (::lstat(path.c_str(), &st) == 0) {
                e.isFolder = S_ISDIR(st.st_mode);
                // The second stat overwrites st with the link's target, so the link's own kind has
                // to be read before it.
                e.isFile = S_ISREG(st.st_mode) || (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) == 0 &&
                                                   S_ISREG(st.st_mode));
            }
        }
        entries.push_back(std::move(e));
        // The lookups above may have left errno set, which would pass for a failure of readdir
        // once the end is reached.
        errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    return error;
}

std::time_t modificationTime(const Path& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

// The lock belongs to this opening of the file, so a second call in the same process is shut out
// too, and with wait set it blocks until the first is released. O_CLOEXEC keeps a program started
// meanwhile from inheriting the descriptor and holding the lock on.
int lockFile(const Path& path, bool wait) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    int locked;
    while ((locked = ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

void unlockFile(int lock) {
    if (lock >= 0) ::close(lock);  // closing the only descriptor releases the lock
}

bool seekFile(int fd, std::uint64_t offset) {
    const auto at = static_cast<off_t>(offset);
    return ::lseek(fd, at, SEEK_SET) == at;
}

// A failure gives 0 too, the same as the start of the file.
std::uint64_t filePosition(int fd) {
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    return at < 0 ? 0 : static_cast<std::uint64_t>(at);
}

void carryOverAccess(int fd, const Path& from) {
    struct stat st{};
    if (::stat(from.c_str(), &st) == 0) {
        // Best effort: a file we may replace but not chown keeps our owner.
        if (::fchmod(fd, st.st_mode & 07777) != 0 || ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        }
    }
}

// rmdir itself refuses a folder that holds anything, so no look beforehand is needed, and no file
// made in between can be lost.
void removeEmptyFolder(const Path& folder) { (void)::rmdir(folder.c_str()); }

}  // namespace songhuo
