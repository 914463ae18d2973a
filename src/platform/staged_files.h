// The file services of one operation, staged and committed together.
//
// The guarantee: after a crash or a power cut at any moment, the data folder
// holds every file of an operation as it was before it, or every file as the
// operation left it, never a mix; and no temporary file stays behind past
// the next operation.
//
// An operation reads and writes its files through one StagedFiles:
//   - reads see the operation's own earlier writes;
//   - nothing reaches the disk before commit(); a failure that commit()
//     meets (disk full, no permission, a name the INI format refuses) is
//     returned to the operation, which tells the operator, and every file
//     of the operation is then as it was;
//   - a file is replaced whole: written beside it, flushed and renamed over
//     it, keeping its permission bits; the changes made in place are a line
//     appended at the end of a file (a points log) and new sections after
//     the last line end of a GBK INI file (a new member in vip.ini), where
//     the whole file rewritten would be the same bytes, read or known
//     without reading it (appendAt);
//   - every change of a commit is first named in the commit journal
//     (platform/commit_journal.h), so that a commit cut short is finished by
//     whoever next takes the folder's lock; staged_files.cpp lists the steps
//     and what recovery does;
//   - an exclusive lock on the data folder (the file ".songhuo.lock" in it)
//     is held from the first read to the commit, so two copies of the
//     program working on one folder never lose each other's updates. Whoever
//     takes it first recovers what a crash left, before anything is read.
// No file stays open: each is read whole on first use (one only appended to
// by appendAt is not read at all) and closed at once.
// A file may lie in a subfolder of the data folder; commit() makes a missing
// subfolder first.
//
// File numbers follow the runtime's rules: 0 stands for a failed open, and
// the operations on 0 do nothing or give the empty text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/ini.h"
#include "platform/text.h"

namespace songhuo {

using Path = std::filesystem::path;

// A data file's path: the folder, then the GBK base name as UTF-8 (so that
// 东街饭店.ini shows as such in a file manager), then the extension.
Path dataFilePath(const Path& folder, const Text& baseName, std::string_view extension);

struct FileError {
    Path path;    // the file that could not be written
    Text reason;  // in words for the operator, for example 磁盘空间不足
    // The save went past the point where it can be taken back and then
    // failed: the journal keeps it, and the next operation finishes it.
    bool finishedLater = false;
};

// A system error in words for the operator, for example 磁盘空间不足.
Text describeErrno(int err);

// "保存文件“东街饭店.ini”失败：磁盘空间不足。没有任何文件被修改。", or, for a
// save to be finished later,
// "保存文件“东街饭店.ini”时出错：磁盘读写出错。这次保存已记下，将在下一次操作时完成。"
Text saveFailureMessage(const FileError& error);
// "无法读取文件“vip.ini”：同名的文件夹已存在。"
Text readFailureMessage(const FileError& error);

class StagedFiles {
public:
    // folder: the data folder, whose lock guards the operation.
    StagedFiles(Path folder, Disk& disk);
    ~StagedFiles();
    StagedFiles(StagedFiles&&) noexcept;
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    StagedFiles& operator=(StagedFiles&&) = delete;

    // The value of section/key, or the empty text where any of them is missing.
    Text readIniItem(const Path& file, const Text& section, const Text& key);
    // The same, telling a missing entry from one that is there but cannot be
    // read (platform/ini.h); a file that cannot be read holds no entry.
    IniEntry readIniEntry(const Path& file, const Text& section, const Text& key);
    // Why a file that exists could not be read; nothing where it was read or
    // does not exist. Such a file reads as empty, which must not pass for
    // "no file" where that would open something up.
    std::optional<FileError> readProblem(const Path& file);
    // Stores the value, creating the file, section and key where missing.
    // A refused name or an unreadable existing file makes commit() fail.
    void writeIniItem(const Path& file, const Text& section, const Text& key, const Text& value);
    // Creates the file or replaces its whole content.
    void writeFileBytes(const Path& file, const Text& bytes);
    // Appends the bytes in place at the end of an existing file of the size
    // given, without reading it: for whoever knows the file's size and what
    // the bytes after it must be from a look under this lock (what it kept
    // of a large file, checked against the file's stamp). The commit
    // journals and writes it as any append: at that size, cutting off
    // whatever stands beyond, and recovery the same. A file this operation
    // has read, or reads later, takes the bytes after what it holds.
    void appendAt(const Path& file, std::uint64_t size, const Text& bytes);

    // Takes the folder's lock now, putting right what a crash left, without
    // reading any file: for whoever reads the folder's files by other means
    // while no operation changes them (the backup streams them, too many to
    // hold in memory).
    void holdLock() { lockFolder(); }
    // Whether an operation of this thread holds a folder's lock now: one
    // that waits for a message box's answer while it holds it, say, with the
    // window events running under it. Another taking the lock on the same
    // thread then would wait for itself.
    static bool lockHeldOnThisThread();

    // Opens an existing file for reading; 0 where it is missing or unreadable.
    std::int32_t openFile(const Path& file);
    // Mode 3: reading and writing, not truncated, never created. Share mode 1
    // (others may read and write) is what every open here allows anyway.
    std::int32_t openFile(const Path& file, int mode, int share);
    void seekToEnd(std::int32_t fileNo);
    // The text's bytes and CR LF at the file position.
    void writeTextLine(std::int32_t fileNo, const Text& text);
    // The rest of the file from the file position.
    Text readAllText(std::int32_t fileNo);
    // The last byte of what readAllText would give, without copying it:
    // nothing where no byte is left. The position moves to the end, as
    // readAllText leaves it. For whoever appends line after line to a file
    // that grows with each.
    std::optional<char> readLastByte(std::int32_t fileNo);

    // Writes every staged change, all or nothing, and releases the lock.
    // Nothing when all went to disk; otherwise the first failure, with every
    // file of the operation as it was. The session starts afresh afterwards.
    std::optional<FileError> commit();
    // The same, but the lock stays held until the session ends: what the
    // operation reads next is the files as committed, with nothing of
    // another copy's in between, and without taking the lock (and looking
    // for what a crash left) a second time.
    std::optional<FileError> commitKeepingLock();

    // Which hold of the folder's lock the session is in: another number each
    // time the lock is taken, 0 while it is not held. Within one hold, no
    // copy of the program changes a file but this session's own commits,
    // whose files are those written in it.
    std::uint64_t lockHold() const { return lockFd_ >= 0 ? hold_ : 0; }
    const std::vector<Path>& writtenInHold() const { return written_; }
    // What the commit that wrote writtenInHold()[i] appended to it in place:
    // the file's size before and the bytes; nothing where it replaced it.
    struct Appended {
        std::uint64_t sizeBefore = 0;
        std::string bytes;
    };
    const std::vector<std::optional<Appended>>& appendedInHold() const { return appended_; }

private:
    struct File {
        bool exists = false;   // on disk, or created by this operation
        int readError = 0;     // errno of a failed read of an existing file
        std::string content;   // as the operation sees it, but for pending
        // INI writes not yet laid out into content: laid out all at once
        // when content is next needed, so that a file is scanned and laid
        // out once however many values an operation writes in it.
        std::vector<IniWrite> pending;
        std::size_t diskSize = 0;  // size when read
        bool replace = false;  // commit writes the whole file anew
        bool append = false;   // commit appends content[diskSize..], then tail, in place
        std::string tail;      // new sections laid out at commit, after content
        // Not read (appendAt): content is empty, diskSize the size vouched
        // for, and the bytes to append are tail alone.
        bool unread = false;
    };
    struct Handle {
        Path path;
        std::size_t position = 0;
        bool writable = false;
    };

    File& file(const Path& path);
    // What the commit appends to the file.
    static std::string appended(const File& f);
    // The file with its pending INI writes laid out; at commit, new
    // sections after a file's last line end go to its tail.
    File& settled(const Path& path, bool committing = false);
    Handle* handle(std::int32_t fileNo);
    void fail(const Path& path, Text reason);
    void lockFolder();
    void unlockFolder();
    std::optional<FileError> writeToDisk();
    std::optional<FileError> writeToDisk(std::vector<Path>& madeFolders);

    Path folder_;
    Disk* disk_;
    int lockFd_ = -1;
    std::uint64_t hold_ = 0;
    std::vector<Path> written_;  // by the commits of this hold
    std::vector<std::optional<Appended>> appended_;  // beside written_
    std::map<Path, File> files_;
    std::vector<Handle> handles_;  // file number n is handles_[n - 1]
    std::optional<FileError> failure_;
};

}  // namespace songhuo
