// The snapshot spooled to disk and the archive streamed from it, on files
// larger than every piece of memory they pass through: the archive must be
// the one made whole in memory, its data what one call of deflate gives;
// and a failure at any step must leave no spool, no partial archive, and
// an earlier archive of the day as it was.
#include <gtest/gtest.h>

#include <random>
#include <zlib.h>

#include "backup/backup_files.h"
#include "backup/zip_archive.h"
#include "support/failing_disk.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
using Files = std::map<std::string, std::string>;

// Lines of random figures: deflate makes them only about three times
// smaller, so that the compressed data too outgrows the writer's pieces.
std::string ledgerLike(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string s;
    while (s.size() < n) {
        s += "2024年5月" + std::to_string(random() % 31) + "日=" + std::to_string(random()) + std::to_string(random());
        s += "\r\n";
    }
    return s;
}

std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
}

// The file deflated whole in one call, raw, at zlib's best.
std::string deflatedWhole(const std::string& bytes) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Each entry's method and data as the local headers give them.
struct Stored {
    int method;
    std::string data;
};
std::map<std::string, Stored> localEntries(const std::string& archive) {
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(archive.at(at)) |
                                          static_cast<unsigned char>(archive.at(at + 1)) << 8);
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    std::map<std::string, Stored> entries;
    for (std::size_t at = 0; archive.compare(at, 4, "PK\3\4") == 0;) {
        const std::size_t nameLength = u16(at + 26), dataAt = at + 30 + nameLength;
        entries[archive.substr(at + 30, nameLength)] = {static_cast<int>(u16(at + 8)),
                                                        archive.substr(dataAt, u32(at + 18))};
        at = dataAt + u32(at + 18);
    }
    return entries;
}

class BackupFilesTest : public ::testing::Test {
protected:
    TempDir data, spools;
    const fs::path archive = data / u8"备份" / "2024-05-07.zip";

    // Larger than the spool's, the reads' and the archive's pieces of memory
    // (1 MiB, 256 KiB, 256 KiB), among small ones: one file stored, another
    // deflated, each beyond them; files of a piece or less, stored and not.
    const Files files = {
        {"东街饭店.ini", ledgerLike(1'000'000, 1)},
        {"账款/收款流水/2024年5月.csv", ledgerLike(200'000, 2)},
        {"binary.ini", randomBytes(300'000, 3)},
        {"1001.txt", "100+100\xBB\xFD\xB7\xD6 \r\n"},
        {"空.txt", ""},
        {"vip.ini", "[999999]\r\n\xC3\xDC\xC2\xEB=8888\r\n"},
    };

    BackupFilesTest() {
        for (const auto& [name, bytes] : files) {
            fs::create_directories((data / pathFromUtf8(name)).parent_path());
            writeBytes(data / pathFromUtf8(name), bytes);
            setModified(data / pathFromUtf8(name), 1714975200);
        }
    }

    std::variant<Snapshot, Text> take(Disk& spoolDisk = systemDisk()) {
        StagedFiles staged(data.path(), systemDisk());
        std::variant<Snapshot, Text> taken = takeSnapshot(staged, data.path(), spools.path(), spoolDisk);
        EXPECT_EQ(staged.commit(), std::nullopt);
        EXPECT_TRUE(folderIsFree(data.path())) << "the lock is let go";
        return taken;
    }
    bool noSpool() const { return fs::is_empty(spools.path()); }
};

TEST_F(BackupFilesTest, TheStreamedArchiveIsTheOneMadeWholeInMemoryAndItsDataWhatOneDeflateGives) {
    std::variant<Snapshot, Text> taken = take();
    ASSERT_TRUE(std::holds_alternative<Snapshot>(taken)) << std::get<Text>(taken);
    {
        const Snapshot spooled = std::move(std::get<Snapshot>(taken));
        EXPECT_FALSE(noSpool());
        // The data folder changed once the snapshot is taken: the archive
        // holds the files as they stood.
        writeBytes(data / "vip.ini", "changed");
        fs::remove(data / u8"东街饭店.ini");
        ASSERT_EQ(writeBackup(spooled, archive, systemDisk()), std::nullopt);
    }
    EXPECT_TRUE(noSpool()) << "the spool goes with the snapshot";

    std::vector<ZipFile> inMemory;
    for (const auto& [name, bytes] : files) inMemory.push_back({name, bytes, 1714975200});
    const std::string written = readBytes(archive);
    EXPECT_TRUE(written == zipArchive(inMemory)) << "the archive differs from the one made in memory";

    const std::map<std::string, Stored> entries = localEntries(written);
    ASSERT_EQ(entries.size(), files.size());
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const Stored& entry = entries.at(name);
        const std::string deflated = deflatedWhole(bytes);
        const bool smaller = deflated.size() < bytes.size();
        EXPECT_EQ(entry.method, smaller ? 8 : 0);
        EXPECT_TRUE(entry.data == (smaller ? deflated : bytes)) << "the data differs";
    }
    EXPECT_EQ(entries.at("binary.ini").method, 0);
    EXPECT_EQ(entries.at("东街饭店.ini").method, 8);
}

// Every step on the disk while the archive is written fails in turn: the
// day's earlier archive stays, no partial archive is left, and the
// snapshot serves a second try.
TEST_F(BackupFilesTest, AFailureAtAnyStepOfTheArchiveLeavesTheEarlierOneAndNoPartial) {
    writeBytes(archive, "this morning's archive");
    std::variant<Snapshot, Text> taken = take();
    ASSERT_TRUE(std::holds_alternative<Snapshot>(taken));
    const Snapshot& spooled = std::get<Snapshot>(taken);

    FailingDisk counting;
    ASSERT_EQ(writeBackup(spooled, archive, counting), std::nullopt);
    const std::string whole = readBytes(archive);
    const int steps = counting.calls;
    ASSERT_GT(steps, 5) << "written in pieces, a header put back and a stored file cut back on the disk";

    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE(step);
        writeBytes(archive, "this morning's archive");
        FailingDisk failing;
        failing.failAt = step;
        failing.error = EIO;
        const std::optional<BackupFailure> failure = writeBackup(spooled, archive, failing);
        if (step == steps) {
            // The folder's flush after the rename: the archive is there.
            EXPECT_EQ(failure, std::nullopt);
            EXPECT_EQ(readBytes(archive), whole);
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->reason, describeErrno(EIO));
        EXPECT_EQ(snapshot(archive.parent_path()), (Files{{"2024-05-07.zip", "this morning's archive"}}));
    }
    ASSERT_EQ(writeBackup(spooled, archive, systemDisk()), std::nullopt);
    EXPECT_EQ(readBytes(archive), whole);
}

// The spool cannot be made or written (its disk full): the snapshot fails
// and says where, the lock is let go, and nothing is left in either folder.
TEST_F(BackupFilesTest, ASpoolThatCannotBeWrittenFailsTheSnapshotAndLeavesNothing) {
    const Files before = snapshot(data.path());
    FailingDisk counting;
    ASSERT_TRUE(std::holds_alternative<Snapshot>(take(counting)));
    EXPECT_TRUE(noSpool());
    const int steps = counting.calls;  // made, a full piece written, the rest written; removed
    ASSERT_GE(steps, 4);

    for (int step = 1; step < steps; ++step) {
        SCOPED_TRACE(step);
        FailingDisk full;
        full.failAt = step;
        std::variant<Snapshot, Text> taken = take(full);
        ASSERT_TRUE(std::holds_alternative<Text>(taken));
        EXPECT_EQ(std::get<Text>(taken), "无法写入临时文件夹“"_gbk + encodeGbk(utf8Of(spools.path())).value() +
                                              "”：磁盘空间不足。"_gbk);
        EXPECT_TRUE(noSpool());
        EXPECT_EQ(snapshot(data.path()), before);
    }
}

// A spool a crash left behind goes with a later backup once it is a day
// old; a newer one may be another copy's, still in use.
TEST_F(BackupFilesTest, ASpoolACrashLeftIsRemovedOnceADayOld) {
    writeBytes(spools / ".songhuo-backup-1.spool", "cut off yesterday");
    setModified(spools / ".songhuo-backup-1.spool", std::time(nullptr) - 90000);
    writeBytes(spools / ".songhuo-backup-2.spool", "another copy's");
    writeBytes(spools / "other.spool", "not the program's");
    setModified(spools / "other.spool", std::time(nullptr) - 90000);
    {
        std::variant<Snapshot, Text> taken = take();
        ASSERT_TRUE(std::holds_alternative<Snapshot>(taken));
        ASSERT_EQ(writeBackup(std::get<Snapshot>(taken), archive, systemDisk()), std::nullopt);
    }
    EXPECT_EQ(snapshot(spools.path()), (Files{{".songhuo-backup-2.spool", "another copy's"},
                                              {"other.spool", "not the program's"}}));
}

TEST_F(BackupFilesTest, AnEmptyFolderMakesNoSpool) {
    TempDir empty;
    StagedFiles staged(empty.path(), systemDisk());
    std::variant<Snapshot, Text> taken = takeSnapshot(staged, empty.path(), spools.path(), systemDisk());
    ASSERT_TRUE(std::holds_alternative<Snapshot>(taken));
    EXPECT_TRUE(std::get<Snapshot>(taken).files().empty());
    EXPECT_TRUE(noSpool());
}

}  // namespace
}  // namespace songhuo
