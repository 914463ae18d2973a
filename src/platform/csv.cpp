/*
 * Turns records into comma-separated text and back. csvLine sends each field through csvField,
 * which quotes only where needed; csvTextField's apostrophe is a separate step that csvLine does
 * not take. parseCsv walks the bytes once, keeping only whether it is inside quotes and whether
 * the line has held anything, and wholeRecordsLength goes by the same quotes to find where a text
 * can be cut.
 */
#include "platform/csv.h"

namespace songhuo {

std::string csvField(std::string_view utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(utf8);
    std::string quoted = "\"";
    for (const char c : utf8) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted += '"';
}

bool csvTakenForFormula(std::string_view utf8) {
    if (utf8.empty() || std::string_view("=+-@\t\r").find(utf8.front()) == std::string_view::npos) return false;
    // Only a sign can begin a number, so the other characters decide at once. After the sign, -5.2
    // passes, while -1.2.3 counts as a formula at its second point.
    if (utf8.front() != '+' && utf8.front() != '-') return true;
    bool point = false;
    for (const char c : utf8.substr(1)) {
        if (c == '.' && !point) {
            point = true;
        } else if (c < '0' || c > '9') {
            return true;
        }
    }
    return false;
}

std::string csvTextField(std::string_view utf8) {
    std::string text;
    if (csvTakenForFormula(utf8)) text += '\'';
    text += utf8;
    return text;
}

std::string csvLine(const CsvRecord& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += csvField(fields[i]);
    }
    return line;
}

std::vector<CsvRecord> parseCsv(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    bool quoted = false;     // inside a quoted field
    bool lineEmpty = true;   // nothing at all on this line so far
    auto endRecord = [&] {
        if (!lineEmpty) {
            record.push_back(std::move(field));
            records.push_back(std::move(record));
        }
        record.clear();
        field.clear();
        lineEmpty = true;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;  // the LF ends it
        if (c == '\n') {
            endRecord();
            continue;
        }
        // Set before the character is looked at, so that a line of just "" still gives a record
        // with one empty field, and a lone comma one with two.
        lineEmpty = false;
        if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.push_back(std::move(field));
            field.clear();
        } else {
            field += c;
        }
    }
    // The last line may lack its line end. After a final LF lineEmpty is set again, and this adds
    // nothing.
    endRecord();
    return records;
}

std::size_t wholeRecordsLength(std::string_view bytes) {
    // Inside quotes exactly where an odd number of them came before: a
    // doubled quote inside a field counts two.
    bool quoted = false;
    std::size_t end = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '"') {
            quoted = !quoted;
        } else if (bytes[i] == '\n' && !quoted) {
            // For a LF "b LF c" LF d this ends at 8: the LF at 4 lies inside quotes, the one at 7
            // does not, and d is left over.
            end = i + 1;
        }
    }
    return end;
}

}  // namespace songhuo
