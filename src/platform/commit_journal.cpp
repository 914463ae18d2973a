/*
 * Turns a commit's file replacements and appends into one block of bytes and back. Encoding
 * gathers the records first, then frames them with the format line, their length and a hash of all
 * that goes before it. Decoding checks that frame before it looks at a record, and a misfit
 * anywhere gives nothing rather than part of a journal.
 */
#include "platform/commit_journal.h"

#include "platform/file_system.h"

namespace songhuo {
namespace {

constexpr std::string_view kFormat = "songhuo-journal 1\n";

// FNV-1a, 64 bits: enough to tell a whole journal from one that a crash
// cut short or a power cut left with stale or zeroed blocks.
std::uint64_t hash(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : bytes) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
        // would change the hash from one platform to another.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

void putNumber(std::string& out, std::uint64_t value, int bytes) {
    // The lowest byte goes first, whatever the machine's own order: 258 in four bytes is 02 01 00
    // 00.
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void putBytes(std::string& out, std::string_view bytes, int lengthBytes) {
    putNumber(out, bytes.size(), lengthBytes);
    out += bytes;
}

// Takes values off the front of a view it does not own, so the bytes must outlive it. A number
// that does not fit leaves the rest as it was, but bytes() may already have taken the length when
// it fails; decodeJournal gives up at such a failure and does not read on.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    bool done() const { return rest_.empty(); }
    std::optional<std::uint64_t> number(int bytes) {
        if (rest_.size() < static_cast<std::size_t>(bytes)) return std::nullopt;
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= std::uint64_t{static_cast<unsigned char>(rest_[i])} << (8 * i);
        rest_.remove_prefix(static_cast<std::size_t>(bytes));
        return value;
    }
    std::optional<std::string> bytes(int lengthBytes) {
        const auto n = number(lengthBytes);
        // The length is compared with what is left before anything is copied, so a garbled one
        // cannot ask for a huge string.
        if (!n || *n > rest_.size()) return std::nullopt;
        std::string out(rest_.substr(0, *n));
        rest_.remove_prefix(*n);
        return out;
    }

private:
    std::string_view rest_;
};

}  // namespace

std::string encodeJournal(const CommitJournal& journal) {
    // The records are built apart because their length has to stand before them. Replacements all
    // come before appends, so the order within each list is kept but no order between the two.
    std::string records;
    for (const auto& r : journal.replacements) {
        records += 'R';
        putBytes(records, portableUtf8Of(r.temporary), 4);
        putBytes(records, portableUtf8Of(r.target), 4);
    }
    for (const auto& a : journal.appends) {
        records += 'A';
        putBytes(records, portableUtf8Of(a.file), 4);
        putNumber(records, a.sizeBefore, 8);
        putBytes(records, a.bytes, 8);
    }
    std::string out(kFormat);
    putBytes(out, records, 8);
    // The hash is worked out before putNumber adds to out, so it covers the format line, the
    // length and the records, but not itself.
    putNumber(out, hash(out), 8);
    return out;
}

std::optional<CommitJournal> decodeJournal(std::string_view bytes) {
    constexpr std::size_t kFrame = kFormat.size() + 8 + 8;
    // The size is tested first: the subtractions below are unsigned and would wrap round for
    // anything shorter than the frame.
    if (bytes.size() < kFrame || bytes.substr(0, kFormat.size()) != kFormat) return std::nullopt;
    Reader frame(bytes.substr(kFormat.size()));
    // The length must match exactly, so extra bytes at the end are refused just as missing ones
    // are.
    if (frame.number(8) != bytes.size() - kFrame) return std::nullopt;
    Reader tail(bytes.substr(bytes.size() - 8));
    if (tail.number(8) != hash(bytes.substr(0, bytes.size() - 8))) return std::nullopt;

    CommitJournal journal;
    Reader records(bytes.substr(kFormat.size() + 8, bytes.size() - kFrame));
    while (!records.done()) {
        const auto tag = records.number(1);
        if (tag == 'R') {
            auto temporary = records.bytes(4);
            auto target = records.bytes(4);
            if (!temporary || !target) return std::nullopt;
            journal.replacements.push_back({pathFromUtf8(*temporary), pathFromUtf8(*target)});
        } else if (tag == 'A') {
            auto file = records.bytes(4);
            const auto sizeBefore = records.number(8);
            auto appended = records.bytes(8);
            if (!file || !sizeBefore || !appended) return std::nullopt;
            journal.appends.push_back({pathFromUtf8(*file), *sizeBefore, std::move(*appended)});
        } else {
            // An unknown tag has no known length, so there is no way to step over it to the next
            // record.
            return std::nullopt;
        }
    }
    return journal;
}

}  // namespace songhuo
