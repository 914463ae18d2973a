// The real disk on Windows: the wide functions, descriptors of the C runtime
// over Windows' handles (FlushFileBuffers on the handle), renames that
// replace and reach the disk before they return. There is no flush of a
// folder: what stands for it is told at the top of staged_files.cpp.
#include "platform/disk.h"

#include <io.h>
#include <fcntl.h>

#include <algorithm>

#include "platform/windows_errors.h"

namespace songhuo {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

int open(const Disk::Path& path, DWORD disposition) {
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        errno = error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
                        (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EISDIR : errnoOf(error);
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

void Disk::close(int fd) { ::_close(fd); }

bool Disk::rename(const Path& from, const Path& to) {
    // A folder of the name is never replaced: say so, as Linux does.
    const DWORD attributes = ::GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = EISDIR;
        return false;
    }
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    setErrnoFromLastError();
    return false;
}

bool Disk::remove(const Path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    const bool ok = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                        ? ::RemoveDirectoryW(path.c_str())
                        : ::DeleteFileW(path.c_str());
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
