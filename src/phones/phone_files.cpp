/*
 * Keeps the phones' pairings and the server's settings in ini files, and the answers to booked
 * entries in monthly CSV files. Reading goes through StagedFiles as well as writing, and the stage
 * functions leave the commit to their caller. A pairing is found by its section name, a booked
 * answer by its id, searched in two months' files.
 */
#include "phones/phone_files.h"

#include <string_view>

#include "delivery/delivery_files.h"
#include "platform/csv.h"
#include "platform/csv_log.h"
#include "platform/data_folder_layout.h"
#include "platform/ini.h"
#include "platform/names.h"

namespace songhuo {
namespace {

const CsvRecord kBookedHeader{"编号", "回答"};

// The month has no leading zero: March 2027 gives 2027年3月. Reading and writing both take the name
// from here, so they meet in the same file.
Text monthFileName(int year, int month) {
    return std::to_string(year) + "年"_gbk + std::to_string(month) + "月"_gbk;
}

Path bookedPath(const Path& folder, int year, int month) {
    return dataFilePath(dataFolderPath(folder, DataFolder::PhoneEntries), monthFileName(year, month), ".csv");
}

// The inverse of phoneRoleText, found by trying each role's text. A role added to the enum must
// join this list too, or it is read back as Revoked.
std::optional<PhoneRole> roleOf(const Text& text) {
    for (PhoneRole r : {PhoneRole::Waiting, PhoneRole::Driver, PhoneRole::Owner, PhoneRole::Revoked}) {
        if (phoneRoleText(r) == text) return r;
    }
    return std::nullopt;
}

const Text& serverSection() {
    static const Text s = "服务"_gbk;
    return s;
}

}  // namespace

// These words are also what the pairing file stores: change one, and phones saved under the old
// word are read as Revoked.
Text phoneRoleText(PhoneRole role) {
    switch (role) {
        case PhoneRole::Waiting: return "待批准"_gbk;
        case PhoneRole::Driver: return "送货员"_gbk;
        case PhoneRole::Owner: return "老板"_gbk;
        case PhoneRole::Revoked: return "已撤销"_gbk;
    }
    return {};
}

Path phonesFolder(const Path& folder) { return dataFolderPath(folder, DataFolder::Phones); }
Path pairedPhonesPath(const Path& folder) { return dataFilePath(phonesFolder(folder), "设备"_gbk, ".ini"); }
Path phoneSettingsPath(const Path& folder) { return dataFilePath(phonesFolder(folder), "设置"_gbk, ".ini"); }

std::vector<PairedPhone> readPairedPhones(StagedFiles& files, const Path& folder) {
    const Text content = wholeFileText(files, pairedPhonesPath(folder));
    std::vector<PairedPhone> phones;
    forEachIniSection(content, [&](std::string_view section) {
        // Only the length of the section name is tested here; a section of any other length is
        // passed over.
        if (section.size() != 64) return;
        PairedPhone p;
        p.keyHash = std::string(section);
        p.name = readIniValue(content, section, "名称"_gbk);
        // A role the program does not know (a hand edit) lets the phone do nothing.
        p.role = roleOf(readIniValue(content, section, "角色"_gbk)).value_or(PhoneRole::Revoked);
        p.paired = readIniValue(content, section, "配对时间"_gbk);
        p.lastSpoke = readIniValue(content, section, "最后联系"_gbk);
        phones.push_back(std::move(p));
    });
    return phones;
}

// All four values are replaced by those in p, so a caller changing one must fill in the others
// from what was read.
void stagePairedPhone(StagedFiles& files, const Path& folder, const PairedPhone& p) {
    const Path path = pairedPhonesPath(folder);
    files.writeIniItem(path, p.keyHash, "名称"_gbk, p.name);
    files.writeIniItem(path, p.keyHash, "角色"_gbk, phoneRoleText(p.role));
    files.writeIniItem(path, p.keyHash, "配对时间"_gbk, p.paired);
    files.writeIniItem(path, p.keyHash, "最后联系"_gbk, p.lastSpoke);
}

std::optional<Text> phoneNameProblem(const std::optional<Text>& name) {
    const Text box = "手机名称"_gbk;
    if (!name) return inputProblem(box, unencodablePhrase());
    if (name->empty()) return inputProblem(box, "不能为空"_gbk);
    // The size is in GBK bytes, two to a Chinese character: 20 of them fit, or 40 ASCII letters.
    if (name->size() > 40) return inputProblem(box, "太长（最多 20 个汉字）"_gbk);
    // Unsigned, because as negative chars the bytes of Chinese characters would pass for control
    // codes. A GBK second byte is never below 0x40 nor 0x7F, so testing byte by byte is enough.
    for (unsigned char c : *name) {
        if (c < 0x20 || c == 0x7F) return inputProblem(box, "不能含有控制字符"_gbk);
    }
    // front and back need a name that is not empty, which the earlier check ensures.
    if (name->front() == ' ' || name->back() == ' ') return inputProblem(box, "前后不能有空格"_gbk);
    if (auto problem = spreadsheetFormulaProblem(*name)) return inputProblem(box, *problem);
    return std::nullopt;
}

PhoneSettings readPhoneSettings(StagedFiles& files, const Path& folder) {
    const Path path = phoneSettingsPath(folder);
    PhoneSettings s;
    // Anything but exactly 1 leaves the server off.
    s.on = files.readIniItem(path, serverSection(), "开启"_gbk) == "1";
    s.address = files.readIniItem(path, serverSection(), "地址"_gbk);
    const Text port = files.readIniItem(path, serverSection(), "端口"_gbk);
    int value = 0;
    bool digits = !port.empty() && port.size() <= 5;
    for (char c : port) {
        if (c < '0' || c > '9') digits = false;
        else value = value * 10 + (c - '0');
    }
    // Otherwise the default port stays: an empty value, 88a8 and 70000 all give 8808.
    if (digits && value >= 1 && value <= 65535) s.port = value;
    return s;
}

void stagePhoneSettings(StagedFiles& files, const Path& folder, const PhoneSettings& s) {
    const Path path = phoneSettingsPath(folder);
    files.writeIniItem(path, serverSection(), "开启"_gbk, s.on ? "1" : "0");
    files.writeIniItem(path, serverSection(), "地址"_gbk, s.address);
    files.writeIniItem(path, serverSection(), "端口"_gbk, std::to_string(s.port));
}

std::optional<std::string> bookedAnswer(StagedFiles& files, const Path& folder, const std::string& id,
                                        const DateTime& now) {
    // In January the month before is December of the previous year: for January 2027 the files are
    // 2027年1月, then 2026年12月.
    const int before = now.month == 1 ? 12 : now.month - 1;
    for (const Path& path : {bookedPath(folder, now.year, now.month),
                             bookedPath(folder, now.month == 1 ? now.year - 1 : now.year, before)}) {
        const Text bytes = wholeFileText(files, path);
        // The id's own text, quoted or not, is what a line begins with: only
        // such lines are parsed.
        if (bytes.find(id) == Text::npos) continue;
        for (const CsvRecord& r : parseCsv(bytes)) {
            // The header line is no answer, even to an id that equals its first field. The first
            // matching line wins, this month's file before the last one's.
            if (r.size() == 2 && r[0] == id && r != kBookedHeader) return r[1];
        }
    }
    return std::nullopt;
}

std::optional<FileError> stageBookedAnswer(StagedFiles& files, const Path& folder, const std::string& id,
                                           const std::string& answer, const DateTime& now) {
    // The file follows now's month, so bookedAnswer finds the line only when its own now falls in
    // that month or the next.
    return stageCsvLogLine(files, bookedPath(folder, now.year, now.month), kBookedHeader, {id, answer});
}

}  // namespace songhuo
