// The zip writer's records byte for byte. On both systems; the archives are
// read by other programs in zip_readers_test (Linux).
#include "backup/zip_archive.h"

#include <gtest/gtest.h>

#include <ctime>

namespace songhuo {
namespace {

std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day;
    t.tm_hour = hour, t.tm_min = minute, t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// One stored file, byte for byte: the local header, the data, the central
// directory and the end record, as the rules at the top of zip_archive.h
// lay them out.
TEST(ZipArchive, WritesTheRecordsAsTheFormatLaysThemOut) {
    const std::vector<ZipFile> snapshot = {{"a.txt", "abc", localTime(2024, 5, 7, 14, 3, 8)}};
    const std::string time = "\x64\x70", date = "\xA7\x58";  // 14:03:08 = 0x7064, 2024-05-07 = 0x58A7
    const std::string crc = "\xC2\x41\x24\x35";              // CRC-32 of "abc", 0x352441C2
    const std::string common = std::string("\x14\0\0\0\0\0", 6) + time + date + crc +
                               std::string("\3\0\0\0\3\0\0\0\5\0\0\0", 12);
    const std::string expected = "PK\3\4" + common + "a.txt" + "abc" +                                      //
                                 "PK\1\2" + std::string("\x14\3", 2) + common +                             //
                                 std::string("\0\0\0\0\0\0\0\0\xA4\x81\0\0\0\0", 14) + "a.txt" +           //
                                 "PK\5\6" + std::string("\0\0\0\0\1\0\1\0\x33\0\0\0\x26\0\0\0\0\0", 18);
    EXPECT_EQ(zipArchive(snapshot), expected);
    EXPECT_EQ(zipArchive({}), "PK\5\6" + std::string(18, '\0')) << "no files: the end record alone";
}

}  // namespace
}  // namespace songhuo
