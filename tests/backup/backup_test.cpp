// The backups as the operator meets them: the button 立即备份 and the
// day's backup after the login, on a temporary data folder, with the
// archives read back with libzip.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "accounts/delivery_note.h"
#include "backup/backup_files.h"
#include "backup/operations.h"
#include "money/payment_log.h"
#include "money/price_book.h"
#include "platform/data_folder_layout.h"
#include "platform/text.h"
#include "program/handlers.h"
#include "support/main_window.h"
#include "unzip.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace m = main_window;
using Files = std::map<std::string, std::string>;

// Every regular file below the folder, 备份 and dot files included, but the
// lock file, which any read creates.
Files everything(const fs::path& folder) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename() != ".songhuo.lock") {
            files[portableUtf8Of(fs::relative(entry.path(), folder))] = readBytes(entry.path());
        }
    }
    return files;
}

void put(const fs::path& folder, const Files& files) {
    for (const auto& [name, bytes] : files) {
        fs::create_directories((folder / pathFromUtf8(name)).parent_path());
        writeBytes(folder / pathFromUtf8(name), bytes);
    }
}

std::string gbk(const std::string& utf8) { return encodeGbk(utf8).value(); }

// Archive names of consecutive days from the first one.
std::vector<std::string> archiveNames(std::chrono::year_month_day first, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        const std::chrono::year_month_day d{std::chrono::sys_days(first) + std::chrono::days(i)};
        names.push_back(archiveName({int(d.year()), int(unsigned(d.month())), int(unsigned(d.day())), 0, 0, 0}));
    }
    return names;
}

class BackupTest : public MainWindowTest {
protected:
    BackupTest() { host.clock = {2024, 5, 7, 14, 3, 9}; }

    fs::path backups() const { return dir / u8"备份"; }
    static MemoryHost::Message failure(const std::string& what) {
        return {"备份失败：" + what + "数据文件没有任何改动，以前的备份都还在。", 0, "错误"};
    }
};

// The data files of every kind, with contents that a text conversion or a
// line-end change would alter; and what is no data file.
Files dataFiles() {
    Files files = {
        {"vip.ini", gbk("[999999]\r\n密码=8888\r\n[1001]\r\n姓名=张三\r\n积分=70\r\n")},
        {"东街饭店.ini", gbk("[总明细]\r\n总=15\r\n[月明细]\r\n2024年5月=15\r\n[////////2024年5月////////]\r\n"
                           "2024年5月7日=5\r\n")},
        {"2024年5月7日.ini", gbk("[当日]\r\n总=15\r\n[明细]\r\n东街饭店=05\n")},
        {"1001.txt", gbk("100+100积分 \r\n-30 物品：毛巾当前时间：2024年5月7日 14:03:09\r\n")},
        {"送货流水/2024年5月.csv", "\xEF\xBB\xBF日期,时间,客户,数量\r\n2024-05-07,14:03:09,东街饭店,05\r\n"},
        {"账款/单价.ini", gbk("[默认单价]\r\n2024年5月1日=3.50\r\n")},
        {"账款/送货单.ini", gbk("[送货单]\r\n最后单号=000001\r\n")},
        {"账款/送货单号.csv", "\xEF\xBB\xBF单号,日期,录入时间,客户,数量\r\n000001,2024年5月7日,2024-05-07 14:03:09,东街饭店,05\r\n"},
        {"账款/收款流水/2024年5月.csv", "\xEF\xBB\xBF日期,录入时间,客户,金额,方式,备注\r\n"
                                       "2024年5月7日,2024-05-07 14:05:00,东街饭店,50.00,现金,\r\n"},
        {"空.txt", ""},
        {"binary.ini", std::string("\0\xFF\r\r\n\x80", 6)},
        {"OLD.INI", "copied from Windows"},
    };
    // A name in GBK bytes, no UTF-8: copied by hand from another system.
    // Linux only: a Windows name is Unicode and holds no such bytes.
#ifndef _WIN32
    files[gbk("西湖.ini")] = "[s]\r\nk=1\r\n";
#endif
    return files;
}
const Files kDataFiles = dataFiles();
const Files kOtherFiles = {
    {".songhuo-123.tmp", "a save cut off"},
    {".hidden.ini", "dot file"},
    {"songhuo", "\x7F" "ELF the program"},
    {"说明.doc", "not data"},
    {"旧数据/东街饭店.ini", "another folder"},
    {"送货流水/说明.txt", "not a log"},
    {"账款/说明.txt", "the operator's own note"},
    {"账款/收款流水/旧/2023年1月.csv", "a folder of the operator's"},
    {"备份/说明.txt", "the operator's own note"},
};

TEST_F(BackupTest, TheArchiveUnpacksToTheDataFilesByteForByte) {
    put(dir.path(), kDataFiles);
    put(dir.path(), kOtherFiles);
    setModified(dir / u8"东街饭店.ini", 1714975200);  // an even second, as zip keeps them
    const Files before = everything(dir.path());

    backupNow(rt);

    EXPECT_EQ(host.messages, (std::vector<MemoryHost::Message>{
                                 {"备份完成：" + std::to_string(kDataFiles.size()) +
                                      " 个数据文件已保存到“备份/2024-05-07.zip”。", 0, "成功"}}));
    const std::map<std::string, Entry> entries = unzip(backups() / "2024-05-07.zip");
    Files unpacked;
    for (const auto& [name, entry] : entries) unpacked[name] = entry.bytes;
    EXPECT_EQ(unpacked, kDataFiles);
    for (const auto& [name, entry] : entries) {
        SCOPED_TRACE(name);
        const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return c > 0; });
        EXPECT_EQ(entry.utf8Flag, !ascii && name != gbk("西湖.ini")) << "unpacks under its own name";
    }
    EXPECT_EQ(entries.at("东街饭店.ini").modified, 1714975200);

    Files after = before;
    after["备份/2024-05-07.zip"] = readBytes(backups() / "2024-05-07.zip");
    // Taking the folder's lock recovers first: a save cut off leaves no
    // temporary file behind.
    after.erase(".songhuo-123.tmp");
    EXPECT_EQ(everything(dir.path()), after) << "nothing else changed, no temporary file left";
    EXPECT_TRUE(folderIsFree(dir.path())) << "the folder is free again";
}

// The data folder's table is the one list of where data lies: every file
// the operations write is of a folder and an ending it lists, so the
// backups take it and the recovery clears a save's temporaries beside it.
TEST_F(BackupTest, EveryFileTheOperationsWriteIsInTheTableTheBackupsAndTheRecoveryRead) {
    host.type(m::编辑框15, "2024年5月");
    host.type(m::编辑框16, "7日");
    host.type(m::编辑框1, "东街饭店");
    host.type(m::编辑框13, "10");
    host.click(m::按钮4);
    host.type(m::编辑框9, "1001");
    host.type(m::编辑框10, "张三");
    host.type(m::编辑框11, "13800000000");
    host.type(m::编辑框12, "100");
    host.click(m::按钮3);
    {
        StagedFiles files = rt.stageFiles();
        stagePrice(files, dir.path(), gbk("东街饭店"), Date{2024, 5, 1}, 350);
        stageBusiness(files, dir.path(), gbk("东街"), gbk("123"));
        ASSERT_FALSE(stagePaymentEntry(files, dir.path(),
                                       {gbk("2024年5月7日"), "2024-05-07 14:05:00", gbk("东街饭店"), 5000, gbk("现金"), {}}));
        ASSERT_FALSE(files.commit());
    }
    ASSERT_TRUE(rt.globals.lastDelivery);
    {
        StagedFiles files = rt.stageFiles();
        const auto& d = *rt.globals.lastDelivery;
        ASSERT_TRUE(std::holds_alternative<DeliveryNote>(
            makeDeliveryNote(files, dir.path(), {d.date, d.time, d.customer, d.quantity})));
    }
    host.messages.clear();

    const auto listed = [](const std::string& name) {
        const std::size_t slash = name.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash);
        return std::any_of(kDataFolders.begin(), kDataFolders.end(), [&](const DataFolderEntry& e) {
            return e.relative == folder && std::any_of(e.endings.begin(), e.endings.end(), [&](std::string_view end) {
                       return !end.empty() && name.ends_with(end);
                   });
        });
    };
    Files written = everything(dir.path());
    for (const auto& [name, bytes] : written) EXPECT_TRUE(listed(name)) << name << " is in no folder of the table";
    EXPECT_EQ(written.size(), 9u) << "ledger, day file, log, vip.ini, points log, prices, payments, note number files";
    for (const DataFolderEntry& e : kDataFolders) writeBytes(dataFolderPath(dir.path(), e) / ".songhuo-9.tmp", "cut off");

    backupNow(rt);

    Files unpacked;
    for (const auto& [name, entry] : unzip(backups() / "2024-05-07.zip")) unpacked[name] = entry.bytes;
    EXPECT_EQ(unpacked, written);
    Files after = everything(dir.path());
    after.erase("备份/2024-05-07.zip");
    EXPECT_EQ(after, written) << "no temporary left in any folder of the table";
}

// The archive holds the files as they stood at the click, while the
// operator records a delivery before it is written; the next backup of the
// day replaces it.
TEST_F(BackupTest, TheOperatorWorksWhileTheArchiveIsWrittenAndItHoldsTheMomentOfTheClick) {
    put(dir.path(), kDataFiles);
    host.holdBackgroundWork = true;
    backupNow(rt);
    EXPECT_TRUE(host.messages.empty());

    host.type(m::编辑框15, "2024年5月");
    host.type(m::编辑框16, "7日");
    host.type(m::编辑框1, "东街饭店");
    host.type(m::编辑框13, "10");
    host.click(m::按钮4);
    ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
    ASSERT_NE(readBytes(dir / u8"东街饭店.ini"), kDataFiles.at("东街饭店.ini"));

    host.runHeldWork();
    EXPECT_EQ(unzipContents(backups() / "2024-05-07.zip"), kDataFiles);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "成功");

    host.holdBackgroundWork = false;
    backupNow(rt);
    Files now = kDataFiles;
    now["东街饭店.ini"] = readBytes(dir / u8"东街饭店.ini");
    now["2024年5月7日.ini"] = readBytes(dir / u8"2024年5月7日.ini");
    now["送货流水/2024年5月.csv"] = readBytes(dir / u8"送货流水/2024年5月.csv");
    EXPECT_EQ(unzipContents(backups() / "2024-05-07.zip"), now);
    EXPECT_EQ(std::distance(fs::directory_iterator(backups()), fs::directory_iterator()), 1) << "one a day";
}

TEST_F(BackupTest, OnlyTheLast30ArchivesAreKeptAndNothingElseInTheFolderIsTouched) {
    using namespace std::chrono;
    const std::vector<std::string> old = archiveNames(2024y / 3 / 1, 35);  // 2024-03-01 to 2024-04-04
    const Files unrelated = {{"备份/说明.txt", "note"},          {"备份/2024-01-01.zip.bak", "copy"},
                             {"备份/2024-1-1.zip", "by hand"},    {"备份/2023-12-31.ZIP", "by hand"},
                             {"备份/旧/2023-01-01.zip", "folder"}};
    struct Case {
        const char* what;
        int oldCount;
        DateTime clock;
        std::size_t keptOld;  // the newest of the old ones
    } cases[] = {
        {"a month and more of backups", 35, {2024, 5, 7, 9, 0, 0}, 29},
        {"fewer than 30", 3, {2024, 5, 7, 9, 0, 0}, 3},
        {"exactly 30 with today's among them", 30, {2024, 3, 30, 9, 0, 0}, 29},
        // The newest archive stays even when the clock was set back.
        {"the clock set back", 35, {2023, 1, 1, 9, 0, 0}, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        MemoryHost h;
        h.folder = folder.path();
        h.clock = c.clock;
        Runtime r{h};
        put(folder.path(), {{"vip.ini", "[1]\r\n"}});
        put(folder.path(), unrelated);
        // An archive a crash cut off a day ago goes; one begun a moment ago
        // may be another copy's, still being written.
        put(folder.path(), {{"备份/.songhuo-backup-1.partial", "cut off"}, {"备份/.songhuo-backup-2.partial", "now"}});
        setModified(folder / u8"备份/.songhuo-backup-1.partial", std::time(nullptr) - 90000);
        for (int i = 0; i < c.oldCount; ++i) put(folder.path(), {{"备份/" + old[i], "old " + old[i]}});

        backupNow(r);

        ASSERT_EQ(h.messages.size(), 1u);
        EXPECT_EQ(h.messages[0].title, "成功");
        Files expected = unrelated;
        expected["vip.ini"] = "[1]\r\n";
        expected["备份/.songhuo-backup-2.partial"] = "now";
        const std::string today = archiveName(c.clock);
        expected["备份/" + today] = readBytes(folder / u8"备份" / today);
        std::vector<std::string> others(old.begin(), old.begin() + c.oldCount);
        std::erase(others, today);
        for (std::size_t i = others.size() - c.keptOld; i < others.size(); ++i) {
            expected["备份/" + others[i]] = "old " + others[i];
        }
        EXPECT_EQ(everything(folder.path()), expected);
    }
}

TEST_F(BackupTest, AFailedBackupLeavesTheFolderAsItWasAndSaysWhy) {
    struct Case {
        const char* what;
        Files extra;
        int failAt, error;
        std::string message;
    } cases[] = {
        {"备份 is a file", {{"备份", "a file, not a folder"}}, 0, 0,
         "无法写入“备份/2024-05-07.zip”：“备份”不是文件夹。"},
        {"disk full while writing", {}, 1, ENOSPC, "无法写入“备份/2024-05-07.zip”：磁盘空间不足。"},
        {"the flush fails", {}, 2, EIO, "无法写入“备份/2024-05-07.zip”：磁盘读写出错。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        put(folder.path(), kDataFiles);
        if (c.extra.empty()) {
            // Today's earlier archive and a month of others: none may go.
            for (const std::string& name : archiveNames(std::chrono::year(2024) / 4 / 7, 31)) {
                put(folder.path(), {{"备份/" + name, "old " + name}});
            }
        }
        put(folder.path(), c.extra);
        const Files before = everything(folder.path());
        MemoryHost h;
        h.folder = folder.path();
        h.clock = host.clock;
        FailingDisk failing;
        failing.failAt = c.failAt;
        failing.error = c.error;
        Runtime r{h, failing};

        backupNow(r);

        EXPECT_EQ(h.messages, std::vector<MemoryHost::Message>{failure(c.message)});
        EXPECT_EQ(everything(folder.path()), before);
    }
}

// A whole run of the program up to the main window, on the folder, with the
// clock at that moment: the messages it showed.
std::vector<MemoryHost::Message> logIn(const fs::path& folder, DateTime clock, Disk& disk = systemDisk()) {
    MemoryHost h;
    h.folder = folder;
    h.clock = clock;
    Runtime r{h, disk};
    h.whileModal = [](MemoryHost& op) { op.click(login_window::按钮1); };  // the empty password
    EXPECT_THROW(programEntry(r), ProgramEnded);
    EXPECT_TRUE(h.window(WindowId::Main).visible);
    return h.messages;
}

TEST_F(BackupTest, TheLoginBacksUpOnceADay) {
    put(dir.path(), kDataFiles);
    put(dir.path(), {{"vip.ini", gbk("[999999]\r\n密码=\r\n")}});
    const fs::path may7 = backups() / "2024-05-07.zip";

    EXPECT_TRUE(logIn(dir.path(), {2024, 5, 7, 8, 0, 0}).empty()) << "a backup that works says nothing";
    ASSERT_TRUE(fs::exists(may7));
    const std::string first = readBytes(may7);

    writeBytes(dir / u8"东街饭店.ini", "changed");
    EXPECT_TRUE(logIn(dir.path(), {2024, 5, 7, 23, 59, 59}).empty());
    EXPECT_EQ(readBytes(may7), first) << "the second login of the day makes none";

    FailingDisk full;
    full.failAt = 1;
    EXPECT_EQ(logIn(dir.path(), {2024, 5, 8, 0, 0, 0}, full),
              std::vector<MemoryHost::Message>{failure("无法写入“备份/2024-05-08.zip”：磁盘空间不足。")});
    EXPECT_FALSE(fs::exists(backups() / "2024-05-08.zip"));

    EXPECT_TRUE(logIn(dir.path(), {2024, 5, 8, 0, 0, 1}).empty()) << "a failed backup does not count";
    EXPECT_EQ(unzipContents(backups() / "2024-05-08.zip").at("东街饭店.ini"), "changed");
    EXPECT_EQ(readBytes(may7), first);
}

TEST_F(BackupTest, AFolderWithoutDataFilesGivesNoArchive) {
    put(dir.path(), kOtherFiles);
    backupNow(rt);
    EXPECT_EQ(host.messages, (std::vector<MemoryHost::Message>{
                                 {"数据文件夹里还没有数据文件，没有什么可以备份。", 0, "提示"}}));
    backupIfDue(rt);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_FALSE(fs::exists(backups() / "2024-05-07.zip"));
}

}  // namespace
}  // namespace songhuo
