// On Windows no folder is watched: a change notification on a share is
// told late or not at all, and one on a local disk can be dropped when its
// buffer fills, so every look takes the files' stamps as before.
#include "platform/folder_watch.h"

namespace songhuo {

void setFolderWatching(bool) {}

FolderWatch::~FolderWatch() = default;

FolderWatch& FolderWatch::operator=(const FolderWatch&) { return *this; }

FolderWatch::FolderWatch(FolderWatch&&) noexcept {}

FolderWatch& FolderWatch::operator=(FolderWatch&&) noexcept { return *this; }

void FolderWatch::stop() {}

void FolderWatch::start(const Path&, std::uint64_t, std::uint64_t) {}

FolderWatch::Changes FolderWatch::changesSince(const Path&) { return {}; }

}  // namespace songhuo
