#include "backup/zip_archive.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <new>

#include <zlib.h>

namespace songhuo {
namespace {

constexpr std::uint64_t kLimit = 0xFFFFFFFF;  // without zip64
constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kMadeByUnix = 3 << 8 | kVersion;
constexpr std::uint32_t kRegularFile = 0100644u << 16;
constexpr std::uint16_t kUtf8Name = 1 << 11;
constexpr std::uint16_t kStored = 0, kDeflated = 8;

void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

struct DosTime {
    std::uint16_t time = 0, date = 1 << 5 | 1;  // 1980-01-01 00:00
};

// std::localtime, whose result the next call overwrites, serves both
// systems (localtime_r is POSIX's, localtime_s Windows'); the backups run
// on a worker thread, hence the lock.
std::optional<std::tm> localTime(std::time_t t) {
    static std::mutex lock;
    const std::lock_guard<std::mutex> hold(lock);
    const std::tm* local = std::localtime(&t);
    if (!local) return std::nullopt;
    return *local;
}

DosTime dosTime(std::time_t t) {
    DosTime dos;
    const std::optional<std::tm> local = localTime(t);
    if (!local || local->tm_year < 80 || local->tm_year > 207) return dos;
    dos.time = static_cast<std::uint16_t>(local->tm_hour << 11 | local->tm_min << 5 | local->tm_sec / 2);
    dos.date = static_cast<std::uint16_t>((local->tm_year - 80) << 9 | (local->tm_mon + 1) << 5 | local->tm_mday);
    return dos;
}

// Raw deflate at zlib's best; nothing where it fails.
std::optional<std::string> deflateRaw(const std::string& bytes) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace

bool isUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length;
        char32_t code;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond Unicode.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

std::optional<std::string> zipArchive(const Snapshot& snapshot) {
    if (snapshot.size() > 0xFFFF) return std::nullopt;
    std::string archive, directory;
    try {
        for (const SnapshotFile& file : snapshot) {
            if (file.bytes.size() >= kLimit || file.name.size() > 0xFFFF) return std::nullopt;
            std::optional<std::string> deflated = deflateRaw(file.bytes);
            if (!deflated) return std::nullopt;
            const bool stored = deflated->size() >= file.bytes.size();
            const std::string& data = stored ? file.bytes : *deflated;
            const bool ascii = std::all_of(file.name.begin(), file.name.end(), [](char c) { return c > 0; });
            const std::uint16_t flags = !ascii && isUtf8(file.name) ? kUtf8Name : 0;
            const DosTime dos = dosTime(file.modified);
            const auto crc = static_cast<std::uint32_t>(
                crc32_z(0, reinterpret_cast<const Bytef*>(file.bytes.data()), file.bytes.size()));
            const std::uint64_t offset = archive.size();
            if (offset + 30 + file.name.size() + data.size() >= kLimit) return std::nullopt;

            // The fields the local header and the directory record share.
            std::string common;
            put16(common, kVersion);
            put16(common, flags);
            put16(common, stored ? kStored : kDeflated);
            put16(common, dos.time);
            put16(common, dos.date);
            put32(common, crc);
            put32(common, static_cast<std::uint32_t>(data.size()));
            put32(common, static_cast<std::uint32_t>(file.bytes.size()));
            put16(common, static_cast<std::uint32_t>(file.name.size()));
            put16(common, 0);  // extra field

            archive += "PK\3\4" + common + file.name;
            archive += data;

            directory += "PK\1\2";
            put16(directory, kMadeByUnix);
            directory += common;
            put16(directory, 0);  // comment
            put16(directory, 0);  // disk
            put16(directory, 0);  // internal attributes
            put32(directory, kRegularFile);
            put32(directory, static_cast<std::uint32_t>(offset));
            directory += file.name;
        }
        if (archive.size() + directory.size() + 22 >= kLimit) return std::nullopt;
        const auto count = static_cast<std::uint32_t>(snapshot.size());
        const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
        const auto directorySize = static_cast<std::uint32_t>(directory.size());
        archive += directory;
        archive += "PK\5\6";
        put16(archive, 0);  // this disk
        put16(archive, 0);  // the directory's disk
        put16(archive, count);
        put16(archive, count);
        put32(archive, directorySize);
        put32(archive, directoryOffset);
        put16(archive, 0);  // comment
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return archive;
}

}  // namespace songhuo
