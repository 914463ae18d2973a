#include "platform/grown_file.h"

#include <algorithm>
#include <cstring>

#include "platform/csv.h"

namespace songhuo {

void BytesHash::step(const char* block) {
    for (int lane = 0; lane < 4; ++lane) {
        std::uint64_t word;
        std::memcpy(&word, block + 8 * lane, 8);
        std::uint64_t& h = lanes_[lane];
        h = (h ^ word) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 32;
    }
}

void BytesHash::add(std::string_view bytes) {
    const std::size_t pending = length_ % 32;
    length_ += bytes.size();
    if (pending != 0) {
        const std::size_t taken = std::min(bytes.size(), 32 - pending);
        std::memcpy(pending_ + pending, bytes.data(), taken);
        bytes.remove_prefix(taken);
        if (pending + taken < 32) return;
        step(pending_);
    }
    for (; bytes.size() >= 32; bytes.remove_prefix(32)) step(bytes.data());
    std::memcpy(pending_, bytes.data(), bytes.size());
}

std::uint64_t BytesHash::value() const {
    BytesHash last = *this;
    const std::size_t pending = length_ % 32;
    std::memset(last.pending_ + pending, 0, 32 - pending);
    last.pending_[pending] = static_cast<char>(0xFF);  // "ab" and "ab\0" differ
    last.step(last.pending_);
    std::uint64_t h = length_;
    for (const std::uint64_t lane : last.lanes_) {
        h = (h ^ lane) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 32;
    }
    return h;
}

namespace {

bool stampTellsBytes(const FileStamp& stamp, std::chrono::nanoseconds coarsestStep) {
    return stampSettled(stamp, coarsestStep) || stampHasFineTimes(stamp);
}

}  // namespace

GrownFileReading lookAgain(GrownFile& f, const Path& path, std::chrono::nanoseconds coarsestStep) {
    if (f.read && f.settled) return lookAgain(f, path, coarsestStep, fileStamp(path));
    return lookAgain(f, path, coarsestStep, FileStamp{});
}

GrownFileReading lookAgain(GrownFile& f, const Path& path, std::chrono::nanoseconds coarsestStep,
                           const FileStamp& stampNow) {
    GrownFileReading r;
    if (f.read && f.settled && stampNow.exists && stampNow == f.stamp) {
        r.kind = GrownFileReading::Unchanged;
        return r;
    }
    FileStamp stamp;
    if (readWholeFile(path, r.bytes, stamp) != 0 || !stamp.exists) {
        // Gone, or unreadable: an operation reads such a file as empty.
        f = {};
        r.bytes.clear();
        r.kind = GrownFileReading::Gone;
        return r;
    }
    const std::string_view bytes = r.bytes;
    BytesHash hash;
    bool grown = f.read && bytes.size() >= f.wholeLength;
    if (grown) {
        hash.add(bytes.substr(0, f.wholeLength));
        grown = hash.value() == f.whole.value();
        if (!grown) hash = {};
    }
    r.kind = grown ? GrownFileReading::Grown : GrownFileReading::Afresh;
    r.from = grown ? f.wholeLength : 0;
    r.to = r.from + wholeRecordsLength(bytes.substr(r.from));
    hash.add(bytes.substr(r.from, r.to - r.from));
    // A file written to between its stamp and its read is looked at afresh
    // next time: its stamp no longer tells the bytes kept.
    f.read = stamp.size == bytes.size();
    f.settled = stampTellsBytes(stamp, coarsestStep);
    f.stamp = stamp;
    f.wholeLength = r.to;
    f.whole = hash;
    return r;
}

GrownFileReading lookAfterAppend(GrownFile& f, const Path& path, std::uint64_t sizeBefore, std::string_view bytes,
                                 std::chrono::nanoseconds coarsestStep) {
    // Bytes that begin with a mark would be parsed as a file's beginning.
    if (!f.read || f.wholeLength != sizeBefore || f.stamp.size != sizeBefore || bytes.starts_with(kUtf8Bom)) {
        return lookAgain(f, path, coarsestStep);
    }
    const FileStamp stamp = fileStamp(path);
    if (!stamp.exists || stamp.size != sizeBefore + bytes.size()) return lookAgain(f, path, coarsestStep);
    GrownFileReading r;
    r.kind = GrownFileReading::Grown;
    r.bytes.assign(bytes);
    r.from = 0;
    r.to = wholeRecordsLength(bytes);
    f.whole.add(bytes.substr(0, r.to));
    f.settled = stampTellsBytes(stamp, coarsestStep);
    f.stamp = stamp;
    f.wholeLength = sizeBefore + r.to;
    return r;
}

// Records from the middle of a file: a byte-order mark there is part of a
// field, not the file's mark, which parseCsv would skip.
std::string_view grownRecords(const std::string& bytes, std::size_t from, std::size_t to, std::string& scratch) {
    const std::string_view part = std::string_view(bytes).substr(from, to - from);
    if (from == 0 || !part.starts_with(kUtf8Bom)) return part;
    // Built by assign and insert: GCC 12 takes "\n" followed by an append
    // for overlapping copies at -O3 (-Wrestrict).
    scratch.assign(part);
    scratch.insert(scratch.begin(), '\n');
    return scratch;
}

}  // namespace songhuo
