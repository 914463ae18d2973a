// Money as the accounts keep it: whole fen (分) in 64-bit integers, never
// floating point, so that a quantity times a price is exact and a sum never
// rounds. Typed and stored as yuan with two decimals: 3.50, -2.50; shown
// and printed, everywhere alike, with the thousands grouped: 1,234.00.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/text.h"

namespace songhuo {

using Fen = std::int64_t;

// The largest amount typed or stored: a price, a payment, an opening
// balance. Below it, a delivery's amount (a 32-bit quantity times a price)
// and ten years of sums stay far inside 64 bits.
inline constexpr Fen kMostFen = 100'000'000'00;  // 100,000,000.00 yuan, exclusive
// The largest unit price: a 32-bit quantity times it stays below 2^58, so
// that any sum of a customer's deliveries over decades fits in 64 bits.
inline constexpr Fen kMostPrice = 1'000'000'00;  // 1,000,000.00 yuan, exclusive

// A yuan text as fen: an optional minus sign, digits (commas between them
// allowed, as reports print them), and at most two decimals after a point;
// blanks around it are passed over. "3.5" -> 350, "-50" -> -5000,
// "1,234.00" -> 123400. Nothing for anything else (an empty text, "3.505",
// "1e3", "¥3", "--1") or for an amount of kMostFen or more either way.
std::optional<Fen> parseYuan(std::string_view text);

// "1234.00", "-2.50", "0.00": as stored in the files, which keep their
// format; never shown.
Text yuanText(Fen fen);
// "1,234.00", "-52.50": every amount a window shows or a page prints (the
// labels, the lines under the boxes, the notes, the previews, the reports),
// so that one figure reads alike wherever it stands.
Text yuanGroupedText(Fen fen);

}  // namespace songhuo
