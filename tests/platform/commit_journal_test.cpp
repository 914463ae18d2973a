#include "platform/commit_journal.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

// A redemption (vip.ini replaced, a line appended to 1001.txt) together with
// a file replaced in a subfolder.
CommitJournal example() {
    return {{{".songhuo-1.tmp", "vip.ini"}, {u8"送货流水/.songhuo-2.tmp", u8"送货流水/2024年5月.txt"}},
            {{"1001.txt", 14, "-30 物品：毛巾\r\n"_gbk}}};
}

TEST(CommitJournal, IsWrittenByteForByteAndReadBack) {
    const std::string expected = readBytes(fixture("journal/redemption-and-delivery-log"));
    EXPECT_EQ(encodeJournal(example()), expected);
    EXPECT_EQ(decodeJournal(expected), example());
    EXPECT_EQ(decodeJournal(encodeJournal({})), CommitJournal{});
}

// What a crash or a power cut can leave of a journal: any part of it, or
// its blocks garbled. None of it passes for a whole journal.
TEST(CommitJournal, AJournalNotWholeIsNoJournal) {
    const std::string whole = encodeJournal(example());
    for (std::size_t size = 0; size < whole.size(); ++size) {
        EXPECT_FALSE(decodeJournal(whole.substr(0, size))) << "cut to " << size;
    }
    for (std::size_t at = 0; at < whole.size(); ++at) {
        std::string garbled = whole;
        garbled[at] = static_cast<char>(garbled[at] ^ 0x20);
        EXPECT_FALSE(decodeJournal(garbled)) << "byte " << at << " changed";
    }
    std::string zeroed = whole;
    std::fill(zeroed.begin() + 40, zeroed.end(), '\0');
    EXPECT_FALSE(decodeJournal(zeroed));
    EXPECT_FALSE(decodeJournal(whole + "x"));
}

}  // namespace
}  // namespace songhuo
