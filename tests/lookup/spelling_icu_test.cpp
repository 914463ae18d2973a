// The completion's table of blanks and punctuation against ICU's character
// properties, which it is made from. Linux only: the Windows build has no ICU.
#include <gtest/gtest.h>

#include <unicode/uchar.h>

#include "lookup/spelling.h"

namespace songhuo {
namespace {

TEST(SpellingAgainstIcu, BlanksAndPunctuationAreIcusForEveryCharacter) {
    int differences = 0;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const auto u = static_cast<UChar32>(c);
        const bool icu = c < 0x80 ? !u_isalnum(u) : u_ispunct(u) || u_isUWhiteSpace(u);
        if (isBlankOrPunctuation(c) != icu && ++differences <= 20) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << ": ICU says " << icu;
        }
    }
    EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace songhuo
