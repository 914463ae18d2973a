#include "delivery/delivery_files.h"

#include "platform/file_system.h"
#include "platform/ini.h"
#include "platform/names.h"

namespace songhuo {

constexpr std::string_view kIni = ".ini";

std::optional<Path> customerLedgerPath(const Path& folder, const Text& customer) {
    if (customerNameProblem(customer)) return std::nullopt;
    return dataFilePath(folder, customer, kIni);
}

Path dayFilePath(const Path& folder, const Text& yearMonth, const Text& day) {
    return dataFilePath(folder, dayFileBaseName(yearMonth, day), kIni);
}

std::vector<Text> customersWithLedgers(const Path& folder) {
    std::unordered_set<std::string> seen;
    return customersWithLedgers(folder, seen);
}

std::vector<Text> customersWithLedgers(const Path& folder, std::unordered_set<std::string>& seen) {
    std::vector<Text> customers;
    std::vector<FolderEntry> entries;
    listFolder(folder, entries);
    for (FolderEntry& entry : entries) {
        std::string& file = entry.name;  // UTF-8
        if (seen.contains(file)) continue;
        if (!file.ends_with(kIni) || file.starts_with('.')) {
            seen.insert(std::move(file));
            continue;
        }
        const std::string stem = file.substr(0, file.size() - kIni.size());
        const std::optional<Text> customer = encodeGbk(stem);
        // A name that code page 936 cannot write back the same is no customer
        // text the operator could type.
        if (!customer || decodeGbk(*customer) != stem || customerNameProblem(*customer)) {
            seen.insert(std::move(file));
            continue;
        }
        // What is not a file now (a folder named like a ledger) may be one
        // by the next listing: only the names decide once and for all.
        if (!entry.isFile) continue;
        customers.push_back(*customer);
        seen.insert(std::move(file));
    }
    return customers;
}

std::optional<std::filesystem::file_time_type> folderChangeTime(const Path& folder) {
    std::error_code error;
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(folder, error);
    if (error) return std::nullopt;
    return time;
}

Text dayFileBaseName(const Text& yearMonth, const Text& day) { return yearMonth + day; }

std::optional<Text> memberRegistryProblem(const Text& baseName) {
    if (baseName.size() != 3) return std::nullopt;
    for (std::size_t i = 0; i < 3; ++i) {
        if ((baseName[i] | 0x20) != "vip"[i]) return std::nullopt;
    }
    return "不能是“"_gbk + baseName + "”（会员资料文件的名字）"_gbk;
}

bool hasDayFileShape(const Text& baseName) {
    std::string_view rest = baseName;
    for (const Text& unit : {"年"_gbk, "月"_gbk, "日"_gbk}) {
        std::size_t digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
        if (digits == 0 || !rest.substr(digits).starts_with(unit)) return false;
        rest.remove_prefix(digits + unit.size());
    }
    return rest.empty();
}

std::optional<Text> customerNameProblem(const Text& customer, CustomerUse use) {
    if (auto problem = fileNameProblem(customer, kIni)) return problem;
    if (auto problem = memberRegistryProblem(customer)) return problem;
    if (hasDayFileShape(customer)) return "不能是“年月日”形式的日期（当日记录文件的名字）"_gbk;
    if (use == CustomerUse::LookUp) return std::nullopt;
    // A name booked under goes on into the names of its statement and its
    // month's PDF, the longest of them set by kCustomerFileNameRoom. A ledger
    // of a longer name, made before, still answers its queries.
    if (auto problem = fileNameProblem(customer, kCustomerFileNameRoom)) return problem;
    if (auto problem = iniWriteProblem(customerEntrySection(), customer, {})) return describeIniProblem(*problem);
    if (!customer.empty() && (customer.front() == ' ' || customer.back() == ' ')) return "不能以空格开头或结尾"_gbk;
    return spreadsheetFormulaProblem(customer);
}

namespace {

// A ledger's sections, as a delivery writes them first: the running total,
// and the month totals that a hand edit may have kept without it. The
// running total is asked by key; only without it is the file's text read
// for the month totals' keys.
bool holdsLedgerTotals(StagedFiles& files, const Path& file) {
    if (!files.readIniItem(file, runningTotalSection(), totalKey()).empty()) return true;
    return !readIniKeys(wholeFileText(files, file), monthTotalSection()).empty();
}

Text stemText(const Path& file) { return encodeGbk(utf8Of(file.stem())).value_or(Text{}); }

}  // namespace

std::optional<Text> dateNamesLedgerProblem(StagedFiles& files, const Path& dayFile) {
    if (!holdsLedgerTotals(files, dayFile)) return std::nullopt;
    return "不能是“"_gbk + stemText(dayFile) + "”（客户账本的名字）"_gbk;
}

// Every delivery asks this of its customer's ledger: a file without a day
// total is no day file, and that is settled by one key, without the
// ledger's whole text.
std::optional<Text> customerNamesDayFileProblem(StagedFiles& files, const Path& ledger) {
    if (files.readIniItem(ledger, dayTotalSection(), totalKey()).empty() || holdsLedgerTotals(files, ledger)) {
        return std::nullopt;
    }
    return "不能是“"_gbk + stemText(ledger) + "”（当日记录文件的名字）"_gbk;
}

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

Text ledgerText(StagedFiles& files, const Path& folder, const Text& customer) {
    const std::optional<Path> ledger = customerLedgerPath(folder, customer);
    return ledger ? wholeFileText(files, *ledger) : Text{};
}

}  // namespace songhuo
