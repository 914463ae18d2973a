/*
 * Runs a table of texts through admitsIntegerEntry and compares each verdict with the expected
 * one.
 */
#include "platform/input_modes.h"

#include <gtest/gtest.h>

namespace songhuo {
namespace {

TEST(IntegerEntryTest, AdmitsOnlyAnOptionalMinusAndDigitsWithinTheSigned32BitRange) {
    // The empty text and a lone minus pass, though neither is a number yet. The limit is on the
    // value, not the length: 21 digits pass where leading zeros bring them to 2147483647.
    const struct {
        const char* text;
        bool admitted;
    } cases[] = {
        {"", true},           {"-", true},           {"0", true},
        {"70", true},         {"-5", true},          {"007", true},
        {"2147483647", true}, {"-2147483648", true}, {"000000000002147483647", true},
        {"2147483648", false}, {"-2147483649", false}, {"99999999999999999999", false},
        {"+5", false},        {"--5", false},        {"5-", false},
        {" 5", false},        {"5 ", false},         {"1,000", false},
        {"1.5", false},       {"1e3", false},        {"１２", false},  // full-width digits
        {"a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(admitsIntegerEntry(c.text), c.admitted) << '"' << c.text << '"';
}

}  // namespace
}  // namespace songhuo
