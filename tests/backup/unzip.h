// Reading an archive back with libzip, as a restore would: every entry's
// name (its bytes as stored), content, time and whether the zip format's
// UTF-8 flag marks its name. The Windows build has no libzip: there a reader
// of the tests' own, over zlib, reads the central directory and inflates
// every entry, checking its CRC-32 and sizes against both headers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>

#ifdef _WIN32
#include <zlib.h>
#else
#include <zip.h>
#endif

#include "support/files.h"

namespace songhuo::testing {

// Both builds of unzip fill this from an archive's central directory, in a map keyed by the name's
// raw bytes, so a GBK name stays as stored. A name stored twice leaves one entry, holding the
// later record's content. Problems are mostly reported with ADD_FAILURE while reading goes on, so
// a caller may get a partial map from a test already failed.
struct Entry {
    std::string bytes;
    std::time_t modified = 0;
    bool utf8Flag = false;
};

// The general-purpose flags of every entry, by name, from the archive's
// central directory: libzip does not show them.
inline std::map<std::string, std::uint16_t> entryFlags(const std::string& archive) {
    // Bytes go through unsigned char, or those from 0x80 up would sign-extend. An offset past the
    // end makes at() throw instead of reading outside.
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(archive.at(at)) |
                                          static_cast<unsigned char>(archive.at(at + 1)) << 8);
    };
    // Each half is widened before the shift, as a uint16_t would be promoted to a signed int.
    auto u32 = [&](std::size_t at) { return std::uint32_t{u16(at)} | std::uint32_t{u16(at + 2)} << 16; };
    // Searched from the back, because the end record comes last and an entry's data may hold the
    // same four bytes.
    const std::size_t end = archive.rfind("PK\x05\x06");
    std::map<std::string, std::uint16_t> flags;
    if (end == std::string::npos) return flags;
    std::size_t at = u32(end + 16);
    for (std::uint16_t i = 0; i < u16(end + 10); ++i) {
        if (archive.compare(at, 4, "PK\x01\x02") != 0) break;
        const std::size_t nameLength = u16(at + 28);
        flags[archive.substr(at + 46, nameLength)] = u16(at + 8);
        // The fixed part is 46 bytes, then name, extra field and comment: a.txt with neither of
        // the last two takes 51.
        at += 46 + nameLength + u16(at + 30) + u16(at + 32);
    }
    return flags;
}

#ifdef _WIN32
// Walks the central directory and follows each record to its local header and data. A missing end
// record gives an empty map, a broken directory record ends the walk.
inline std::map<std::string, Entry> unzip(const fs::path& path) {
    const std::string archive = readBytes(path);
    std::map<std::string, Entry> entries;
    auto u16 = [&](std::size_t at) {
        return std::uint32_t{static_cast<unsigned char>(archive.at(at))} |
               std::uint32_t{static_cast<unsigned char>(archive.at(at + 1))} << 8;
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    const std::size_t end = archive.rfind("PK\x05\x06");
    // The end record is 22 bytes without a comment, so anything after it fails the test.
    if (end == std::string::npos || end + 22 != archive.size()) {
        ADD_FAILURE() << "no end record at the end of " << path;
        return entries;
    }
    std::size_t at = u32(end + 16);
    for (std::uint32_t i = 0; i < u16(end + 10); ++i) {
        if (archive.compare(at, 4, "PK\x01\x02") != 0) {
            ADD_FAILURE() << "a broken central directory in " << path;
            break;
        }
        const std::size_t nameLength = u16(at + 28), local = u32(at + 42);
        const std::string name = archive.substr(at + 46, nameLength);
        const std::uint32_t method = u16(at + 10), crc = u32(at + 16), packed = u32(at + 20), size = u32(at + 24);
        // These 24 bytes run from the flags to the extra field's length and lie two bytes further
        // on in the directory record. The sizes and CRC must therefore already stand in the local
        // header.
        if (archive.compare(local, 4, "PK\x03\x04") != 0 || archive.compare(local + 6, 24, archive, at + 8, 24) != 0) {
            ADD_FAILURE() << name << ": its local header differs from its directory record";
        }
        Entry& entry = entries[name];
        const std::string data = archive.substr(local + 30 + u16(local + 26) + u16(local + 28), packed);
        if (method == 0) {
            entry.bytes = data;
        } else {
            entry.bytes.assign(size, '\0');
            z_stream z{};
            // Negative window bits mean raw deflate, without zlib's own header and checksum.
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
            z.avail_in = static_cast<uInt>(data.size());
            z.next_out = reinterpret_cast<Bytef*>(entry.bytes.data());
            z.avail_out = static_cast<uInt>(size);
            // The buffer has exactly the recorded size, so longer content never reaches the
            // stream's end and shorter content fails on total_out.
            if (method != 8 || inflate(&z, Z_FINISH) != Z_STREAM_END || z.total_out != size) {
                ADD_FAILURE() << name << ": cannot inflate";
            }
            inflateEnd(&z);
        }
        if (crc32(0, reinterpret_cast<const Bytef*>(entry.bytes.data()), static_cast<uInt>(entry.bytes.size())) != crc) {
            ADD_FAILURE() << name << ": wrong CRC-32";
        }
        const std::uint32_t time = u16(at + 12), date = u16(at + 14);
        std::tm t{};
        // Packed as year since 1980, month, day: 0x58A7 gives 44, 5 and 7, that is 2024-05-07.
        t.tm_year = static_cast<int>(date >> 9) + 80, t.tm_mon = static_cast<int>(date >> 5 & 15) - 1;
        t.tm_mday = static_cast<int>(date & 31), t.tm_hour = static_cast<int>(time >> 11);
        // Seconds are stored halved: 0x7064 gives 14, 3 and 4, that is 14:03:08.
        t.tm_min = static_cast<int>(time >> 5 & 63), t.tm_sec = static_cast<int>(time & 31) * 2, t.tm_isdst = -1;
        entry.modified = std::mktime(&t);
        entry.utf8Flag = u16(at + 8) & 0x0800;
        at += 46 + nameLength + u16(at + 30) + u16(at + 32);
    }
    return entries;
}
#else
// The entries of the archive, by name; fails the test where the archive is
// not whole (libzip checks it against its own directory).
inline std::map<std::string, Entry> unzip(const fs::path& path) {
    std::map<std::string, Entry> entries;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        ADD_FAILURE() << "cannot open " << path << ": libzip error " << error;
        return entries;
    }
    const std::map<std::string, std::uint16_t> flags = entryFlags(readBytes(path));
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        // Raw, since libzip would otherwise convert a name that is not UTF-8 and it would no
        // longer match the key in flags.
        const std::string name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
        zip_stat_t stat;
        zip_stat_index(archive, index, 0, &stat);
        Entry& entry = entries[name];
        entry.bytes.resize(stat.size);
        zip_file_t* file = zip_fopen_index(archive, index, 0);
        if (!file || zip_fread(file, entry.bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
            ADD_FAILURE() << "cannot read " << name;
        }
        if (file) zip_fclose(file);
        entry.modified = stat.mtime;
        entry.utf8Flag = flags.count(name) && (flags.at(name) & 0x0800);
    }
    // Frees the archive without writing anything back.
    zip_discard(archive);
    return entries;
}
#endif

// The entries' contents alone.
inline std::map<std::string, std::string> unzipContents(const fs::path& path) {
    std::map<std::string, std::string> contents;
    for (const auto& [name, entry] : unzip(path)) contents[name] = entry.bytes;
    return contents;
}

}  // namespace songhuo::testing
