// The data files as a zip archive, written as it goes over zlib: a file's
// bytes pass through in pieces, so that neither a file nor the archive is
// ever whole in memory. The subset of the zip format written (PKWARE's
// APPNOTE), every number little-endian:
//   - for each file, in the order given, a local header and the data:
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

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace songhuo {

// Where the archive goes as it is made: appended to, and now and then put
// back into bytes given before: a local header, whose CRC and sizes are
// known once its data has passed, is written over; the data of a file that
// deflate did not make smaller is cut off and given again as it is. False,
// the reason kept by the output, where a step fails.
class ZipOutput {
public:
    virtual ~ZipOutput() = default;
    virtual bool append(std::string_view bytes) = 0;
    // Puts bytes over those at offset, all of them given before.
    virtual bool overwrite(std::uint64_t offset, std::string_view bytes) = 0;
    // Drops everything from offset on; appends go on from there.
    virtual bool cutBack(std::uint64_t offset) = 0;
    // How many bytes the archive holds so far.
    virtual std::uint64_t size() const = 0;
};

// A file's bytes, handed to take in pieces from the first to the last, as
// often as the writer asks (twice for a file stored as it is). False where
// they cannot be read or take refused a piece.
using ZipSource = std::function<bool(const std::function<bool(std::string_view)>& take)>;

class ZipWriter {
public:
    explicit ZipWriter(ZipOutput& out) : out_(out) {}
    // Adds the file named name, of size bytes, changed last at modified.
    // False where the output or the source failed, where the source gave
    // other than size bytes, or where the archive would go beyond the
    // format's limits; the archive is then of no use.
    bool add(const std::string& name, std::uint64_t size, std::time_t modified, const ZipSource& source);
    // The central directory and the end record, after the last file.
    bool finish();

private:
    // Streams the source through deflate to the output, giving the CRC and
    // the compressed size; false on failure. Stops early, with deflated set
    // false, once the output reaches size: the file is then stored.
    bool deflateInto(std::uint64_t size, const ZipSource& source, std::uint32_t& crc, std::uint64_t& written,
                     bool& deflated);

    ZipOutput& out_;
    std::string directory_;  // the central directory's records so far
    std::uint32_t count_ = 0;
};

// A file to put into an archive made whole in memory.
struct ZipFile {
    std::string name;
    std::string bytes;
    std::time_t modified = 0;
};

// Every file under its name, with its time of last change, as the bytes of
// an archive; nothing where the files are beyond the format's limits or
// memory runs out.
std::optional<std::string> zipArchive(const std::vector<ZipFile>& files);

// Whether the bytes are valid UTF-8.
bool isUtf8(std::string_view bytes);

}  // namespace songhuo
