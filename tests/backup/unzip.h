// Reading an archive back with libzip, as a restore would: every entry's
// name (its bytes as stored), content, time and whether the zip format's
// UTF-8 flag marks its name.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>

#include <zip.h>

#include "support/files.h"

namespace songhuo::testing {

struct Entry {
    std::string bytes;
    std::time_t modified = 0;
    bool utf8Flag = false;
};

// The general-purpose flags of every entry, by name, from the archive's
// central directory: libzip does not show them.
inline std::map<std::string, std::uint16_t> entryFlags(const std::string& archive) {
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(archive.at(at)) |
                                          static_cast<unsigned char>(archive.at(at + 1)) << 8);
    };
    auto u32 = [&](std::size_t at) { return std::uint32_t{u16(at)} | std::uint32_t{u16(at + 2)} << 16; };
    const std::size_t end = archive.rfind("PK\x05\x06");
    std::map<std::string, std::uint16_t> flags;
    if (end == std::string::npos) return flags;
    std::size_t at = u32(end + 16);
    for (std::uint16_t i = 0; i < u16(end + 10); ++i) {
        if (archive.compare(at, 4, "PK\x01\x02") != 0) break;
        const std::size_t nameLength = u16(at + 28);
        flags[archive.substr(at + 46, nameLength)] = u16(at + 8);
        at += 46 + nameLength + u16(at + 30) + u16(at + 32);
    }
    return flags;
}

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
    zip_discard(archive);
    return entries;
}

// The entries' contents alone.
inline std::map<std::string, std::string> unzipContents(const fs::path& path) {
    std::map<std::string, std::string> contents;
    for (const auto& [name, entry] : unzip(path)) contents[name] = entry.bytes;
    return contents;
}

}  // namespace songhuo::testing
