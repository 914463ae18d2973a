// A snapshot of the data files as the bytes of a zip archive, built in memory
// over zlib. The subset of the zip format written (PKWARE's APPNOTE), every
// number little-endian:
//   - for each file, in the snapshot's order, a local header and the data:
//       "PK\3\4", version needed 20, flags, method, DOS time, DOS date,
//       CRC-32, compressed size, size, name length, extra length 0, name;
//     the data raw deflate (method 8), or the bytes as they are (method 0,
//     "stored") where deflate would not make them smaller;
//   - the central directory, one record per file in the same order:
//       "PK\1\2", made by Unix (3) for zip 2.0, version needed 20, flags,
//       method, DOS time and date, CRC-32, the two sizes, name length, no
//       extra field, no comment, disk 0, internal attributes 0, external
//       attributes the Unix mode rw-r--r-- of a regular file, the local
//       header's offset, name;
//   - the end record: "PK\5\6", disk 0 and 0, the number of files twice, the
//     directory's size and offset, no comment.
// Flags: bit 11 where the name is UTF-8 beyond ASCII (the names the program
// gives its files: unzip tools on any system show 东街饭店.ini as such);
// any other name keeps its bytes without it. No data descriptors, no
// encryption, no extra fields. The time is the file's time of last change
// in local time, in the DOS form: two-second steps (odd seconds drop),
// years 1980 to 2107 (a time before 1980 is stored as 1980-01-01 00:00).
// No zip64: a file of 4 GiB or more, an archive that would reach 4 GiB or
// more than 65,535 files make no archive.
#pragma once

#include <optional>
#include <string>

#include "backup/backup_files.h"

namespace songhuo {

// Every file under its name, with its time of last change; nothing where
// the snapshot is beyond the format's limits or memory runs out.
std::optional<std::string> zipArchive(const Snapshot& snapshot);

// Whether the bytes are valid UTF-8.
bool isUtf8(std::string_view bytes);

}  // namespace songhuo
