// What the data folder holds, in one table: the folders with data files in
// them and the endings of those files. The path helpers of every kind of
// data file, the backups (which files go into an archive) and the recovery
// (where a save's temporaries may be left) all read this table, so that a
// new kind of file cannot be missed by any of them.
//
//   (the data folder)  vip.ini, the customer ledgers <客户>.ini, the day files
//                      <年月日>.ini, the points logs <卡号>.txt
//   送货流水/           the delivery log, <年月>.csv
//   账款/               单价.ini, 送货单.ini, 送货单号.csv
//   账款/收款流水/       the payments, <年月>.csv
//   账款/桶流水/         the containers' movements and deposits, <年月>.csv
//   账款/水票流水/       the prepaid tickets sold, used and refunded, <年月>.csv
//   手机/               the paired phones (设备.ini) and the server's settings (设置.ini)
//   手机/已记账/         the ids of the phones' entries booked, <年月>.csv
//   备份/               the backups' archives: no data of its own
//
// Dot files (the lock, the journal, temporaries) are the program's own and
// never data.
#pragma once

#include <array>
#include <string_view>

#include "platform/staged_files.h"

namespace songhuo {

enum class DataFolder { Top, DeliveryLog, Accounts, Payments, Containers, Tickets, Phones, PhoneEntries };

struct DataFolderEntry {
    DataFolder which;
    std::string_view relative;                // UTF-8, "/" between folders; empty: the data folder itself
    std::array<std::string_view, 2> endings;  // of its data files, lower case; an unused one is empty
};

inline constexpr std::array<DataFolderEntry, 8> kDataFolders{{
    {DataFolder::Top, "", {".ini", ".txt"}},
    {DataFolder::DeliveryLog, "送货流水", {".csv", ""}},
    {DataFolder::Accounts, "账款", {".ini", ".csv"}},
    {DataFolder::Payments, "账款/收款流水", {".csv", ""}},
    {DataFolder::Containers, "账款/桶流水", {".csv", ""}},
    {DataFolder::Tickets, "账款/水票流水", {".csv", ""}},
    {DataFolder::Phones, "手机", {".ini", ""}},
    {DataFolder::PhoneEntries, "手机/已记账", {".csv", ""}},
}};

// The folder of the backups' archives, inside the data folder.
inline constexpr std::string_view kBackupFolderName = "备份";

// How many folders down the deepest folder of data files lies: 2, for
// 账款/收款流水.
int dataFolderDepth();

// The folder's place: the data folder, then the table's relative path.
Path dataFolderPath(const Path& dataFolder, DataFolder which);
Path dataFolderPath(const Path& dataFolder, const DataFolderEntry& entry);

}  // namespace songhuo
