// The file system on Windows: names are UTF-16 and go through the wide
// functions only; files are opened sharing reading, writing and deleting, as
// on Linux, so that a save may replace a file that another program is
// reading.
#include "platform/file_system.h"

#include <io.h>
#include <fcntl.h>

#include <winternl.h>

#include <algorithm>
#include <atomic>

#include "platform/windows_errors.h"

namespace songhuo {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// A descriptor for the handle; -1, with the handle closed, where none is left.
int descriptorOf(HANDLE handle) {
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

}  // namespace

Path pathFromUtf8(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return Path(std::move(wide));
}

std::string utf8Of(const Path& path) { return utf8FromWide(path.native()); }

std::string portableUtf8Of(const Path& path) {
    std::string name = utf8Of(path);
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

namespace {

// The stamp of an open file: its size and times from the handle. A stamp
// carries no file identity on Windows: the query by name below, one call
// where opening a handle, asking it twice and closing it are four (a
// hundredth of the time under Wine, whose every handle is a round trip to
// its server), tells none. The change time stands for it: a file renamed
// over the name, written or restored after the stamp was taken, bears a
// later one.
// setStampTimeSteps's, in 100-nanosecond steps.
std::atomic<std::int64_t> modifiedStep{0}, changedStep{0};

std::int64_t inSteps(std::int64_t time, const std::atomic<std::int64_t>& step) {
    const std::int64_t s = step.load(std::memory_order_relaxed);
    return s > 0 ? time - time % s : time;
}

FileStamp stampOf(HANDLE file) {
    FILE_BASIC_INFO basic;
    LARGE_INTEGER size;
    if (!::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) || !::GetFileSizeEx(file, &size)) {
        return {};
    }
    FileStamp s;
    s.exists = true;
    s.size = static_cast<std::uint64_t>(size.QuadPart);
    s.modified = inSteps(basic.LastWriteTime.QuadPart, modifiedStep);
    s.changed = inSteps(basic.ChangeTime.QuadPart, changedStep);
    return s;
}

}  // namespace

void setStampTimeSteps(StampTimeSteps steps) {
    modifiedStep = steps.modified.count() / 100;  // in 100-nanosecond steps
    changedStep = steps.changed.count() / 100;
}

// The file system's own answer, from the file and not from its folder's
// entry (which NTFS brings up to date only lazily), as GetFileAttributesExW
// asks it, but with the change time, which that leaves out.
extern "C" NTSTATUS NTAPI NtQueryFullAttributesFile(POBJECT_ATTRIBUTES attributes,
                                                    PFILE_NETWORK_OPEN_INFORMATION information);

FileStamp fileStamp(const Path& path) {
    UNICODE_STRING name;
    if (!::RtlDosPathNameToNtPathName_U(path.c_str(), &name, nullptr, nullptr)) return {};
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
    FILE_NETWORK_OPEN_INFORMATION information;
    const NTSTATUS status = NtQueryFullAttributesFile(&attributes, &information);
    ::RtlFreeUnicodeString(&name);
    if (status < 0) return {};
    FileStamp s;
    s.exists = true;
    s.size = static_cast<std::uint64_t>(information.EndOfFile.QuadPart);
    s.modified = inSteps(information.LastWriteTime.QuadPart, modifiedStep);
    s.changed = inSteps(information.ChangeTime.QuadPart, changedStep);
    return s;
}

void fileStampsIn(const Path& /*folder*/, const std::vector<const Path*>& files, std::vector<FileStamp>& stamps) {
    stamps.clear();
    stamps.reserve(files.size());
    for (const Path* file : files) stamps.push_back(fileStamp(*file));
}

bool stampSettled(const FileStamp& stamp, std::chrono::nanoseconds coarsestStep) {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    const std::int64_t ticks = static_cast<std::int64_t>((std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime);
    return std::max(stamp.modified, stamp.changed) + coarsestStep.count() / 100 < ticks;  // 100-nanosecond steps
}

bool stampHasFineTimes(const FileStamp& stamp) {
    constexpr std::int64_t kSecond = 10000000;  // in 100-nanosecond steps
    return stamp.modified % kSecond != 0 && stamp.changed % kSecond != 0;
}

int readWholeFile(const Path& path, std::string& content) {
    FileStamp unused;
    return readWholeFile(path, content, unused);
}

int readWholeFile(const Path& path, std::string& content, FileStamp& stamp) {
    stamp = {};
    content.clear();
    // Some file systems (Wine's on Linux among them) say only that such a
    // name is not there; NTFS takes no name longer either.
    if (path.filename().native().size() > 255) return ENAMETOOLONG;
    // A folder is no file to read, whatever a file system lets open.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return EISDIR;
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A folder cannot be opened as a file at all: say what Linux says.
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return EISDIR;
        }
        return errnoOf(error);
    }
    stamp = stampOf(file);
    LARGE_INTEGER size{};
    const std::size_t expected = ::GetFileSizeEx(file, &size) && size.QuadPart > 0
                                     ? static_cast<std::size_t>(size.QuadPart) : 0;
    // Room for some lines more: a value written into the file in memory
    // then moves no more than the bytes after it, never the whole file to a
    // larger buffer.
    content.reserve(expected + 4096);
    content.resize(expected + 1);  // one byte more shows whether the file grew meanwhile
    std::size_t used = 0;
    int error = 0;
    for (;;) {
        if (used == content.size()) content.resize(content.size() * 2);
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(content.size() - used, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(file, content.data() + used, want, &got, nullptr)) {
            error = errnoOf(::GetLastError());
            used = 0;
            break;
        }
        if (got == 0) break;
        used += got;
    }
    content.resize(used);
    ::CloseHandle(file);
    return error;
}

int FileReader::open(const Path& path) {
    close();
    // As readWholeFile: a name too long, or a folder, said as Linux says it.
    if (path.filename().native().size() > 255) return ENAMETOOLONG;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return EISDIR;
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return errnoOf(::GetLastError());
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return 0;
}

std::int64_t FileReader::read(char* buffer, std::size_t size) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, want, &got, nullptr)) {
        setErrnoFromLastError();
        return -1;
    }
    return got;
}

bool FileReader::seek(std::uint64_t offset) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    if (::SetFilePointerEx(reinterpret_cast<HANDLE>(handle_), to, nullptr, FILE_BEGIN)) return true;
    setErrnoFromLastError();
    return false;
}

void FileReader::close() {
    if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
}

Path largeTemporaryFolder() {
    std::error_code ec;
    Path folder = std::filesystem::temp_directory_path(ec);
    return ec ? Path{} : folder;
}

bool onDisk(const Path& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

int listFolder(const Path& folder, std::vector<FolderEntry>& entries) {
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return 0;  // a drive's empty root
        const DWORD attributes = ::GetFileAttributesW(folder.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return ENOTDIR;
        return errnoOf(error);
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const bool directory = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        const bool link = found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
        entries.push_back({utf8FromWide(name), directory && !link, !directory});
    } while (::FindNextFileW(search, &found));
    const DWORD error = ::GetLastError();
    ::FindClose(search);
    return error == ERROR_NO_MORE_FILES ? 0 : errnoOf(error);
}

std::time_t modificationTime(const Path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    ULARGE_INTEGER t;
    t.LowPart = data.ftLastWriteTime.dwLowDateTime;
    t.HighPart = data.ftLastWriteTime.dwHighDateTime;
    // 100-nanosecond steps since 1601-01-01, to seconds since 1970-01-01.
    constexpr std::uint64_t k1970 = 116444736000000000ULL;
    return t.QuadPart < k1970 ? 0 : static_cast<std::time_t>((t.QuadPart - k1970) / 10000000ULL);
}

// LockFileEx: the whole file's range, held by this handle alone; another
// handle, in this process or another, or on another computer through a
// shared folder, waits for it. Windows releases it when the process ends.
int lockFile(const Path& path, bool wait) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
        return -1;
    }
    OVERLAPPED at{};
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    if (!::LockFileEx(file, flags, 0, MAXDWORD, MAXDWORD, &at)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        errno = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? EWOULDBLOCK : errnoOf(error);
        return -1;
    }
    return descriptorOf(file);
}

void unlockFile(int lock) {
    if (lock < 0) return;
    OVERLAPPED at{};
    ::UnlockFileEx(handleOf(lock), 0, MAXDWORD, MAXDWORD, &at);
    ::_close(lock);
}

bool seekFile(int fd, std::uint64_t offset) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    if (::SetFilePointerEx(handleOf(fd), to, nullptr, FILE_BEGIN)) return true;
    setErrnoFromLastError();
    return false;
}

std::uint64_t filePosition(int fd) {
    LARGE_INTEGER zero{}, at{};
    return ::SetFilePointerEx(handleOf(fd), zero, &at, FILE_CURRENT) ? static_cast<std::uint64_t>(at.QuadPart) : 0;
}

// A new file takes the access rules of its folder, as the file it replaces
// mostly did: nothing to carry over.
void carryOverAccess(int, const Path&) {}

void removeEmptyFolder(const Path& folder) { ::RemoveDirectoryW(folder.c_str()); }

}  // namespace songhuo
