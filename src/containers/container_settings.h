// Whether the business's deliveries go out in containers that come back
// (buckets of water, bottles, gas cylinders, crates), what they are called
// and the deposit taken for each: 账款/桶.ini in the data folder, GBK INI
// beside 单价.ini, to be read and edited by hand in Notepad:
//   [桶]        名称=<the container's name, 桶 where none is set>
//               每桶押金=<the deposit per container, yuan>
//   [用桶客户]  <customer>=是   (or 否): whose deliveries go out in them
// for example
//   [桶]
//   名称=桶
//   每桶押金=30.00
//   [用桶客户]
//   东街饭店=是
// A customer without a line, or without the file, has no containers: a
// business that uses none has no such file and works as it always has.
#pragma once

#include <optional>
#include <set>
#include <string_view>

#include "money/money.h"
#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

Path containerSettingsPath(const Path& folder);  // 账款/桶.ini

const Text& defaultContainerName();  // 桶

struct ContainerSettings {
    Text name = defaultContainerName();
    Fen depositEach = 0;       // 0: no deposit is asked
    std::set<Text> customers;  // those whose deliveries go out in containers
    bool usedBy(const Text& customer) const { return customers.contains(customer); }
};

ContainerSettings containerSettingsOf(std::string_view text);
ContainerSettings readContainerSettings(StagedFiles& files, const Path& folder);

// Stages the container's name and deposit; the customer's 是 or 否. Each
// reaches the disk with the operation's commit.
void stageContainerSettings(StagedFiles& files, const Path& folder, const Text& name, Fen depositEach);
void stageContainersFor(StagedFiles& files, const Path& folder, const Text& customer, bool used);

}  // namespace songhuo
