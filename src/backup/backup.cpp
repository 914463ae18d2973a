// Backing up the data folder: the snapshot is taken at once, between two
// operations, under the folder's lock, its bytes copied to a spool file; the
// archive is compressed from the spool and written in the background, so
// that the operator goes on working meanwhile, and the result is told once
// it is there.
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <variant>

#include "backup/backup_files.h"
#include "backup/operations.h"
#include "forms/runtime.h"
#include "platform/file_system.h"
#include "platform/numbers.h"

namespace songhuo {
namespace {

// What the background work is given and what it gives back.
struct Job {
    Snapshot snapshot;
    Path archiveFile;
    std::size_t fileCount = 0;
    std::optional<BackupFailure> failure;
};

// "备份/2024-05-07.zip", as the operator finds it in the data folder.
Text shownArchive(const Job& job) { return "备份/"_gbk + utf8Of(job.archiveFile.filename()); }

void showFailure(Runtime& rt, const Text& what) {
    rt.showMessage("备份失败："_gbk + what + "数据文件没有任何改动，以前的备份都还在。"_gbk, 0, "错误"_gbk);
}

// The spool goes to the system's temporary folder: on this PC's own disk,
// even where the data folder lies on another PC, so that copying the files
// under the lock reads them over the network once and writes nothing back.
Path spoolFolder(const Path& dataFolder) {
    Path temporary = largeTemporaryFolder();
    return temporary.empty() ? dataFolder : temporary;
}

void backUp(Runtime& rt, const std::string& archiveName, bool tellSuccess) {
    auto job = std::make_shared<Job>();
    job->archiveFile = backupFolder(rt.runDirectory()) / archiveName;
    {
        StagedFiles files = rt.stageFiles();
        std::variant<Snapshot, Text> taken =
            takeSnapshot(files, rt.runDirectory(), spoolFolder(rt.runDirectory()), systemDisk());
        (void)files.commit();  // nothing staged: this only lets the folder go
        if (const Text* failure = std::get_if<Text>(&taken)) return showFailure(rt, *failure);
        job->snapshot = std::move(std::get<Snapshot>(taken));
    }
    job->fileCount = job->snapshot.files().size();
    if (job->fileCount == 0) {
        if (tellSuccess) rt.showMessage("数据文件夹里还没有数据文件，没有什么可以备份。"_gbk, 0, "提示"_gbk);
        return;
    }

    Disk& disk = rt.disk();
    rt.host().runInBackground(
        [job, &disk] {
            try {
                job->failure = writeBackup(job->snapshot, job->archiveFile, disk);
            } catch (const std::bad_alloc&) {
                job->failure = BackupFailure{"内存不足"_gbk};
            } catch (const std::exception&) {
                job->failure = BackupFailure{"程序内部错误"_gbk};
            }
            job->snapshot = Snapshot{};  // the spool goes at once
        },
        [job, &rt, tellSuccess] {
            if (job->failure) {
                return showFailure(rt, "无法写入“"_gbk + shownArchive(*job) + "”："_gbk + job->failure->reason + "。"_gbk);
            }
            if (tellSuccess) {
                rt.showMessage("备份完成："_gbk + numberToText(static_cast<std::int64_t>(job->fileCount)) +
                                   " 个数据文件已保存到“"_gbk + shownArchive(*job) + "”。"_gbk,
                               0, "成功"_gbk);
            }
        });
}

}  // namespace

void backupNow(Runtime& rt) { backUp(rt, archiveName(rt.now()), true); }

void backupIfDue(Runtime& rt) {
    const std::string name = archiveName(rt.now());
    std::error_code ec;
    if (std::filesystem::exists(backupFolder(rt.runDirectory()) / name, ec)) return;
    backUp(rt, name, false);
}

}  // namespace songhuo
