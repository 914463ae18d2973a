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
// two operations. Compressing and writing the archive need no lock: they work
// on the snapshot in memory, and touch nothing but the folder 备份.
#pragma once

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

// One data file as it stood.
struct SnapshotFile {
    std::string name;  // relative to the data folder, '/' between folders: the name on disk
    std::string bytes;
    std::time_t modified = 0;
};
using Snapshot = std::vector<SnapshotFile>;

// "备份" in the data folder.
Path backupFolder(const Path& dataFolder);
// "2024-05-07.zip"
std::string archiveName(const DateTime& day);

// Every data file of the folder, sorted by name: the .ini and .txt files
// (member registry, ledgers, day files, points logs) and the .csv files of
// the delivery log's folder 送货流水. Dot files (the lock, temporaries), other
// folders (备份 among them) and other files are left out.
//
// Reads through files, whose first read takes the folder's lock; the folder
// is listed only after that, so that the list and the contents are of one
// moment. The caller releases the lock (commit, or the session's end) once
// this returns. A file that exists but cannot be read fails the snapshot.
std::variant<Snapshot, FileError> takeSnapshot(StagedFiles& files, const Path& dataFolder);

// Why a backup failed, in words for the operator: "磁盘空间不足".
struct BackupFailure {
    Text reason;
};

// Compresses the snapshot into the archive archiveFile (in the folder
// 备份, which it creates where missing), then drops the oldest archives so
// that kBackupsKept remain. The archive appears whole or not at all: it is
// written beside its final name, flushed and renamed. On failure nothing has
// changed: an archive of the same name stays as it was, and none is removed.
std::optional<BackupFailure> writeBackup(const Snapshot& snapshot, const Path& archiveFile, Disk& disk);

// Removes the archives of the folder (files named like 2024-05-07.zip) that
// are older than the newest kBackupsKept, but never the one named keep, the
// archive just written: a clock set back must not cost the newest backup.
// Any other file in the folder stays. Best effort: what cannot be removed
// stays.
void pruneBackups(const Path& folder, const std::string& keep);

}  // namespace songhuo
