// The real disk on Linux (and other POSIX systems).
#include "platform/disk.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace songhuo {

// O_CREAT with O_EXCL makes the check of the name and the creation one step, so that nothing
// already there is opened or cut, not even through a dangling link.
int Disk::createFile(const Path& path, unsigned mode) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
}

int Disk::openFile(const Path& path) { return ::open(path.c_str(), O_WRONLY | O_CLOEXEC); }

bool Disk::writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        // One write may take only part of the data: of 10000 bytes perhaps 4096, and the next turn
        // offers the other 5904. After a failure the bytes already taken stay in the file.
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool Disk::truncate(int fd, std::uint64_t size) { return ::ftruncate(fd, static_cast<off_t>(size)) == 0; }

bool Disk::flush(int fd) { return ::fsync(fd) == 0; }

void Disk::startFlush(int fd) {
#ifdef SYNC_FILE_RANGE_WRITE
    // Whatever it meets (a file system without it, say) the flush after it
    // still saves everything.
    const int err = errno;
    (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    // A hint has no result to report, so the caller's errno is left as it was before the call.
    errno = err;
#else
    (void)fd;
#endif
}

void Disk::close(int fd) { ::close(fd); }

bool Disk::rename(const Path& from, const Path& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

bool Disk::remove(const Path& path) { return ::remove(path.c_str()) == 0; }

bool Disk::makeFolder(const Path& path) { return ::mkdir(path.c_str(), 0777) == 0; }

bool Disk::flushFolder(const Path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    // close may set errno itself; the caller must see why fsync failed.
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

}  // namespace songhuo
