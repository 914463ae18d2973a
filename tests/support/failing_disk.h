// A disk that fails on demand, at any step that changes the disk.
#pragma once

#include <cerrno>

#include "platform/disk.h"

namespace songhuo::testing {

class FailingDisk : public Disk {
public:
    // The steps (creations, opens for writing, writes, cuts, flushes,
    // renames, removals, folder creations and flushes) counted from 1; the
    // one numbered failAt fails with error, and every later one succeeds
    // again. 0: none fails.
    int failAt = 0;
    // From this step on, every step fails: the disk stands as it was when
    // the process died there. 0: never.
    int deadFrom = 0;
    int error = ENOSPC;
    int calls = 0;

    int createFile(const Path& path, unsigned mode) override { return fails() ? -1 : Disk::createFile(path, mode); }
    int openFile(const Path& path) override { return fails() ? -1 : Disk::openFile(path); }
    bool writeAll(int fd, std::string_view data) override {
        if (fails()) {
            // A full disk takes part of the data before it refuses the rest.
            Disk::writeAll(fd, data.substr(0, data.size() / 2));
            errno = error;
            return false;
        }
        return Disk::writeAll(fd, data);
    }
    bool truncate(int fd, std::uint64_t size) override { return !fails() && Disk::truncate(fd, size); }
    bool flush(int fd) override { return !fails() && Disk::flush(fd); }
    bool rename(const Path& from, const Path& to) override { return !fails() && Disk::rename(from, to); }
    bool remove(const Path& path) override { return !fails() && Disk::remove(path); }
    bool makeFolder(const Path& path) override { return !fails() && Disk::makeFolder(path); }
    bool flushFolder(const Path& folder) override { return !fails() && Disk::flushFolder(folder); }

private:
    bool fails() {
        ++calls;
        if (calls != failAt && (deadFrom == 0 || calls < deadFrom)) return false;
        errno = error;
        return true;
    }
};

}  // namespace songhuo::testing
