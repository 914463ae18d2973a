// PointsLog: one GBK text file per card, named after the card number, in
// the data folder. It holds the opening points as typed with no line end,
// the credit line right behind them ("+", the opening points, "积分 ",
// CR LF), then one line per redemption ("-", the cost as typed, " 物品：",
// the item, the clock caption, CR LF). Registration replaces the file whole;
// every redemption appends one line. Nothing reads a log back.
//
// All access goes through the operation's StagedFiles, so a log changes
// together with vip.ini or not at all.
#pragma once

#include <string_view>

#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

class Runtime;

inline constexpr std::string_view kPointsLogExtension = ".txt";

// The data folder (asked afresh), the key and ".txt".
Path pointsLogPath(const Runtime& rt, const Text& key);

// Creates the card's log, or replaces it, holding the opening text alone.
void createPointsLog(Runtime& rt, StagedFiles& files, const Text& card, const Text& opening);

// Opens the key's existing log (mode 3, share mode 1), moves to its end and
// writes the line and CR LF. The file number goes into ledgerFileNo; where
// the log is missing or cannot be read it is 0 and nothing is written.
void appendPointsLogLine(Runtime& rt, StagedFiles& files, const Text& key, const Text& line);

// Whether the key's log is absent from the folder (and not staged by this
// operation). A log that exists but cannot be read is not absent: it must
// never be started afresh over the records it holds.
bool pointsLogMissing(Runtime& rt, StagedFiles& files, const Text& key);

// "+100积分 ": the line that credits the opening points.
Text creditLine(const Text& opening);
// "-30 物品：毛巾当前时间：…": the line of one redemption.
Text redemptionLine(const Text& cost, const Text& item, const Text& clockCaption);

}  // namespace songhuo
