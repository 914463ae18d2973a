// Backups of the data folder: which files are data, a snapshot of all of them
// at one moment, the archive of a day in the folder 备份, and how many
// archives are kept.
//
// One archive per day, named by the date: 备份/2024-05-07.zip. The names are
// ASCII and sort by date, so that the newest are simply the greatest names,
// and so that any zip program, file system or USB stick takes them as they
// are. A second backup on the same day replaces that day's archive; the last
// kBackupsKept archives are kept, one per day on which the program ran.
//
// The snapshot is taken under the data folder's lock, the one every operation
// holds while it reads and saves, so it shows every file as it stood between
// two operations. Its bytes are copied, file after file, into one spool file
// in the system's temporary folder, and only the names and sizes stay in
// memory: the memory does not grow with the books, and the lock is held no
// longer than reading the files takes (on a folder shared by a second PC,
// the copy goes to this PC's own disk, not back over the network).
// Compressing and writing the archive need no lock: they read the spool, and
// touch nothing but the folder 备份. Compressing under the lock instead
// would hold every other operation, and any other copy of the program, for
// seconds on a large business's books (docs/performance.md).
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "forms/host.h"
#include "platform/disk.h"
#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

inline constexpr std::size_t kBackupsKept = 30;

// One data file as it stood; its bytes are the next size bytes of the spool.
struct SnapshotFile {
    std::string name;  // relative to the data folder, '/' between folders: the name on disk
    std::uint64_t size = 0;
    std::time_t modified = 0;
};

// The data files as they stood at one moment: their names, sizes and times,
// and their bytes one after the other, in their order, in the spool file.
// The spool goes with the snapshot.
class Snapshot {
public:
    Snapshot() = default;
    Snapshot(std::vector<SnapshotFile> files, Path spool, Disk& disk)
        : files_(std::move(files)), spool_(std::move(spool)), disk_(&disk) {}
    ~Snapshot();
    Snapshot(Snapshot&& other) noexcept { *this = std::move(other); }
    Snapshot& operator=(Snapshot&& other) noexcept;
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    const std::vector<SnapshotFile>& files() const { return files_; }
    const Path& spool() const { return spool_; }

private:
    std::vector<SnapshotFile> files_;
    Path spool_;  // empty where there are no files
    Disk* disk_ = nullptr;
};

// "备份" in the data folder.
Path backupFolder(const Path& dataFolder);
// "2024-05-07.zip"
std::string archiveName(const DateTime& day);

// Every data file of the folder, sorted by name: the .ini and .txt files
// (member registry, ledgers, day files, points logs) and the .csv files of
// the delivery log's folder 送货流水. Dot files (the lock, temporaries), other
// folders (备份 among them) and other files are left out.
//
// Takes the folder's lock through files first and lists the folder only
// after that, so that the list and the contents are of one moment; the
// caller releases the lock (commit, or the session's end) once this returns.
// The files are read piece by piece, never whole, into a new spool file in
// spoolFolder, made and written through spoolDisk. A file that exists but
// cannot be read, or a spool that cannot be written, fails the snapshot,
// which then says why in words for the operator ("无法读取文件“vip.ini”：
// 没有读写权限。") and leaves no spool behind.
std::variant<Snapshot, Text> takeSnapshot(StagedFiles& files, const Path& dataFolder, const Path& spoolFolder,
                                          Disk& spoolDisk);

// Why a backup failed, in words for the operator: "磁盘空间不足".
struct BackupFailure {
    Text reason;
};

// Compresses the snapshot, read back from its spool piece by piece, into
// the archive archiveFile (in the folder 备份, which it creates where
// missing), then drops the oldest archives so that kBackupsKept remain. The
// archive appears whole or not at all: it is written beside its final name,
// flushed and renamed. On failure nothing has changed: an archive of the
// same name stays as it was, and none is removed.
std::optional<BackupFailure> writeBackup(const Snapshot& snapshot, const Path& archiveFile, Disk& disk);

// Removes the archives of the folder (files named like 2024-05-07.zip) that
// are older than the newest kBackupsKept, but never the one named keep, the
// archive just written: a clock set back must not cost the newest backup.
// Any other file in the folder stays. Best effort: what cannot be removed
// stays.
void pruneBackups(const Path& folder, const std::string& keep);

}  // namespace songhuo
