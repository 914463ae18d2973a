// Comma-separated values as spreadsheets read them (RFC 4180): records end
// with CR LF; a field that holds a comma, a double quote, a CR or an LF is
// enclosed in double quotes, and a double quote inside it is doubled.
//
// The files are UTF-8 and begin with a byte-order mark, which is what makes
// a spreadsheet on Windows take them for UTF-8 rather than the local code
// page. The program's texts are GBK: callers convert each field at this
// edge (decodeGbk going out, encodeGbk coming in).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace songhuo {

using CsvRecord = std::vector<std::string>;

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// One field, quoted where it must be.
std::string csvField(std::string_view utf8);

// Whether a spreadsheet opening the file would run the field as a formula:
// it begins with "=", "+", "-" or "@", or with a tab or a carriage return,
// and is not a plain number (a sign, digits and at most one decimal point:
// -5 stays the number -5, and a lone "-" is text).
bool csvTakenForFormula(std::string_view utf8);
// The field in the form spreadsheets take as text: a field they would run
// as a formula behind an apostrophe ('+1+1), any other as it is. For files
// that are only read by people and spreadsheets: the apostrophe is part of
// the field to anything that reads the file back.
std::string csvTextField(std::string_view utf8);
// The fields joined by commas, without the line end.
std::string csvLine(const CsvRecord& fields);

// Every record of a file's bytes, its byte-order mark skipped. Line ends may
// be CR LF or LF; a line break inside quotes belongs to the field. Lines
// that hold nothing at all give no record. A quote that is never closed
// runs to the end of the text, as spreadsheets read it.
std::vector<CsvRecord> parseCsv(std::string_view bytes);

// How many of the bytes make whole records: up to the last line end that is
// not inside quotes, so that the records of what comes after can be read on
// their own and add up to those of the whole. A file that only grows is
// read on from there; what is after it may yet become part of a longer
// record.
std::size_t wholeRecordsLength(std::string_view bytes);

}  // namespace songhuo
