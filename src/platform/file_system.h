// What the program asks of the file system besides the changes that go
// through a Disk: names as UTF-8, reads of whole files and in pieces, folder
// listings, file times, the data folder's lock. One implementation per system
// (file_system_posix.cpp, file_system_windows.cpp); everything above this
// header is the same on both.
//
// Names: a Path is built from UTF-8 and read back as UTF-8 on both systems,
// only through these functions. On Linux a name's bytes are its UTF-8; on
// Windows the name is UTF-16, converted here. std::filesystem's own narrow
// strings are never used for a name: on Windows they would go through the
// ANSI code page, or byte by byte, and garble every Chinese name.
//
// Errors are errno values (ENOENT, EACCES, ENOSPC ...) on both systems, so
// that one description (describeErrno) serves both.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace songhuo {

using Path = std::filesystem::path;

// The path that the UTF-8 text names.
Path pathFromUtf8(std::string_view utf8);
// The path in UTF-8, with the system's own separators.
std::string utf8Of(const Path& path);
// The path in UTF-8 with '/' between folders on both systems: for what is
// stored, so that it reads the same on the other system.
std::string portableUtf8Of(const Path& path);

// Reads a whole file into content: 0, or the errno (ENOENT or ENOTDIR where
// nothing of that name exists); content is then empty.
int readWholeFile(const Path& path, std::string& content);

// A file opened for reading alone, shared as every file the program opens
// is (on Windows as well: others may read it, write it and remove it
// meanwhile), for whoever reads files too large to hold whole, piece by
// piece. Closed when it goes.
class FileReader {
public:
    FileReader() = default;
    ~FileReader() { close(); }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // 0, or the errno (ENOENT or ENOTDIR where nothing of that name exists).
    int open(const Path& path);
    // Up to size bytes from the file position into buffer: how many were
    // read, 0 at the end of the file; -1, with errno set, on failure.
    std::int64_t read(char* buffer, std::size_t size);
    // Puts the file position at offset from the start.
    bool seek(std::uint64_t offset);
    void close();

private:
    std::intptr_t handle_ = -1;  // the descriptor; on Windows the HANDLE
};

// A folder on this computer's own disk for large temporary files: on Windows
// the user's temporary folder; elsewhere TMPDIR where it is set, otherwise
// /var/tmp, as /tmp is often kept in memory (tmpfs), where a large file
// would take as much memory as holding it in the program. Empty where there
// is none.
Path largeTemporaryFolder();

// Whether anything (a file, a folder, a link even to nothing) has the name.
bool onDisk(const Path& path);

struct FolderEntry {
    std::string name;  // UTF-8
    bool isFolder = false;  // a folder itself, not a link to one
    bool isFile = false;    // a regular file, or a link to one
};
// The entries of a folder, without "." and "..": 0, or the errno (ENOENT or
// ENOTDIR where there is no such folder).
int listFolder(const Path& folder, std::vector<FolderEntry>& entries);

// When the file's content last changed; 0 where that cannot be told.
std::time_t modificationTime(const Path& path);

// What the file system tells of a file without reading it, for what is kept
// of a file between operations: two looks at a file that give the same
// stamp saw the same bytes, but for a file written through a file system
// that keeps no change time (FAT, some network shares) and whose
// modification time was then set back by hand.
struct FileStamp {
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // the content's last change, as finely as the system tells it
    // The last change of the content or of the file's attributes: setting the
    // modification time back is itself such a change, and no tool sets this
    // one back (POSIX ctime, NTFS's change time).
    std::int64_t changed = 0;
    // Which file holds the name: one renamed over it (a save that writes a
    // new file, a copy restored) is another. Linux's alone: Windows tells
    // it only through a handle, four calls where the stamp takes one, and
    // the change time of a file renamed over the name moved later anyway.
    std::uint64_t volume = 0, id = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// The stamp of a file, or of a folder: its times move when a name in it is
// made, renamed or removed. exists false where there is neither or it
// cannot be looked at.
FileStamp fileStamp(const Path& path);
// The stamps of files of one folder, as fileStamp gives them, in the order
// of files: on Linux each looked up from the folder, opened once, rather
// than walking each file's whole path again (a month folder's 120 files
// cost a quarter less); a path outside the folder is stamped as fileStamp
// does.
void fileStampsIn(const Path& folder, const std::vector<const Path*>& files, std::vector<FileStamp>& stamps);
// Whether the stamp's times are older than the coarsest step a file
// system keeps them in (two seconds on a FAT USB stick): a change made in
// the same step as a look, just after it, leaves them as they were, so
// that only a settled stamp tells that nothing changed since.
bool stampSettled(const FileStamp& stamp, std::chrono::nanoseconds coarsestStep = std::chrono::seconds(2));
// Whether both of the stamp's times have a part finer than a second, as on a
// file system that keeps times in nanoseconds or 100 ns (ext4, NTFS) and
// moves them every few milliseconds; FAT's two-second steps, and shares
// that keep whole seconds, show none. (A fine time that falls on a whole
// second, once in millions, passes for a coarse one.)
bool stampHasFineTimes(const FileStamp& stamp);
// For the tests of what is kept between operations: every stamp's times as
// a file system or clock of coarse steps keeps them, each cut down to a
// whole number of its step (zero, as at start: as the system tells them).
// A change within one step then leaves a time as it was, and only the
// stamp's other parts can tell it.
struct StampTimeSteps {
    std::chrono::nanoseconds modified{0}, changed{0};
};
void setStampTimeSteps(StampTimeSteps steps);
// Reads a whole file as readWholeFile does, with the stamp of what was read,
// taken from the open file before its bytes.
int readWholeFile(const Path& path, std::string& content, FileStamp& stamp);

// Opens (creating where missing) the file and locks it for this process
// alone, waiting for whoever holds it where wait is set; -1 with errno set
// on failure (EWOULDBLOCK where another holds it and wait is not set). The
// lock is released by unlockFile, or when the process ends however it ends.
// It also holds between two computers that share the folder over the
// network.
int lockFile(const Path& path, bool wait = true);
void unlockFile(int lock);

// Puts the file position of a descriptor from a Disk at offset; tells it.
bool seekFile(int fd, std::uint64_t offset);
std::uint64_t filePosition(int fd);

// Gives a new file what an existing one had besides its bytes, where the
// system knows such things (on Linux: its permission bits and owner), so
// that a file replaced by a save stays readable by the same people. Best
// effort.
void carryOverAccess(int fd, const Path& from);

// Removes an empty folder; nothing happens where it is not empty.
void removeEmptyFolder(const Path& folder);

}  // namespace songhuo
