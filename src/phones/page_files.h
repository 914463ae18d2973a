// The phone page's files, built into the program from src/phones/page/ by
// cmake/embed_files.cmake: served from the program itself, never read from
// the disk by a path a request names.
#pragma once

#include <string_view>

namespace songhuo {

struct EmbeddedFile {
    std::string_view name, bytes;
};
// By name, ended by one with the empty name.
extern const EmbeddedFile kPageFiles[];

}  // namespace songhuo
