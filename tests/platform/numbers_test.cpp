/*
 * Checks both directions between numbers and decimal text: numberToText on doubles and a 64-bit
 * integer, toInteger on text that may be malformed or out of range.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

namespace songhuo {
namespace {

TEST(Numbers, WholeNumbersHaveNoPointOrExponent) {
    EXPECT_EQ(numberToText(70.0), "70");
    EXPECT_EQ(numberToText(-5.0), "-5");
    EXPECT_EQ(numberToText(0.0), "0");
    // Negative zero loses its sign.
    EXPECT_EQ(numberToText(-0.0), "0");
    EXPECT_EQ(numberToText(4294967294.0), "4294967294");
    EXPECT_EQ(numberToText(std::int64_t{-2147483648}), "-2147483648");
    EXPECT_EQ(numberToText(2.5), "2.5");
}

TEST(Numbers, ToIntegerReadsDecimalText) {
    // Leading blanks and one sign are taken, then digits up to the first other character; no
    // digits give 0. Values beyond 32 bits stop at the nearer limit: 4294967294 gives 2147483647,
    // not a wrapped -2.
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"", 0},           {"0", 0},          {"70", 70},
        {"007", 7},        {"-030", -30},     {"+5", 5},
        {"-0", 0},         {"  12", 12},      {"\t-3", -3},
        {"12ab", 12},      {"abc", 0},        {"-", 0},
        {"1 2", 1},        {"+-1", 0},        {"2147483647", 2147483647},
        {"2147483648", 2147483647},           {"99999999999999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},     {"-2147483649", -2147483647 - 1},
        {"4294967294", 2147483647},           {"１２", 0},  // full-width digits are no digits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toInteger(encodeGbk(c.text).value()), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace songhuo
