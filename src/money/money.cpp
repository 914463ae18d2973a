/*
 * Converts between typed yuan and whole fen in integers alone. Reading strips the blanks and the
 * sign, then gathers the yuan digits and up to two decimals, and gives up at the first character
 * that does not fit. Writing splits the magnitude by 100 and puts the sign in front; the plain and
 * the grouped form share one function and differ only in their commas.
 */
#include "money/money.h"

#include <algorithm>


namespace songhuo {

std::optional<Fen> parseYuan(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // The whole yuan: digits, or digits grouped by commas in threes as a
    // report prints them (1,234); "3,50" is no amount.
    const std::string_view whole = text.substr(0, std::min(text.find('.'), text.size()));
    const std::size_t firstComma = whole.find(',');
    if (firstComma != std::string_view::npos) {
        if (firstComma == 0 || firstComma > 3) return std::nullopt;
        for (std::size_t at = firstComma; at < whole.size(); at += 4) {
            if (whole[at] != ',' || whole.size() - at < 4) return std::nullopt;
        }
    }
    Fen yuan = 0;
    int digits = 0;
    std::size_t i = 0;
    for (; i < whole.size(); ++i) {
        const char c = text[i];
        if (c == ',' && firstComma != std::string_view::npos) continue;
        if (c < '0' || c > '9') return std::nullopt;
        yuan = yuan * 10 + (c - '0');
        // The count stops the loop before yuan could overflow. Leading zeros count too, so ten
        // digits are refused whatever their value.
        if (++digits > 9) return std::nullopt;
    }
    Fen fen = 0;
    if (i < text.size()) {  // the point
        const std::string_view decimals = text.substr(i + 1);
        if (decimals.empty() || decimals.size() > 2) return std::nullopt;
        for (const char c : decimals) {
            if (c < '0' || c > '9') return std::nullopt;
        }
        // A single decimal is tenths of a yuan: "3.5" gives 5 * 10 = 50 fen, 350 in all.
        fen = (decimals[0] - '0') * 10 + (decimals.size() == 2 ? decimals[1] - '0' : 0);
        if (digits == 0) return std::nullopt;  // ".5": write 0.5
    } else if (digits == 0) {
        return std::nullopt;
    }
    const Fen total = yuan * 100 + fen;
    if (total >= kMostFen) return std::nullopt;
    // The sign is put back only here, so the limit above holds for both directions, and "-0" comes
    // out as plain 0.
    return negative ? -total : total;
}

namespace {

Text yuan(Fen fen, bool grouped) {
    const bool negative = fen < 0;
    // Below kMostFen times any sum the accounts make, the magnitude fits.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(fen) : static_cast<unsigned long long>(fen);
    const std::string digits = std::to_string(magnitude / 100);
    std::string whole;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, this one included, are a multiple of
        // three: in 1234 that is at i = 1. Without i > 0, 123 would become ",123".
        if (grouped && i > 0 && (digits.size() - i) % 3 == 0) whole += ',';
        whole += digits[i];
    }
    const unsigned cents = static_cast<unsigned>(magnitude % 100);
    Text out = negative ? "-" : "";
    out += whole;
    out += '.';
    // The two decimals are written digit by digit to keep the leading zero: -5 fen has magnitude /
    // 100 = 0 and cents 5, and gives "-0.05".
    out += static_cast<char>('0' + cents / 10);
    out += static_cast<char>('0' + cents % 10);
    return out;
}

}  // namespace

Text yuanText(Fen fen) { return yuan(fen, false); }
Text yuanGroupedText(Fen fen) { return yuan(fen, true); }

}  // namespace songhuo
