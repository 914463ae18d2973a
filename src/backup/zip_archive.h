// A snapshot of the data files as the bytes of a zip archive, built in memory
// with libzip.
#pragma once

#include <optional>
#include <string>

#include "backup/backup_files.h"

namespace songhuo {

// Every file compressed with deflate, under its name and with its time of
// last change. A name in valid UTF-8 (every name the program gives a file)
// is stored as UTF-8 with the zip format's UTF-8 flag, so that unzip tools
// on any system show 东街饭店.ini as such; any other name keeps its bytes.
// Nothing where libzip fails (out of memory).
std::optional<std::string> zipArchive(const Snapshot& snapshot);

// Whether the bytes are valid UTF-8.
bool isUtf8(std::string_view bytes);

}  // namespace songhuo
