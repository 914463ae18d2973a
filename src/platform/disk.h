// The one point where data files change on disk.
//
// Everything that creates, writes, cuts, flushes, renames or removes a data
// file, or makes or flushes a folder, goes through a Disk, so that a test can
// make any of these steps fail at a chosen moment (root ignores file
// permissions, so a read-only folder proves nothing there), or record them
// all to replay what a power cut may leave. Reads do not come here.
//
// Descriptors are the C runtime's on both systems; errors are errno values
// (disk_windows.cpp turns Windows' own into them).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace songhuo {

class Disk {
public:
    using Path = std::filesystem::path;

    virtual ~Disk() = default;
    // A new file, opened for writing, with mode less the umask (where the
    // system has permission bits). -1, with errno set, on failure (EEXIST
    // where the name is taken).
    virtual int createFile(const Path& path, unsigned mode);
    // An existing file, opened for writing at its start, not truncated.
    virtual int openFile(const Path& path);
    // Writes all of data at fd's position. False, with errno set, on failure.
    virtual bool writeAll(int fd, std::string_view data);
    // Cuts the file, or extends it with zeros, to size bytes.
    virtual bool truncate(int fd, std::uint64_t size);
    // Flushes fd to the device. False, with errno set, on failure.
    virtual bool flush(int fd);
    // Starts writing fd's data to the device without waiting for it, so
    // that the flushes of several files that follow wait for one another's
    // writes together rather than one after the other. Only a hint: nothing
    // counts as saved before flush() returns (Linux: sync_file_range; on
    // Windows nothing).
    virtual void startFlush(int fd);
    virtual void close(int fd);
    // Renames within one folder, replacing what to named.
    virtual bool rename(const Path& from, const Path& to);
    // Removes a file, or an empty folder.
    virtual bool remove(const Path& path);
    virtual bool makeFolder(const Path& path);
    // Flushes the folder's entries: its creations, renames and removals.
    // (What stands for it on Windows: platform/staged_files.cpp.)
    virtual bool flushFolder(const Path& folder);
};

// The real disk, shared by every file session of the program.
Disk& systemDisk();

}  // namespace songhuo
