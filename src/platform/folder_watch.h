// What changed in a folder of files kept between operations, told by the
// system as it happens rather than found by taking every file's stamp again:
// a month folder of ten years holds 120 files, whose stamps cost more than
// all else a delivery looks at in them.
//
// Only where the system tells every change made to the folder's files by
// anyone: on Linux through inotify, for a folder on a file system of this
// computer's own (ext4, XFS, Btrfs, tmpfs, FAT and the like), where every
// write, whichever program makes it, goes through this kernel. A network
// share (NFS, SMB, a FUSE mount) is changed by other computers unseen, so
// it is never watched; nor is any folder on Windows, where a share's changes
// are told late or not at all. A folder that is not watched says that
// anything may have changed, each time, and its files are looked at as
// before.
//
// What is watched is the folder that held the name when the watch began:
// one renamed away, removed, or unmounted, a folder of the same name put in
// its place (a data folder restored from a backup), or one of the folders
// above it moved, says that anything may have changed, as does a queue of
// changes that overflowed. Files changed through another name (a hard link
// in another folder) are not told: the data files have one name each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace songhuo {

class FolderWatch {
public:
    FolderWatch() = default;
    ~FolderWatch();
    // A copy knows nothing yet: its first look says that anything may have
    // changed.
    FolderWatch(const FolderWatch&) {}
    FolderWatch& operator=(const FolderWatch& other);
    FolderWatch(FolderWatch&& other) noexcept;
    FolderWatch& operator=(FolderWatch&& other) noexcept;

    struct Changes {
        // Anything may have changed: every file is to be looked at, the
        // folder listed again.
        bool all = true;
        // A name made, removed or renamed in the folder.
        bool names = false;
        // The names (UTF-8) whose files were made, written, cut, removed,
        // renamed or had their attributes changed, each once.
        std::vector<std::string> files;
    };

    // What changed in the folder since the last call for it. The first call
    // (or one for another folder) starts watching it and says all: what was
    // there before is to be looked at, after the watch began, so that no
    // change falls between the two.
    Changes changesSince(const Path& folder);

    // Whether the folder is being watched now.
    bool watching() const { return fd_ >= 0; }

private:
    void stop();
    // Watches the folder, found as the folder of that volume and id.
    void start(const Path& folder, std::uint64_t volume, std::uint64_t id);

    int fd_ = -1;  // the watch's descriptor (inotify)
    Path folder_;
    std::uint64_t volume_ = 0, id_ = 0;  // the folder watched
};

// For the tests of what is kept between operations: whether folders are
// watched at all (at start they are, where they can be), so that the looks
// without a watch are tested on this system too.
void setFolderWatching(bool on);

}  // namespace songhuo
