// Logs kept as CSV files (platform/csv.h): the delivery log, the payments,
// the delivery notes' numbers. Lines are only ever added at the end, through
// an operation's StagedFiles, so that a line reaches the disk with the rest
// of its operation or not at all.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/csv.h"
#include "platform/staged_files.h"

namespace songhuo {

// Stages the record as a line at the end of the log: a new file gets the
// byte-order mark and the header first. A log that exists but cannot be
// read gives its error and stages nothing, so that an operation is not
// recorded without its line.
// sizeLooked: the log's size as a look under this lock found it, whole up
// to a line end at its end and checked against its stamp (what is kept of
// it between operations): the line is then appended there without reading
// the log (StagedFiles::appendAt).
std::optional<FileError> stageCsvLogLine(StagedFiles& files, const Path& path, const CsvRecord& header,
                                         const CsvRecord& record,
                                         std::optional<std::uint64_t> sizeLooked = std::nullopt);

}  // namespace songhuo
