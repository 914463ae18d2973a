#include "platform/staged_files.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <set>
#include <utility>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ini.h"
#include "platform/names.h"
#include "platform/numbers.h"

namespace songhuo {
namespace {

constexpr const char* kLockFileName = ".songhuo.lock";

Text describeErrno(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT: return "磁盘空间不足"_gbk;
        case EACCES:
        case EPERM: return "没有读写权限"_gbk;
        case EROFS: return "磁盘是只读的"_gbk;
        case ENAMETOOLONG: return "文件名太长"_gbk;
        case EISDIR: return "同名的文件夹已存在"_gbk;
        case ENOENT:
        case ENOTDIR: return "文件夹不存在"_gbk;
        case EIO: return "磁盘读写出错"_gbk;
        default: return "系统错误 "_gbk + numberToText(std::int64_t{err});
    }
}

// Reads a whole file. ENOENT leaves exists false; any other failure sets
// readError, so that the file is never replaced by what little was read.
void load(const Path& path, bool& exists, int& readError, std::string& content) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            exists = true;
            readError = errno;
        }
        return;
    }
    exists = true;
    struct stat st{};
    std::size_t size = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    content.resize(size + 1);  // one byte more shows whether the file grew meanwhile
    std::size_t used = 0;
    for (;;) {
        if (used == content.size()) content.resize(content.size() * 2);
        const ssize_t n = ::read(fd, content.data() + used, content.size() - used);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            readError = errno;
            used = 0;
            break;
        }
        used += static_cast<std::size_t>(n);
    }
    content.resize(used);
    ::close(fd);
}

// A new file in the folder of target, named so that it never exceeds a file
// name's length whatever target's name is. Created with the usual mode
// (0666 less the umask); an existing target's mode and owner carry over.
int createTemporary(const Path& target, Path& tempPath) {
    static std::mt19937_64 random{std::random_device{}()};
    const Path folder = target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder / (".songhuo-" + std::to_string(random() % 1000000000000ULL) + ".tmp");
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            struct stat st{};
            if (::stat(target.c_str(), &st) == 0) {
                // Best effort: a file we may replace but not chown keeps our owner.
                if (::fchmod(fd, st.st_mode & 07777) != 0 || ::fchown(fd, st.st_uid, st.st_gid) != 0) {
                }
            }
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

}  // namespace

Path dataFilePath(const Path& folder, const Text& baseName, std::string_view extension) {
    return folder / (decodeGbk(baseName) + std::string(extension));
}

namespace {

// The file's name as the operator knows it; data file names came from GBK
// texts, so they go back without loss.
Text shownName(const Path& path) {
    const std::string name = path.filename().string();
    return encodeGbk(name).value_or(Text(name));
}

}  // namespace

Text saveFailureMessage(const FileError& error) {
    return "保存文件“"_gbk + shownName(error.path) + "”失败："_gbk + error.reason + "。没有任何文件被修改。"_gbk;
}

Text readFailureMessage(const FileError& error) {
    return "无法读取文件“"_gbk + shownName(error.path) + "”："_gbk + error.reason + "。"_gbk;
}

StagedFiles::StagedFiles(Path folder, Disk& disk) : folder_(std::move(folder)), disk_(&disk) {}

StagedFiles::StagedFiles(StagedFiles&& other) noexcept
    : folder_(std::move(other.folder_)),
      disk_(other.disk_),
      lockFd_(std::exchange(other.lockFd_, -1)),
      files_(std::move(other.files_)),
      handles_(std::move(other.handles_)),
      failure_(std::move(other.failure_)) {}

StagedFiles::~StagedFiles() { unlockFolder(); }

void StagedFiles::lockFolder() {
    if (lockFd_ >= 0) return;
    lockFd_ = ::open((folder_ / kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A folder where no lock file can be made cannot be written either; the
    // reads go on without the lock and any write fails at commit.
    if (lockFd_ < 0) return;
    while (::flock(lockFd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

void StagedFiles::unlockFolder() {
    if (lockFd_ < 0) return;
    ::close(lockFd_);  // closing the only descriptor releases the lock
    lockFd_ = -1;
}

StagedFiles::File& StagedFiles::file(const Path& path) {
    auto it = files_.find(path);
    if (it != files_.end()) return it->second;
    lockFolder();
    File& f = files_[path];
    load(path, f.exists, f.readError, f.content);
    f.diskSize = f.content.size();
    return f;
}

void StagedFiles::fail(const Path& path, Text reason) {
    if (!failure_) failure_ = FileError{path, std::move(reason)};
}

Text StagedFiles::readIniItem(const Path& path, const Text& section, const Text& key) {
    const File& f = file(path);
    return readIniValue(f.content, section, key);
}

std::optional<FileError> StagedFiles::readProblem(const Path& path) {
    const File& f = file(path);
    if (!f.readError) return std::nullopt;
    return FileError{path, describeErrno(f.readError)};
}

void StagedFiles::writeIniItem(const Path& path, const Text& section, const Text& key,
                               const Text& value) {
    File& f = file(path);
    if (f.readError) return fail(path, describeErrno(f.readError));
    if (auto problem = writeIniValue(f.content, section, key, value)) return fail(path, "名称"_gbk + describeIniProblem(*problem));
    f.exists = true;
    f.replace = true;
}

void StagedFiles::writeFileBytes(const Path& path, const Text& bytes) {
    File& f = file(path);
    f.content = bytes;
    f.readError = 0;
    f.exists = true;
    f.replace = true;
}

std::int32_t StagedFiles::openFile(const Path& path) { return openFile(path, 0, 0); }

std::int32_t StagedFiles::openFile(const Path& path, int mode, int /*share*/) {
    const File& f = file(path);
    if (!f.exists || f.readError) return 0;
    handles_.push_back(Handle{path, 0, mode == 3});
    return static_cast<std::int32_t>(handles_.size());
}

StagedFiles::Handle* StagedFiles::handle(std::int32_t fileNo) {
    if (fileNo <= 0 || static_cast<std::size_t>(fileNo) > handles_.size()) return nullptr;
    return &handles_[static_cast<std::size_t>(fileNo) - 1];
}

void StagedFiles::seekToEnd(std::int32_t fileNo) {
    if (Handle* h = handle(fileNo)) h->position = file(h->path).content.size();
}

void StagedFiles::writeTextLine(std::int32_t fileNo, const Text& text) {
    Handle* h = handle(fileNo);
    if (!h || !h->writable) return;
    File& f = file(h->path);
    const std::string line = text + "\r\n";
    if (h->position < f.content.size() || h->position < f.diskSize) f.replace = true;
    f.content.replace(h->position, std::min(line.size(), f.content.size() - h->position), line);
    h->position += line.size();
    if (!f.replace) f.append = true;
}

Text StagedFiles::readAllText(std::int32_t fileNo) {
    Handle* h = handle(fileNo);
    if (!h) return {};
    const std::string& content = file(h->path).content;
    Text rest = content.substr(std::min(h->position, content.size()));
    h->position = content.size();
    return rest;
}

std::optional<FileError> StagedFiles::commit() {
    std::optional<FileError> result = failure_ ? failure_ : writeToDisk();
    files_.clear();
    handles_.clear();
    failure_.reset();
    unlockFolder();
    return result;
}

std::optional<FileError> StagedFiles::writeToDisk() {
    struct Temporary {
        Path target;
        Path temp;
    };
    struct Appended {
        Path target;
        std::size_t originalSize;
    };
    std::vector<Temporary> temporaries;
    std::vector<Appended> appended;
    std::vector<Path> madeFolders;
    auto undo = [&] {
        for (const Temporary& t : temporaries) ::unlink(t.temp.c_str());
        for (const Path& folder : madeFolders) ::rmdir(folder.c_str());
        for (const Appended& a : appended) {
            if (::truncate(a.target.c_str(), static_cast<off_t>(a.originalSize)) != 0) {
            }
        }
    };
    auto failWith = [&](const Path& path, int err) {
        undo();
        return FileError{path, describeErrno(err)};
    };

    // 1. Every replaced file is written whole beside its target and flushed.
    for (const auto& [path, f] : files_) {
        if (!f.replace) continue;
        // The first file of a subfolder of the data folder (a month's
        // delivery log) makes that folder; a failed commit removes it again.
        if (::mkdir(path.parent_path().c_str(), 0777) == 0) madeFolders.push_back(path.parent_path());
        Path temp;
        const int fd = createTemporary(path, temp);
        if (fd < 0) return failWith(path, errno);
        temporaries.push_back({path, temp});
        const bool ok = disk_->writeAll(fd, f.content) && disk_->flush(fd);
        const int err = errno;
        ::close(fd);
        if (!ok) return failWith(path, err);
    }
    // 2. Appended lines go in place, flushed; cut off again on a later failure.
    for (const auto& [path, f] : files_) {
        if (!f.append || f.replace) continue;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return failWith(path, errno);
        struct stat st{};
        ::fstat(fd, &st);
        appended.push_back({path, static_cast<std::size_t>(st.st_size)});
        const bool ok = ::lseek(fd, 0, SEEK_END) >= 0 &&
                        disk_->writeAll(fd, std::string_view(f.content).substr(f.diskSize)) &&
                        disk_->flush(fd);
        const int err = errno;
        ::close(fd);
        if (!ok) return failWith(path, err);
    }
    // 3. The renames, each atomic. Once the temporary files stand beside
    //    their targets a rename has nothing left to fail on; should one fail
    //    all the same, the files renamed before it keep their new content.
    std::set<Path> folders;
    for (const Temporary& t : temporaries) {
        if (::rename(t.temp.c_str(), t.target.c_str()) != 0) return failWith(t.target, errno);
        folders.insert(t.target.parent_path());
    }
    // 4. The folders, so that the renames themselves survive a power cut.
    for (const Path& made : madeFolders) folders.insert(made.parent_path());
    for (const Path& folder : folders) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        (void)disk_->flush(fd);
        ::close(fd);
    }
    return std::nullopt;
}

}  // namespace songhuo
