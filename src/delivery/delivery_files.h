// The two kinds of delivery file, their names and the names inside them.
//
// CustomerLedger, one per customer text, named "<customer>.ini":
//   [总明细]                       总=<running total>
//   [月明细]                       <year-month>=<month total>, one key per month
//   [////////<year-month>////////] <year-month><day>=<day entry>, one section per month
// DayFile, one per date, named "<year-month><day>.ini":
//   [当日]                         总=<day total>
//   [明细]                         <customer>=<quantity exactly as typed>
//
// Totals and day entries are integer text; the totals accumulate, the day
// entry and the 明细 entry hold the latest delivery only. The texts are used
// verbatim, as the operator typed them.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

// Where a customer's ledger lies: "<customer>.ini" in the folder. Nothing
// for a text the customer-name rule refuses even for a look-up
// (customerNameProblem): "../东街", "a/b", "/etc/passwd", "vip", a day's
// name. Names come from the boxes, checked there, and from the files (the
// payment, container and ticket logs, edited by hand): every ledger path is
// made here, so that no name read from a file leads a read out of the
// folder or into a file of another kind. Such a customer has no ledger; its
// lines in the logs count as any customer's.
std::optional<Path> customerLedgerPath(const Path& folder, const Text& customer);
Path dayFilePath(const Path& folder, const Text& yearMonth, const Text& day);

// The DayFile's base name: the year-month text followed at once by the day
// text, as in 2024年5月7日.
Text dayFileBaseName(const Text& yearMonth, const Text& day);

// Where a base name is that of the member registry, vip.ini, in any letter
// case (a delivery file of that name would write its sections into it),
// the phrase that says so; nothing otherwise.
std::optional<Text> memberRegistryProblem(const Text& baseName);
// Whether a base name has a DayFile's shape: digits, 年, digits, 月, digits,
// 日 (2024年5月7日). A customer of that name would share the day's file.
bool hasDayFileShape(const Text& baseName);

// The customers whose ledger lies in the folder: every "<customer>.ini" whose
// name a customer text can have, and that code page 936 can write; not
// vip.ini, the day files, hidden files. Unordered.
std::vector<Text> customersWithLedgers(const Path& folder);
// The same, for a folder listed again: the file names in seen are passed
// over, and each name that decided whether its file is a ledger is added to
// it. What is new since is all that is returned, at little more than the
// cost of reading the folder's names.
std::vector<Text> customersWithLedgers(const Path& folder, std::unordered_set<std::string>& seen);

// When the folder's list of files last changed, as the file system keeps it
// (the folder's last write time: a file made, renamed or removed in it sets
// it); nothing where it cannot be read. The folder's contents are listed
// again only where this moved.
std::optional<std::filesystem::file_time_type> folderChangeTime(const Path& folder);

// What a customer text is taken for: looking up what is stored under it
// (a ledger made before a rule came stays readable), or booking something
// new under it (a delivery, a payment, a price).
enum class CustomerUse { LookUp, Booking };

// The one rule for a customer text, in every box that takes one: why it
// cannot be used, as a phrase that reads after the box's name; nothing when
// it can. Its ledger must stay in the data folder, be a file a Windows
// folder can hold, and be neither the member registry nor a day file. To
// book under it, it must also fit every file name it will be part of (the
// statement's, the month's PDF), be a key that a day file's [明细] and the
// price file hold as typed (no blanks around it, which the INI format
// trims: " 东街" would share 东街's entry), and no spreadsheet formula in
// the CSV files. The empty text is the caller's to refuse, each window with
// its own words.
std::optional<Text> customerNameProblem(const Text& customer, CustomerUse use = CustomerUse::LookUp);

// Where the file a delivery would write as one kind already holds the other
// kind's data, the phrase that says so (it reads after the box's name);
// nothing otherwise. A date whose day file would be a customer's ledger
// (年月 emptied and a customer's name typed into 日), and a customer whose
// ledger would be an existing day file (a date typed in words, 五月7日),
// would mix one file's sections into the other's. A ledger is known by its
// running total, a day file by its day total and no running total, so a
// file already mixed stays a ledger and takes its customer's deliveries.
std::optional<Text> dateNamesLedgerProblem(StagedFiles& files, const Path& dayFile);
std::optional<Text> customerNamesDayFileProblem(StagedFiles& files, const Path& ledger);

// CustomerLedger.
const Text& runningTotalSection();  // 总明细
const Text& monthTotalSection();    // 月明细
Text monthSection(const Text& yearMonth);                  // ////////2024年5月////////
Text dayEntryKey(const Text& yearMonth, const Text& day);  // 2024年5月7日

// DayFile.
const Text& dayTotalSection();       // 当日
const Text& customerEntrySection();  // 明细

// The key of every total: the running total and the day total.
const Text& totalKey();  // 总

// A file's whole text as it stands for this operation; the empty text where
// the file is missing or cannot be read.
Text wholeFileText(StagedFiles& files, const Path& file);
// A customer's ledger's whole text so; the empty text for a customer
// without a ledger path (customerLedgerPath).
Text ledgerText(StagedFiles& files, const Path& folder, const Text& customer);

}  // namespace songhuo
