/*
 * Reads the container settings from INI text into a ContainerSettings and stages changes to single
 * items of the same file. Reader and writers share the section and key names below, so a changed
 * name would leave the values in existing files unread.
 */
#include "containers/container_settings.h"

#include "delivery/delivery_files.h"
#include "money/price_book.h"
#include "platform/ini.h"

namespace songhuo {
namespace {

const Text& settingsSection() { static const Text t = "桶"_gbk; return t; }
const Text& nameKey() { static const Text t = "名称"_gbk; return t; }
const Text& depositKey() { static const Text t = "每桶押金"_gbk; return t; }
const Text& customersSection() { static const Text t = "用桶客户"_gbk; return t; }
const Text& yes() { static const Text t = "是"_gbk; return t; }
const Text& no() { static const Text t = "否"_gbk; return t; }

}  // namespace

Path containerSettingsPath(const Path& folder) { return dataFilePath(accountsFolder(folder), "桶"_gbk, ".ini"); }

const Text& defaultContainerName() { static const Text t = "桶"_gbk; return t; }

ContainerSettings containerSettingsOf(std::string_view text) {
    ContainerSettings settings;
    forEachIniValue(text, [&](std::string_view section, std::string_view key, std::string_view value) {
        const Text s(section), k(key), v(value);
        if (s == settingsSection()) {
            // An empty name keeps the default, so the messages always have a word for the
            // container.
            if (k == nameKey() && !v.empty()) {
                settings.name = v;
            } else if (k == depositKey()) {
                // A deposit that does not parse, or is zero or less, is passed over; while
                // depositEach stays 0, KeptMovements works out no containers beyond the deposit.
                const std::optional<Fen> deposit = parseYuan(v);
                if (deposit && *deposit > 0) settings.depositEach = *deposit;
            }
        } else if (s == customersSection() && v == yes()) {
            // Only 是 puts a customer in the set; 否 or any other word adds nothing.
            settings.customers.insert(k);
        }
    });
    return settings;
}

ContainerSettings readContainerSettings(StagedFiles& files, const Path& folder) {
    return containerSettingsOf(wholeFileText(files, containerSettingsPath(folder)));
}

// Nothing is checked here: an empty name or a deposit of 0 is written as given, and reads back as
// the default.
void stageContainerSettings(StagedFiles& files, const Path& folder, const Text& name, Fen depositEach) {
    files.writeIniItem(containerSettingsPath(folder), settingsSection(), nameKey(), name);
    files.writeIniItem(containerSettingsPath(folder), settingsSection(), depositKey(), yuanText(depositEach));
}

// Switching a customer off writes 否 over its line instead of removing it.
void stageContainersFor(StagedFiles& files, const Path& folder, const Text& customer, bool used) {
    files.writeIniItem(containerSettingsPath(folder), customersSection(), customer, used ? yes() : no());
}

}  // namespace songhuo
