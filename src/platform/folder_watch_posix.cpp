// A folder watched through inotify, on Linux.
#include "platform/folder_watch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace songhuo {
namespace {

std::atomic<bool> watchingOn{true};

// The file systems whose every change goes through this computer's kernel
// (statfs's f_type): a disk, a USB stick, memory. Any other (NFS, SMB, FUSE,
// an overlay whose lower folders can change beneath it) is not watched.
bool ofThisComputer(const struct statfs& fs) {
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0xEF53UL:      // ext2, ext3, ext4
        case 0x58465342UL:  // XFS
        case 0x9123683EUL:  // Btrfs
        case 0x01021994UL:  // tmpfs
        case 0xF2F52010UL:  // F2FS
        case 0x4D44UL:      // FAT (vfat, msdos)
        case 0x2011BAB0UL:  // exFAT
        case 0x5346544EUL:  // NTFS (the kernel's ntfs3)
            return true;
        default:
            return false;
    }
}

constexpr std::uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE;
constexpr std::uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// The folder itself gone from the watch: anything may have changed.
constexpr std::uint32_t kGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED | IN_Q_OVERFLOW;

}  // namespace

void setFolderWatching(bool on) { watchingOn = on; }

FolderWatch::~FolderWatch() { stop(); }

FolderWatch& FolderWatch::operator=(const FolderWatch& other) {
    if (this != &other) stop();
    return *this;
}

FolderWatch::FolderWatch(FolderWatch&& other) noexcept
    : fd_(other.fd_), folder_(std::move(other.folder_)), volume_(other.volume_), id_(other.id_) {
    other.fd_ = -1;
}

FolderWatch& FolderWatch::operator=(FolderWatch&& other) noexcept {
    if (this != &other) {
        stop();
        fd_ = other.fd_;
        folder_ = std::move(other.folder_);
        volume_ = other.volume_;
        id_ = other.id_;
        other.fd_ = -1;
    }
    return *this;
}

void FolderWatch::stop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    folder_.clear();
}

void FolderWatch::start(const Path& folder, std::uint64_t volume, std::uint64_t id) {
    // Started before the caller's look at everything: a change made from
    // then on is told next time.
    struct statfs fs{};
    if (::statfs(folder.c_str(), &fs) != 0 || !ofThisComputer(fs)) return;
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return;
    struct stat after{};
    // The folder the watch took is the one stamped before it: one put in
    // its place meanwhile would be watched unknown.
    if (::inotify_add_watch(fd, folder.c_str(), kFileEvents | kNameEvents | kGone | IN_ONLYDIR) < 0 ||
        ::stat(folder.c_str(), &after) != 0 || static_cast<std::uint64_t>(after.st_dev) != volume ||
        static_cast<std::uint64_t>(after.st_ino) != id) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    folder_ = folder;
    volume_ = volume;
    id_ = id;
}

FolderWatch::Changes FolderWatch::changesSince(const Path& folder) {
    const Changes anything;
    if (!watchingOn.load(std::memory_order_relaxed)) {
        stop();
        return anything;
    }
    struct stat now{};
    const bool there = ::stat(folder.c_str(), &now) == 0 && S_ISDIR(now.st_mode);
    if (fd_ >= 0 && (folder.native() != folder_.native() || !there ||
                     static_cast<std::uint64_t>(now.st_dev) != volume_ ||
                     static_cast<std::uint64_t>(now.st_ino) != id_)) {
        stop();  // another folder, or another in its place
    }
    if (fd_ < 0) {
        if (there) start(folder, static_cast<std::uint64_t>(now.st_dev), static_cast<std::uint64_t>(now.st_ino));
        return anything;
    }
    Changes changes;
    changes.all = false;
    alignas(struct inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        if (n <= 0) {
            stop();
            return anything;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
            if (event->mask & kGone) {
                // Watched afresh, before the caller's look at everything.
                stop();
                if (::stat(folder.c_str(), &now) == 0 && S_ISDIR(now.st_mode)) {
                    start(folder, static_cast<std::uint64_t>(now.st_dev), static_cast<std::uint64_t>(now.st_ino));
                }
                return anything;
            }
            if (event->mask & kNameEvents) changes.names = true;
            if (event->len == 0) continue;
            std::string name(event->name, ::strnlen(event->name, event->len));
            if (std::find(changes.files.begin(), changes.files.end(), name) == changes.files.end()) {
                changes.files.push_back(std::move(name));
            }
        }
    }
    return changes;
}

}  // namespace songhuo
