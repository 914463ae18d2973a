#include "platform/csv_log.h"

namespace songhuo {

std::optional<FileError> stageCsvLogLine(StagedFiles& files, const Path& path, const CsvRecord& header,
                                         const CsvRecord& record, std::optional<std::uint64_t> sizeLooked) {
    if (sizeLooked) {
        files.appendAt(path, *sizeLooked, csvLine(record) + "\r\n");
        return std::nullopt;
    }
    if (std::optional<FileError> problem = files.readProblem(path)) return problem;
    const std::string line = csvLine(record);
    const std::int32_t log = files.openFile(path, 3, 1);
    // Only its last byte, not a copy of the whole: an import stages a
    // hundred thousand lines into one file.
    const std::optional<char> last = files.readLastByte(log);  // leaves the file position at the end
    if (!last) {
        files.writeFileBytes(path, std::string(kUtf8Bom) + csvLine(header) + "\r\n" + line + "\r\n");
        return std::nullopt;
    }
    // A file edited by hand may end without a line end; the new line must
    // not run on from its last line.
    if (*last != '\n') files.writeTextLine(log, {});
    files.writeTextLine(log, line);
    return std::nullopt;
}

}  // namespace songhuo
