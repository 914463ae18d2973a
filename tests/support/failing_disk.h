// A disk that fails on demand, where bytes reach it.
#pragma once

#include <cerrno>

#include "platform/disk.h"

namespace songhuo::testing {

class FailingDisk : public Disk {
public:
    // The writes and flushes counted from 1; the one numbered failAt fails
    // with error (every later one succeeds again). 0: none fails.
    int failAt = 0;
    int error = ENOSPC;
    int calls = 0;

    bool writeAll(int fd, std::string_view data) override {
        if (++calls == failAt) return failWith(fd, data);
        return Disk::writeAll(fd, data);
    }
    bool flush(int fd) override {
        if (++calls == failAt) {
            errno = error;
            return false;
        }
        return Disk::flush(fd);
    }

private:
    // A full disk takes part of the data before it refuses the rest.
    bool failWith(int fd, std::string_view data) {
        Disk::writeAll(fd, data.substr(0, data.size() / 2));
        errno = error;
        return false;
    }
};

}  // namespace songhuo::testing
