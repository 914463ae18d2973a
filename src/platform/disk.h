// The one point where bytes reach the disk.
//
// Everything that writes data files goes through a Disk, so that a test can
// make a write or a flush fail at a chosen moment (root ignores file
// permissions, so a read-only folder proves nothing there).
#pragma once

#include <string_view>

namespace songhuo {

class Disk {
public:
    virtual ~Disk() = default;
    // Writes all of data at fd's position. False, with errno set, on failure.
    virtual bool writeAll(int fd, std::string_view data);
    // Flushes fd to the device. False, with errno set, on failure.
    virtual bool flush(int fd);
};

// The real disk, shared by every file session of the program.
Disk& systemDisk();

}  // namespace songhuo
