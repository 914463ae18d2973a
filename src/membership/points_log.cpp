#include "membership/points_log.h"

#include <filesystem>
#include <system_error>

#include "forms/runtime.h"

namespace songhuo {

Path pointsLogPath(const Runtime& rt, const Text& key) {
    return dataFilePath(rt.runDirectory(), key, kPointsLogExtension);
}

void createPointsLog(Runtime& rt, StagedFiles& files, const Text& card, const Text& opening) {
    files.writeFileBytes(pointsLogPath(rt, card), opening);
}

void appendPointsLogLine(Runtime& rt, StagedFiles& files, const Text& key, const Text& line) {
    rt.globals.ledgerFileNo = files.openFile(pointsLogPath(rt, key), 3, 1);
    files.seekToEnd(rt.globals.ledgerFileNo);
    files.writeTextLine(rt.globals.ledgerFileNo, line);
}

bool pointsLogMissing(Runtime& rt, StagedFiles& files, const Text& key) {
    const Path path = pointsLogPath(rt, key);
    if (files.openFile(path) != 0) return false;
    // The staged view gives 0 for a missing and an unreadable file alike;
    // the folder tells them apart (the operation holds the folder's lock).
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found;
}

Text creditLine(const Text& opening) { return "+"_gbk + opening + "积分 "_gbk; }

Text redemptionLine(const Text& cost, const Text& item, const Text& clockCaption) {
    return "-"_gbk + cost + " 物品："_gbk + item + clockCaption;
}

}  // namespace songhuo
