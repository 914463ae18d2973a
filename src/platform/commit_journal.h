// The commit journal: every change of one commit, written down before the
// first of them is made, so that a commit cut short by a crash or a power
// cut can be finished by whoever next takes the data folder's lock.
//
// It is the file ".songhuo-journal" in the data folder. Paths in it are
// relative to that folder (the folder may have moved since), in UTF-8 with
// '/' between folders on every system (on Linux: the bytes of their names
// on disk). Its bytes, integers little-endian:
//
//   "songhuo-journal 1\n"         the format
//   u64 length of the records
//   records, each one of:
//     'R' u32 n, n bytes          a replacement: the temporary file...
//         u32 n, n bytes          ...and the file it replaces
//     'A' u32 n, n bytes          an append: the file,
//         u64 size before         its size before the commit,
//         u64 n, n bytes          the bytes appended
//   u64 FNV-1a hash of all the bytes before it
//
// A journal is whole when its length and hash agree with its bytes; one cut
// short or garbled by a crash reads as no journal at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace songhuo {

inline constexpr const char* kJournalFileName = ".songhuo-journal";

struct CommitJournal {
    struct Replacement {
        std::filesystem::path temporary;
        std::filesystem::path target;
        friend bool operator==(const Replacement&, const Replacement&) = default;
    };
    struct Append {
        std::filesystem::path file;
        std::uint64_t sizeBefore = 0;
        std::string bytes;
        friend bool operator==(const Append&, const Append&) = default;
    };
    std::vector<Replacement> replacements;
    std::vector<Append> appends;
    friend bool operator==(const CommitJournal&, const CommitJournal&) = default;
};

std::string encodeJournal(const CommitJournal& journal);
// Nothing unless the bytes are a whole journal.
std::optional<CommitJournal> decodeJournal(std::string_view bytes);

}  // namespace songhuo
