#include "platform/disk.h"

#include <cerrno>
#include <unistd.h>

namespace songhuo {

bool Disk::writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool Disk::flush(int fd) { return ::fsync(fd) == 0; }

Disk& systemDisk() {
    static Disk disk;
    return disk;
}

}  // namespace songhuo
