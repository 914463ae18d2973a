// A folder of month files (the payments', the containers' and the tickets'
// logs: 2024年5月.csv, one a month), and what its watch told of them, kept
// between operations by those who keep the files' figures
// (accounts/kept_accounts.h, containers/kept_movements.h).
#pragma once

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "money/calendar.h"
#include "platform/file_system.h"
#include "platform/folder_watch.h"

namespace songhuo {

// The month a file of such a folder is named for, by its name (UTF-8): only
// the name the program itself gives it, 2024年5月.csv, not 2024年05月.csv.
std::optional<YearMonth> monthFileNamed(const std::string& name);

// The months that have a file in the folder, oldest first (none where there
// is no folder).
std::vector<YearMonth> monthFilesIn(const Path& folder);

// What the folder's watch (platform/folder_watch.h) told of its month files
// and not yet looked at. Each look at the folder takes it one way or the
// other, and says when it went through: until then the next look is of
// every file, since one cut short would leave what was told unlooked at.
class WatchedMonths {
public:
    struct Told {
        std::set<YearMonth> months;  // the files to look at again, whatever their stamps say
        bool names = false;          // a name made, removed or renamed: the folder to be listed again
    };

    // A look within a hold of the folder's lock, after the hold's commits:
    // what the watch told of the months written (written(ym)) is their own
    // doing, and those files are looked at now; the rest waits for the
    // next look.
    template <class Written>
    void takeOwn(const Path& folder, Written&& written) {
        take(folder);
        std::erase_if(told_, written);
        whole_ = false;
    }
    // A new look: where the folder was wholly looked at since the watch
    // began, what it told since; nothing where every file is to be looked
    // at (the folder not watched, or the watch unsure).
    std::optional<Told> takeTold(const Path& folder);
    // The look went through.
    void lookedThrough() { whole_ = true; }

private:
    void take(const Path& folder);

    FolderWatch watch_;
    bool whole_ = false;
    std::set<YearMonth> told_;
    bool names_ = false;
};

}  // namespace songhuo
