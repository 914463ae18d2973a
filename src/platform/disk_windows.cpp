// The real disk on Windows: the wide functions, descriptors of the C runtime
// over Windows' handles (FlushFileBuffers on the handle), renames that
// replace and reach the disk before they return. There is no flush of a
// folder: what stands for it is told at the top of staged_files.cpp.
//
// Antivirus scanners, the search indexer and backup tools open a file just
// written, for a moment, without sharing its deletion or its writing; an
// open, a rename over it or a removal then fails with a sharing violation
// or access denied, though it would go through a few milliseconds later. So
// these calls try again on those two errors alone, ten times with waits
// growing by 25 ms (1.4 s in all, as SQLite's Windows layer does), before
// the failure is reported. The commit runs under the data folder's lock, so
// no other copy of the program comes in between meanwhile. A file that no
// one may write (a read-only one) is reported after those waits as well.
#include "platform/disk.h"

#include <io.h>
#include <fcntl.h>

#include <algorithm>

#include "platform/windows_errors.h"

namespace songhuo {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

constexpr int kHeldRetries = 10;
constexpr DWORD kHeldStepMs = 25;

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

bool isFolder(const Disk::Path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Runs attempt (true on success, GetLastError set on failure) until it
// succeeds, fails for another reason, or a hold on path outlasts the waits.
// GetLastError is the last attempt's.
template <class Attempt>
bool waitingForHolders(const Disk::Path& path, Attempt attempt) {
    for (int retry = 1;; ++retry) {
        if (attempt()) return true;
        const DWORD error = ::GetLastError();
        // A folder of the name gives access denied too, and no wait helps.
        const bool held = (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED) && !isFolder(path);
        if (!held || retry > kHeldRetries) {
            ::SetLastError(error);
            return false;
        }
        ::Sleep(kHeldStepMs * static_cast<DWORD>(retry));
    }
}

int open(const Disk::Path& path, DWORD disposition) {
    HANDLE file = INVALID_HANDLE_VALUE;
    const bool opened = waitingForHolders(path, [&] {
        file = ::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
        return file != INVALID_HANDLE_VALUE;
    });
    if (!opened) {
        const DWORD error = ::GetLastError();
        errno = error == ERROR_ACCESS_DENIED && isFolder(path) ? EISDIR : errnoOf(error);
        return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(file);
        errno = EMFILE;
    }
    return fd;
}

}  // namespace

// Windows has no permission bits to give: the file takes its folder's rules.
int Disk::createFile(const Path& path, unsigned /*mode*/) { return open(path, CREATE_NEW); }

int Disk::openFile(const Path& path) { return open(path, OPEN_EXISTING); }

bool Disk::writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(handleOf(fd), data.data(), chunk, &written, nullptr)) {
            setErrnoFromLastError();
            return false;
        }
        data.remove_prefix(written);
    }
    return true;
}

// As ftruncate: the file position stays where it was.
bool Disk::truncate(int fd, std::uint64_t size) {
    const HANDLE file = handleOf(fd);
    LARGE_INTEGER zero{}, position{}, to{};
    to.QuadPart = static_cast<LONGLONG>(size);
    if (!::SetFilePointerEx(file, zero, &position, FILE_CURRENT) || !::SetFilePointerEx(file, to, nullptr, FILE_BEGIN) ||
        !::SetEndOfFile(file) || !::SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) {
        setErrnoFromLastError();
        return false;
    }
    return true;
}

bool Disk::flush(int fd) {
    if (::FlushFileBuffers(handleOf(fd))) return true;
    setErrnoFromLastError();
    return false;
}

// FlushFileBuffers alone saves a file's data; there is nothing to start.
void Disk::startFlush(int /*fd*/) {}

void Disk::close(int fd) { ::_close(fd); }

bool Disk::rename(const Path& from, const Path& to) {
    // A folder of the name is never replaced: say so, as Linux does.
    if (isFolder(to)) {
        errno = EISDIR;
        return false;
    }
    if (waitingForHolders(to, [&] {
            return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        })) {
        return true;
    }
    setErrnoFromLastError();
    return false;
}

bool Disk::remove(const Path& path) {
    const bool ok = isFolder(path) ? ::RemoveDirectoryW(path.c_str())
                                   : waitingForHolders(path, [&] { return ::DeleteFileW(path.c_str()); });
    if (ok) return true;
    setErrnoFromLastError();
    return false;
}

bool Disk::makeFolder(const Path& path) {
    if (::CreateDirectoryW(path.c_str(), nullptr)) return true;
    setErrnoFromLastError();
    return false;
}

// No folder can be flushed on Windows; NTFS's log and the write-through
// renames keep the folder's names (staged_files.cpp). The folder must be
// there, as on Linux.
bool Disk::flushFolder(const Path& folder) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        setErrnoFromLastError();
        return false;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

}  // namespace songhuo
