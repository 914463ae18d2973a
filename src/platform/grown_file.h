// A file that only grows (a log: lines are added at its end, a correction
// is a line of its own), kept between operations: looked at again, only
// what it grew by is read on, and anything else (a file cut shorter, edited
// inside, replaced or restored from a backup) is taken afresh.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace songhuo {

// A 64-bit hash of bytes given in pieces, the same however they are cut:
// for telling bytes read before from others. Four lanes of eight bytes a
// step, each step of a lane waiting on its last alone, so that a month's
// log of 0.4 MB, which a delivery has just grown, hashes in a few tens of
// microseconds; and the bytes already hashed are carried on with the new
// ones, never hashed again.
class BytesHash {
public:
    void add(std::string_view bytes);
    std::uint64_t value() const;

private:
    void step(const char* block);
    std::uint64_t lanes_[4] = {0x9E3779B97F4A7C15ULL, 0xC2B2AE3D27D4EB4FULL, 0x165667B19E3779F9ULL,
                               0x27D4EB2F165667C5ULL};
    std::uint64_t length_ = 0;
    char pending_[32] = {};  // the bytes of a step not yet whole
};

// A file that only grows, as last read.
//
// Whether its stamp alone tells that nothing changed since. Every stamp here
// is taken under the folder's lock, and every copy of this program changes
// such a file only under that lock, by an append (the size moves) or a
// rename (another file holds the name), so a change by a copy of this
// program always moves the stamp, however soon it comes. What could pass
// unseen is a write by another program, in place and of the same size,
// within one step of the file system's clock after the stamp. So a stamp
// tells the bytes where it is settled (older than the coarsest time step
// of any file system: stampSettled), or where the file system keeps fine
// times (stampHasFineTimes: ext4's nanoseconds, NTFS's 100 ns, on a clock
// that moves every few milliseconds): the window is then the few
// milliseconds after this program's own write, in which no hand edit is
// made, and a hand edit moves the change time even where it sets the
// modification time back. A fresh stamp of whole seconds (FAT, shares that
// keep whole seconds) does not: the file is read again, its records kept
// checked against their hash, until the stamp has settled. The member
// registry trusts its stamps by the same rule (membership/kept_registry.h).
struct GrownFile {
    bool read = false;     // whether the rest tells what was read
    bool settled = false;  // whether the stamp alone tells that nothing changed (above)
    FileStamp stamp;
    std::uint64_t wholeLength = 0;  // the bytes of whole records (platform/csv.h)
    BytesHash whole;                // their hash
};

// What a look at such a file found.
struct GrownFileReading {
    enum Kind { Unchanged, Grown, Afresh, Gone } kind = Gone;
    std::string bytes;      // the file, where it was read
    std::size_t from = 0;   // the records to add: bytes[from, to), whole
    std::size_t to = 0;     // bytes[to, end): a last record not ended yet
};

// Looks at the file and brings f up to what it now holds; the reading
// tells what to parse. A stamp counts as settled past coarsestStep.
GrownFileReading lookAgain(GrownFile& f, const Path& path, std::chrono::nanoseconds coarsestStep);
// The same with the file's stamp as just taken (fileStampsIn, for a folder
// of such files at once).
GrownFileReading lookAgain(GrownFile& f, const Path& path, std::chrono::nanoseconds coarsestStep,
                           const FileStamp& stampNow);

// The same after this process's own commit appended bytes to the file at
// sizeBefore, under the hold of the lock in which f was last brought up to
// the file (StagedFiles::appendedInHold): where f ended there, at a line
// end, and the file's stamp now says that size and the bytes', the bytes
// are taken as written and only the stamp is looked at; anything else is
// looked at as lookAgain does. Within one hold no copy of the program
// changes a file but the hold's own commits.
GrownFileReading lookAfterAppend(GrownFile& f, const Path& path, std::uint64_t sizeBefore, std::string_view bytes,
                                 std::chrono::nanoseconds coarsestStep);

// The records of bytes[from, to) of a file read by lookAgain, to be parsed
// on their own: a byte-order mark in the middle of a file is part of a
// field, not the file's mark, which a parser would skip (scratch holds
// them then).
std::string_view grownRecords(const std::string& bytes, std::size_t from, std::size_t to, std::string& scratch);

}  // namespace songhuo
