// Whether a text the operator typed can serve as a file name or an INI name,
// and if not, why, in words for the operator. Each phrase reads after the
// name of the box, for example 客户名称 + 不能含有“/”或“\”; inputProblem
// makes the message of the two.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ini.h"
#include "platform/text.h"

namespace songhuo {

// A base name that must stay one file inside the data folder: no "/" or "\",
// no control character, not "." or "..", no dot in front (a dot file is the
// program's own, and the backups leave it out), and short enough for a file
// name once the extension is added. It must also be a name that a Windows folder
// can hold, so that a data folder can be copied to Windows and back: none
// of < > : " | ? *, and not a device name (CON, PRN, AUX, NUL, COM1 to
// COM9, LPT1 to LPT9, in any letter case, with or without an extension).
std::optional<Text> fileNameProblem(const Text& baseName, std::string_view extension);

// The phrase for a name that begins with a dot, which a text that begins a
// file's name together with another may be told by.
Text leadingDotPhrase();

// What a customer's name has around it in the longest file name the program
// makes or offers from it, as the extension fileNameProblem adds to the name:
// the statement's 对账单-东街饭店-2024年12月.csv (and .pdf), longer than the
// ledger 东街饭店.ini and the month's 东街饭店-2024年12月.pdf. A name that
// passes with it fits every one of them.
inline constexpr std::string_view kCustomerFileNameRoom = "对账单--2024年12月.csv";

// The name a save dialog offers (UTF-8), from a stem made of texts of the
// boxes and the files: a customer, a month typed freely, the containers'
// name in 桶.ini. Whole characters are cut from the end of the stem until
// the name with its suffix fits a file name, 255 bytes of UTF-8 as
// fileNameProblem measures it (no more UTF-16 units on Windows); a
// character no file name may hold ("/", "\", a control character,
// < > : " | ? *) becomes "_", and a dot in front is left out, so that the
// name offered is one file in the folder the dialog shows.
std::string offeredFileName(std::string_view stemUtf8, std::string_view suffix);

Text describeIniProblem(IniProblem problem);

// For a text that begins a cell of a CSV file we write (the delivery log),
// where a spreadsheet opening the file would run the cell as a formula
// (platform/csv.h): +1+1, -2+3, @SUM(A1). Such texts are refused rather than
// written in some other form, so that the file holds every text as typed.
std::optional<Text> spreadsheetFormulaProblem(const Text& text);

// For a box whose text holds a character that code page 936 lacks (a rare
// character such as 𠮷, an emoji), which could never be stored as typed.
Text unencodablePhrase();

// The message for a box whose text cannot be used: the name the operator
// knows the box by, the phrase, and a full stop. 客户名称不能含有“/”或“\”。
Text inputProblem(const Text& boxName, const Text& phrase);

}  // namespace songhuo
