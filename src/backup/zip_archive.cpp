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

// The fields a local header and its directory record share.
std::string commonFields(std::uint16_t flags, std::uint16_t method, DosTime dos, std::uint32_t crc,
                         std::uint64_t dataSize, std::uint64_t size, std::size_t nameSize) {
    std::string common;
    put16(common, kVersion);
    put16(common, flags);
    put16(common, method);
    put16(common, dos.time);
    put16(common, dos.date);
    put32(common, crc);
    put32(common, static_cast<std::uint32_t>(dataSize));
    put32(common, static_cast<std::uint32_t>(size));
    put16(common, static_cast<std::uint32_t>(nameSize));
    put16(common, 0);  // extra field
    return common;
}

std::uint32_t crcOf(std::uint32_t crc, std::string_view piece) {
    return static_cast<std::uint32_t>(crc32_z(crc, reinterpret_cast<const Bytef*>(piece.data()), piece.size()));
}

// The compressed bytes pass out in pieces of this size: what deflate
// holds besides its own state.
constexpr std::size_t kOutputPiece = 64 * 1024;

// An archive whole in memory.
class StringOutput : public ZipOutput {
public:
    std::string bytes;
    bool append(std::string_view more) override {
        bytes += more;
        return true;
    }
    bool overwrite(std::uint64_t offset, std::string_view with) override {
        bytes.replace(static_cast<std::size_t>(offset), with.size(), with);
        return true;
    }
    bool cutBack(std::uint64_t offset) override {
        bytes.resize(static_cast<std::size_t>(offset));
        return true;
    }
    std::uint64_t size() const override { return bytes.size(); }
};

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

bool ZipWriter::deflateInto(std::uint64_t size, const ZipSource& source, std::uint32_t& crc,
                            std::uint64_t& written, bool& deflated) {
    // Raw deflate at zlib's best. Its output depends on the bytes alone, not
    // on how they are cut into pieces going in or coming out: the same as
    // deflating the file whole in one call.
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    struct Ended {
        z_stream& z;
        ~Ended() { deflateEnd(&z); }
    } ended{z};
    std::string piece(kOutputPiece, '\0');
    crc = 0;
    written = 0;
    deflated = true;
    std::uint64_t taken = 0;
    bool failed = false;
    // Deflates what is in z's input, passing on whatever comes out; false
    // where the output fails, and once deflate has not made the file
    // smaller: it is then stored, and the rest need not be deflated.
    const auto run = [&](int flush) {
        int status;
        do {
            z.next_out = reinterpret_cast<Bytef*>(piece.data());
            z.avail_out = static_cast<uInt>(piece.size());
            status = deflate(&z, flush);
            const std::size_t out = piece.size() - z.avail_out;
            if (status == Z_STREAM_ERROR || !out_.append(std::string_view(piece).substr(0, out))) {
                failed = true;
                return false;
            }
            written += out;
            if (written >= size) {
                deflated = false;
                return false;
            }
        } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        return true;
    };
    const bool read = source([&](std::string_view bytes) {
        taken += bytes.size();
        crc = crcOf(crc, bytes);
        while (!bytes.empty()) {
            const std::size_t chunk = std::min<std::size_t>(bytes.size(), 1u << 30);  // what avail_in holds
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
            z.avail_in = static_cast<uInt>(chunk);
            if (!run(Z_NO_FLUSH)) return false;
            bytes.remove_prefix(chunk);
        }
        return true;
    });
    const bool whole = deflated && !failed && read && taken == size && run(Z_FINISH);
    if (!deflated && !failed) return true;  // to be stored
    return whole;
}

bool ZipWriter::add(const std::string& name, std::uint64_t size, std::time_t modified, const ZipSource& source) {
    if (count_ >= 0xFFFF || size >= kLimit || name.size() > 0xFFFF) return false;
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return c > 0; });
    const std::uint16_t flags = !ascii && isUtf8(name) ? kUtf8Name : 0;
    const DosTime dos = dosTime(modified);
    const std::uint64_t offset = out_.size();
    // The header first with its CRC and sizes left zero; they are put in
    // once the data has passed.
    if (offset >= kLimit || !out_.append("PK\3\4" + commonFields(flags, kDeflated, dos, 0, 0, 0, name.size()) + name)) {
        return false;
    }
    const std::uint64_t dataStart = out_.size();
    std::uint32_t crc = 0;
    std::uint64_t dataSize = 0;
    bool deflated = true;
    if (!deflateInto(size, source, crc, dataSize, deflated)) return false;
    if (!deflated) {
        // Deflate would not make it smaller: the bytes as they are.
        if (!out_.cutBack(dataStart)) return false;
        crc = 0;
        dataSize = 0;
        const bool read = source([&](std::string_view bytes) {
            crc = crcOf(crc, bytes);
            dataSize += bytes.size();
            return out_.append(bytes);
        });
        if (!read || dataSize != size) return false;
    }
    if (offset + 30 + name.size() + dataSize >= kLimit) return false;
    const std::string common =
        commonFields(flags, deflated ? kDeflated : kStored, dos, crc, dataSize, size, name.size());
    if (!out_.overwrite(offset + 4, common)) return false;

    directory_ += "PK\1\2";
    put16(directory_, kMadeByUnix);
    directory_ += common;
    put16(directory_, 0);  // comment
    put16(directory_, 0);  // disk
    put16(directory_, 0);  // internal attributes
    put32(directory_, kRegularFile);
    put32(directory_, static_cast<std::uint32_t>(offset));
    directory_ += name;
    ++count_;
    return true;
}

bool ZipWriter::finish() {
    const std::uint64_t directoryOffset = out_.size();
    if (directoryOffset + directory_.size() + 22 >= kLimit) return false;
    std::string end = "PK\5\6";
    put16(end, 0);  // this disk
    put16(end, 0);  // the directory's disk
    put16(end, count_);
    put16(end, count_);
    put32(end, static_cast<std::uint32_t>(directory_.size()));
    put32(end, static_cast<std::uint32_t>(directoryOffset));
    put16(end, 0);  // comment
    return out_.append(directory_) && out_.append(end);
}

std::optional<std::string> zipArchive(const std::vector<ZipFile>& files) {
    if (files.size() > 0xFFFF) return std::nullopt;
    StringOutput out;
    try {
        ZipWriter writer(out);
        for (const ZipFile& file : files) {
            const ZipSource whole = [&](const std::function<bool(std::string_view)>& take) { return take(file.bytes); };
            if (!writer.add(file.name, file.bytes.size(), file.modified, whole)) return std::nullopt;
        }
        if (!writer.finish()) return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return std::move(out.bytes);
}

}  // namespace songhuo
