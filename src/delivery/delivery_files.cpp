#include "delivery/delivery_files.h"

namespace songhuo {

constexpr std::string_view kIni = ".ini";

Path customerLedgerPath(const Path& folder, const Text& customer) {
    return dataFilePath(folder, customer, kIni);
}

Path dayFilePath(const Path& folder, const Text& yearMonth, const Text& day) {
    return dataFilePath(folder, dayFileBaseName(yearMonth, day), kIni);
}

Text dayFileBaseName(const Text& yearMonth, const Text& day) { return yearMonth + day; }

const Text& runningTotalSection() {
    static const Text name = "总明细"_gbk;
    return name;
}

const Text& monthTotalSection() {
    static const Text name = "月明细"_gbk;
    return name;
}

Text monthSection(const Text& yearMonth) { return "////////" + yearMonth + "////////"; }

Text dayEntryKey(const Text& yearMonth, const Text& day) { return yearMonth + day; }

const Text& dayTotalSection() {
    static const Text name = "当日"_gbk;
    return name;
}

const Text& customerEntrySection() {
    static const Text name = "明细"_gbk;
    return name;
}

const Text& totalKey() {
    static const Text name = "总"_gbk;
    return name;
}

Text wholeFileText(StagedFiles& files, const Path& file) {
    // A missing file opens as 0, and reading 0 gives the empty text.
    return files.readAllText(files.openFile(file));
}

}  // namespace songhuo
