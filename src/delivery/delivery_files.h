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

#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

Path customerLedgerPath(const Path& folder, const Text& customer);
Path dayFilePath(const Path& folder, const Text& yearMonth, const Text& day);

// The DayFile's base name: the year-month text followed at once by the day
// text, as in 2024年5月7日.
Text dayFileBaseName(const Text& yearMonth, const Text& day);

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

}  // namespace songhuo
