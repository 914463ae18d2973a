/*
 * Recognises month files by name and gathers what a folder's watch reports between looks. Reports
 * pile up in told_ and names_ until a look takes them. They are handed over only if
 * lookedThrough() was called after the previous look and the watch has stayed sure since;
 * otherwise the caller has to look at every file.
 */
#include "money/month_files.h"

namespace songhuo {

std::optional<YearMonth> monthFileNamed(const std::string& name) {
    if (name.size() < 4 || name.substr(name.size() - 4) != ".csv") return std::nullopt;
    const std::optional<Text> stem = encodeGbk(name.substr(0, name.size() - 4));
    if (!stem) return std::nullopt;
    const std::optional<YearMonth> ym = parseYearMonth(*stem);
    // 2024年05月 parses as {2024, 5}, whose text is 2024年5月, so the comparison refuses it.
    if (ym && yearMonthText(*ym) == *stem) return ym;
    return std::nullopt;
}

std::vector<YearMonth> monthFilesIn(const Path& folder) {
    std::vector<FolderEntry> entries;
    listFolder(folder, entries);
    std::vector<YearMonth> months;
    for (const FolderEntry& entry : entries) {
        if (!entry.isFile) continue;
        if (const std::optional<YearMonth> ym = monthFileNamed(entry.name)) months.push_back(*ym);
    }
    std::sort(months.begin(), months.end());
    return months;
}

void WatchedMonths::take(const Path& folder) {
    const FolderWatch::Changes changes = watch_.changesSince(folder);
    if (changes.all) {
        whole_ = false;
        return;
    }
    // A name that is no month's file's is none of the figures'.
    for (const std::string& name : changes.files) {
        if (const std::optional<YearMonth> ym = monthFileNamed(name)) told_.insert(*ym);
    }
    names_ = names_ || changes.names;
}

std::optional<WatchedMonths::Told> WatchedMonths::takeTold(const Path& folder) {
    take(folder);
    std::optional<Told> told;
    // The move leaves told_ unspecified, hence the clear() below; where whole_ is false the
    // reports are dropped, as a look at every file covers them.
    if (whole_) told = Told{std::move(told_), names_};
    told_.clear();
    names_ = false;
    whole_ = false;
    return told;
}

}  // namespace songhuo
