// The zip writer's archives read by readers that are not ours: Info-ZIP's
// unzip -t (every entry's CRC), Python's zipfile (testzip, then every name
// and content compared byte for byte) and libzip (with its consistency
// checks; names, contents, times, the UTF-8 flag). Linux only: the readers
// are Linux programs and libraries (zip_archive_test runs on both systems).
#include "backup/zip_archive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include "support/files.h"
#include "unzip.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day;
    t.tm_hour = hour, t.tm_min = minute, t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
}

std::string hexOf(const std::string& bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        char h[3];
        std::snprintf(h, sizeof h, "%02x", b);
        out += h;
    }
    return out;
}

// What Python's zipfile reads: "ok" once testzip found every CRC right,
// then per entry the name's bytes as stored and the content, in hex.
std::string readWithPython(const fs::path& archive) {
    const std::string command =
        "python3 -c '\n"
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1]) as z:\n"
        "    print(\"ok\" if z.testzip() is None else \"bad\")\n"
        "    for i in z.infolist():\n"
        "        raw = i.filename.encode(\"utf-8\" if i.flag_bits & 0x800 else \"cp437\")\n"
        "        print(raw.hex(), z.read(i).hex())\n"
        "' '" + archive.string() + "' 2>&1";
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

// The method (0 stored, 8 deflated) of every entry, from the central directory.
std::map<std::string, int> methods(const std::string& archive) {
    std::map<std::string, int> out;
    const std::size_t end = archive.rfind("PK\x05\x06");
    auto u16 = [&](std::size_t at) {
        return static_cast<unsigned char>(archive.at(at)) | static_cast<unsigned char>(archive.at(at + 1)) << 8;
    };
    std::size_t at = static_cast<std::size_t>(u16(end + 16) | u16(end + 18) << 16);
    for (int i = 0; i < u16(end + 10); ++i) {
        const std::size_t nameLength = static_cast<std::size_t>(u16(at + 28));
        out[archive.substr(at + 46, nameLength)] = u16(at + 10);
        at += 46 + nameLength;
    }
    return out;
}

TEST(ZipArchive, EveryReaderUnpacksEveryFileByteForByte) {
    const std::string compressible = [] {
        std::string s;
        for (int i = 0; i < 3000; ++i) s += "2024年5月7日=" + std::to_string(i % 97) + "\r\n";
        return s;
    }();
    const std::time_t may7 = localTime(2024, 5, 7, 14, 3, 8);
    const std::vector<ZipFile> snapshot = {
        {"vip.ini", "[999999]\r\n\xC3\xDC\xC2\xEB=8888\r\n", may7},
        {"东街饭店.ini", compressible, may7 + 1},  // an odd second: the even one before it is kept
        {"送货流水/2024年5月.csv", "\xEF\xBB\xBF日期,时间\r\n", may7},
        {"空.txt", "", may7},
        {"random.bin", randomBytes(70000, 7), may7},
        {"binary.ini", std::string("\0\xFF\r\r\n\x80", 6), localTime(1979, 12, 31, 23, 59, 58)},
        {"\xCE\xF7\xBA\xFE.ini", "[s]\r\nk=1\r\n", localTime(2107, 12, 31, 23, 59, 58)},  // 西湖, GBK
    };
    const std::optional<std::string> bytes = zipArchive(snapshot);
    ASSERT_TRUE(bytes);
    TempDir dir;
    const fs::path path = dir / "2024-05-07.zip";
    writeBytes(path, *bytes);

    EXPECT_EQ(std::system(("unzip -t -qq '" + path.string() + "' >/dev/null").c_str()), 0) << "Info-ZIP finds it whole";

    std::string expectedPython = "ok\n";
    for (const ZipFile& f : snapshot) expectedPython += hexOf(f.name) + " " + hexOf(f.bytes) + "\n";
    EXPECT_EQ(readWithPython(path), expectedPython);

    const std::map<std::string, Entry> entries = unzip(path);
    ASSERT_EQ(entries.size(), snapshot.size());
    for (const ZipFile& f : snapshot) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(entries.count(f.name));
        const Entry& e = entries.at(f.name);
        EXPECT_EQ(e.bytes, f.bytes);
        const bool ascii = std::all_of(f.name.begin(), f.name.end(), [](char c) { return c > 0; });
        EXPECT_EQ(e.utf8Flag, !ascii && isUtf8(f.name));
    }
    EXPECT_EQ(entries.at("vip.ini").modified, may7);
    EXPECT_EQ(entries.at("东街饭店.ini").modified, may7);
    EXPECT_EQ(entries.at("binary.ini").modified, localTime(1980, 1, 1, 0, 0, 0)) << "before 1980: its first moment";
    EXPECT_EQ(entries.at("\xCE\xF7\xBA\xFE.ini").modified, localTime(2107, 12, 31, 23, 59, 58));

    // Deflate where it makes the file smaller, the bytes as they are where not.
    const std::map<std::string, int> method = methods(*bytes);
    EXPECT_EQ(method.at("东街饭店.ini"), 8);
    EXPECT_EQ(method.at("random.bin"), 0);
    EXPECT_EQ(method.at("空.txt"), 0);
    EXPECT_LT(bytes->size(), compressible.size() / 4 + 70000 + 2000);
}

}  // namespace
}  // namespace songhuo
