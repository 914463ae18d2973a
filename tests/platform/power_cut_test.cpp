// A power cut, simulated. Every step a commit asks of the disk is recorded;
// then, for every point at which the power could fail, each state the disk
// may be left in is built in a folder of its own, keeping only what a power
// cut may leave: data of a file not yet flushed may be lost in part or
// whole, and a creation, rename or removal not yet followed by a flush of
// its folder may be undone, each on its own. Recovery must turn every such
// state into the folder as it was before the commit or as the commit left
// it, byte for byte; and where the power fails again during recovery, the
// next recovery must still get there. This shows that the flushes come in
// the right order.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "platform/commit_journal.h"
#include "platform/file_system.h"
#include "platform/staged_files.h"
#include "platform/text.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
using Files = std::map<std::string, std::string>;

struct Step {
    enum Kind { Create, Write, Truncate, Flush, Rename, Remove, MakeFolder, FlushFolder };
    Step(Kind k, std::string p, std::string t = {}, std::uint64_t o = 0, std::string d = {})
        : kind(k), path(std::move(p)), to(std::move(t)), offset(o), data(std::move(d)) {}
    Kind kind;
    std::string path, to;      // relative to the data folder; "" is the data folder
    std::uint64_t offset = 0;  // where a write begins, the size a cut leaves
    std::string data;
};

// A disk whose flushes are only asked for: the folders of this test are
// scratch, and what a flush saves is the model's business.
class ScratchDisk : public Disk {
public:
    bool flush(int) override { return true; }
    bool flushFolder(const Path&) override { return true; }
};

// The disk, with every step that changes it recorded.
class RecordingDisk : public ScratchDisk {
public:
    explicit RecordingDisk(Path folder) : folder_(std::move(folder)) {}
    std::vector<Step> steps;

    int createFile(const Path& path, unsigned mode) override {
        const int fd = Disk::createFile(path, mode);
        if (fd >= 0) {
            files_[fd] = relative(path);
            steps.push_back({Step::Create, relative(path)});
        }
        return fd;
    }
    int openFile(const Path& path) override {
        const int fd = Disk::openFile(path);
        if (fd >= 0) files_[fd] = relative(path);
        return fd;
    }
    bool writeAll(int fd, std::string_view data) override {
        steps.push_back({Step::Write, files_.at(fd), {}, filePosition(fd), std::string(data)});
        return Disk::writeAll(fd, data);
    }
    bool truncate(int fd, std::uint64_t size) override {
        steps.push_back({Step::Truncate, files_.at(fd), {}, size});
        return Disk::truncate(fd, size);
    }
    bool flush(int fd) override {
        steps.push_back({Step::Flush, files_.at(fd)});
        return true;
    }
    void close(int fd) override {
        files_.erase(fd);
        Disk::close(fd);
    }
    bool rename(const Path& from, const Path& to) override {
        steps.push_back({Step::Rename, relative(from), relative(to)});
        return Disk::rename(from, to);
    }
    bool remove(const Path& path) override {
        steps.push_back({Step::Remove, relative(path)});
        return Disk::remove(path);
    }
    bool makeFolder(const Path& path) override {
        steps.push_back({Step::MakeFolder, relative(path)});
        return Disk::makeFolder(path);
    }
    bool flushFolder(const Path& folder) override {
        steps.push_back({Step::FlushFolder, relative(folder)});
        return true;
    }

private:
    std::string relative(const Path& path) const {
        const std::string r = portableUtf8Of(path.lexically_relative(folder_));
        return r == "." ? "" : r;
    }
    Path folder_;
    std::map<int, std::string> files_;
};

std::string parentOf(const std::string& path) { return portableUtf8Of(pathFromUtf8(path).parent_path()); }

// What the disk holds, as the steps so far left it: the files' contents as
// they stand and as last flushed, and the names as they stand and as the
// last flush of their folder left them.
class DiskModel {
public:
    explicit DiskModel(const Files& files) {
        for (const auto& [name, bytes] : files) {
            for (std::string folder = parentOf(name); !folder.empty(); folder = parentOf(folder)) {
                if (!flushedNames_.count(folder)) flushedNames_[folder] = add({{}, {}, true});
            }
            flushedNames_[name] = add({bytes, bytes, false});
        }
        names_ = flushedNames_;
    }

    void apply(const Step& step) {
        switch (step.kind) {
            case Step::Create:
            case Step::MakeFolder: {
                const int node = add({{}, {}, step.kind == Step::MakeFolder});
                names_[step.path] = node;
                pending_.push_back({step, node});
                break;
            }
            case Step::Write: {
                std::string& now = nodes_[names_.at(step.path)].now;
                if (now.size() < step.offset + step.data.size()) now.resize(step.offset + step.data.size(), '\0');
                now.replace(step.offset, step.data.size(), step.data);
                break;
            }
            case Step::Truncate: nodes_[names_.at(step.path)].now.resize(step.offset, '\0'); break;
            case Step::Flush: {
                Node& n = nodes_[names_.at(step.path)];
                n.flushed = n.now;
                break;
            }
            case Step::Rename:
            case Step::Remove:
                applyName(names_, {step, -1});
                pending_.push_back({step, -1});
                break;
            case Step::FlushFolder: {
                std::vector<NameChange> still;
                for (const NameChange& change : pending_) {
                    if (parentOf(change.step.path) == step.path) {
                        applyName(flushedNames_, change);
                    } else {
                        still.push_back(change);
                    }
                }
                pending_ = still;
                break;
            }
        }
    }

    // Every state a power cut may leave now, or a fair sample of them where
    // there are too many.
    std::vector<Files> powerCutStates() const {
        std::vector<Files> states;
        std::set<Files> seen;
        std::mt19937 random(7);
        const std::size_t changes = pending_.size();
        for (std::uint64_t kept = 0; kept < (1ULL << changes); ++kept) {
            std::map<std::string, int> names = flushedNames_;
            for (std::size_t i = 0; i < changes; ++i) {
                if (kept & (1ULL << i)) applyName(names, pending_[i]);
            }
            // The files that can be seen, each with what its data may be.
            std::vector<std::pair<std::string, std::vector<std::string>>> files;
            std::size_t combinations = 1;
            for (const auto& [name, node] : names) {
                if (nodes_[node].folder || !reachable(names, name)) continue;
                files.push_back({name, variants(nodes_[node])});
                combinations *= files.back().second.size();
            }
            const std::size_t limit = 256;
            for (std::size_t c = 0; c < std::min(combinations, limit); ++c) {
                // Where sampling, the first and the last combination always.
                std::size_t pick = combinations <= limit ? c
                                   : c == 0              ? 0
                                   : c == 1              ? combinations - 1
                                                         : random() % combinations;
                Files state;
                for (const auto& [name, options] : files) {
                    state[name] = options[pick % options.size()];
                    pick /= options.size();
                }
                if (seen.insert(state).second) states.push_back(state);
            }
        }
        return states;
    }

private:
    struct Node {
        std::string now, flushed;
        bool folder = false;
    };
    struct NameChange {
        Step step;
        int node;  // what a creation names
    };

    int add(Node node) {
        nodes_.push_back(std::move(node));
        return static_cast<int>(nodes_.size()) - 1;
    }
    static void applyName(std::map<std::string, int>& names, const NameChange& change) {
        const Step& s = change.step;
        if (s.kind == Step::Create || s.kind == Step::MakeFolder) {
            names[s.path] = change.node;
        } else if (s.kind == Step::Rename) {
            const auto from = names.find(s.path);
            if (from == names.end()) return;
            const int node = from->second;
            names.erase(from);
            names[s.to] = node;
        } else if (s.kind == Step::Remove) {
            names.erase(s.path);
        }
    }
    bool reachable(const std::map<std::string, int>& names, const std::string& name) const {
        for (std::string folder = parentOf(name); !folder.empty(); folder = parentOf(folder)) {
            const auto it = names.find(folder);
            if (it == names.end() || !nodes_[it->second].folder) return false;
        }
        return true;
    }
    // The data of a file: as flushed and as written; where they differ, also
    // the written data cut halfway into the change, and the change zeroed.
    static std::vector<std::string> variants(const Node& n) {
        if (n.now == n.flushed) return {n.now};
        std::size_t common = 0;
        while (common < n.now.size() && common < n.flushed.size() && n.now[common] == n.flushed[common]) ++common;
        std::string zeroed = n.now;
        std::fill(zeroed.begin() + static_cast<std::ptrdiff_t>(common), zeroed.end(), '\0');
        std::vector<std::string> all = {n.flushed, n.now, n.now.substr(0, common + (n.now.size() - common) / 2),
                                        zeroed};
        std::vector<std::string> distinct;
        for (const std::string& v : all) {
            if (std::find(distinct.begin(), distinct.end(), v) == distinct.end()) distinct.push_back(v);
        }
        return distinct;
    }

    std::vector<Node> nodes_;
    std::map<std::string, int> names_, flushedNames_;
    std::vector<NameChange> pending_;
};

void put(const fs::path& folder, const Files& files) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    for (const auto& [name, bytes] : files) {
        fs::create_directories((folder / pathFromUtf8(name)).parent_path());
        writeBytes(folder / pathFromUtf8(name), bytes);
    }
}

// Takes the folder's lock, which recovers it.
void recover(const fs::path& folder, Disk& disk) {
    StagedFiles files(folder, disk);
    files.readProblem(folder / "vip.ini");
    EXPECT_EQ(files.commit(), std::nullopt);
}

bool hasWholeJournal(const Files& files) {
    const auto it = files.find(kJournalFileName);
    return it != files.end() && decodeJournal(it->second).has_value();
}

struct Tally {
    int points = 0, states = 0, before = 0, after = 0;
    int recoveryPoints = 0, recoveryStates = 0;  // of power cuts during recovery
};

// Runs act on a folder holding start, recording its steps, and checks every
// state that a power cut at any point may leave: recovery gives one of
// allowed. Where a power cut leaves a whole journal and depth allows, the
// power fails once more at every point of its recovery.
void checkPowerCuts(const Files& start, const std::function<void(const fs::path&, Disk&)>& act,
                    const Files& before, const Files& after, int depth, Tally& tally, bool inRecovery = false) {
    TempDir work, state;
    ScratchDisk scratch;
    put(work.path(), start);
    RecordingDisk recorder(work.path());
    act(work.path(), recorder);
    DiskModel model(start);
    for (std::size_t point = 0; point <= recorder.steps.size(); ++point) {
        if (point > 0) model.apply(recorder.steps[point - 1]);
        ++(inRecovery ? tally.recoveryPoints : tally.points);
        for (const Files& cut : model.powerCutStates()) {
            ++(inRecovery ? tally.recoveryStates : tally.states);
            put(state.path(), cut);
            recover(state.path(), scratch);
            const Files recovered = snapshot(state.path());
            const bool isBefore = recovered == before, isAfter = recovered == after;
            if (!inRecovery) {
                tally.before += isBefore;
                tally.after += isAfter;
            }
            if (!isBefore && !isAfter) {
                ADD_FAILURE() << "power cut after step " << point << " of " << recorder.steps.size()
                              << " recovers to neither state";
                return;
            }
            // Once a whole journal stands, only the state after will do.
            if (hasWholeJournal(cut)) {
                EXPECT_TRUE(isAfter) << "power cut after step " << point;
                if (depth > 0) checkPowerCuts(cut, recover, after, after, depth - 1, tally, true);
            }
        }
    }
}

struct Operation {
    const char* name;
    Files before;
    std::function<void(StagedFiles&, const fs::path&)> stage;
};

TEST(PowerCut, EveryStateItMayLeaveRecoversToBeforeOrAfter) {
    const std::string registry = "[1001]\r\n"_gbk + "姓名=张三\r\n手机=\r\n积分=100\r\n"_gbk;
    const std::string log = "100+100积分 \r\n"_gbk;
    const std::string ledger =
        "[总明细]\r\n总=10\r\n[月明细]\r\n2024年5月=10\r\n[////////2024年5月////////]\r\n2024年5月7日=10\r\n"_gbk;
    const std::string line = "-30 物品：毛巾当前时间：2024年5月7日 14:03:09"_gbk;
    const Operation operations[] = {
        {"a redemption: vip.ini replaced, a line appended to the points log",
         {{"vip.ini", registry}, {"1001.txt", log}},
         [&](StagedFiles& files, const fs::path& folder) {
             files.writeIniItem(folder / "vip.ini", "1001", "积分"_gbk, "70");
             const std::int32_t n = files.openFile(folder / "1001.txt", 3, 1);
             files.seekToEnd(n);
             files.writeTextLine(n, line);
         }},
        {"a registration: its section appended to vip.ini, a new points log",
         {{"vip.ini", registry}},
         [&](StagedFiles& files, const fs::path& folder) {
             files.writeIniItem(folder / "vip.ini", "1002", "积分"_gbk, "50");
             files.writeFileBytes(folder / "1002.txt", "50+50积分 \r\n"_gbk);
         }},
        {"a registration appended at the registry's size, known without reading it",
         {{"vip.ini", registry}},
         [&](StagedFiles& files, const fs::path& folder) {
             files.appendAt(folder / "vip.ini", registry.size(), "[1002]\r\n积分=50\r\n"_gbk);
             files.writeFileBytes(folder / "1002.txt", "50+50积分 \r\n"_gbk);
         }},
        {"a delivery: the ledger replaced, a new day file",
         {{"东街饭店.ini", ledger}},
         [&](StagedFiles& files, const fs::path& folder) {
             files.writeIniItem(dataFilePath(folder, "东街饭店"_gbk, ".ini"), "总明细"_gbk, "总"_gbk, "15");
             files.writeIniItem(dataFilePath(folder, "2024年5月8日"_gbk, ".ini"), "当日"_gbk, "总"_gbk, "5");
         }},
        {"a file in a new subfolder, beside the ledger",
         {{"东街饭店.ini", ledger}},
         [&](StagedFiles& files, const fs::path& folder) {
             files.writeIniItem(dataFilePath(folder, "东街饭店"_gbk, ".ini"), "总明细"_gbk, "总"_gbk, "15");
             files.writeFileBytes(folder / u8"送货流水" / u8"2024年5月.txt", "5\r\n");
         }},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        // The folder after the operation, as a commit without mishap leaves it.
        TempDir clean;
        put(clean.path(), op.before);
        ScratchDisk scratch;
        StagedFiles files(clean.path(), scratch);
        op.stage(files, clean.path());
        ASSERT_EQ(files.commit(), std::nullopt);
        const Files after = snapshot(clean.path());
        ASSERT_NE(after, op.before);

        Tally tally;
        auto act = [&](const fs::path& folder, Disk& disk) {
            StagedFiles staged(folder, disk);
            op.stage(staged, folder);
            EXPECT_EQ(staged.commit(), std::nullopt);
        };
        checkPowerCuts(op.before, act, op.before, after, 1, tally);
        EXPECT_GT(tally.before, 0);
        EXPECT_GT(tally.after, 0);
        std::printf("%s: %d points of failure, %d states (%d recovered to before, %d to after); "
                    "in their recoveries %d points, %d states\n",
                    op.name, tally.points, tally.states, tally.before, tally.after, tally.recoveryPoints,
                    tally.recoveryStates);
    }
}

}  // namespace
}  // namespace songhuo
