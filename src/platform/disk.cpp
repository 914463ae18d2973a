// The Disk's operations are the system's own: disk_posix.cpp, disk_windows.cpp.
#include "platform/disk.h"

namespace songhuo {

Disk& systemDisk() {
    static Disk disk;
    return disk;
}

}  // namespace songhuo
