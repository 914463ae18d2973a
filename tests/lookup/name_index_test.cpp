#include "lookup/name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace songhuo {
namespace {

Text gbk(const std::string& utf8) { return encodeGbk(utf8).value(); }

class NameIndexTest : public ::testing::Test {
protected:
    NameIndexTest() {
        for (const char* name : {"东街饭店", "东街饭馆", "西湖酒家", "东方红", "KFC肯德基", "Bob's Bar", "7号小吃", "兴",
                                 "绿茶馆", "佐々木", "（老）王记", "Café"}) {
            index.addCustomer(gbk(name));
        }
        index.addCards({{"1001", gbk("张三")}, {"1002", gbk("李四")}, {"10010", {}}, {"2001", gbk("王五")}});
    }

    // The rows the list shows for the typed text, best first.
    std::vector<std::string> rows(const std::string& typed, std::size_t limit = 10) const {
        std::vector<std::string> shown;
        for (const Choice& c : index.match(gbk(typed), limit)) shown.push_back(decodeGbk(c.row));
        return shown;
    }

    NameIndex index;
};

using Rows = std::vector<std::string>;

TEST_F(NameIndexTest, FindsNamesByAnyPartByPinyinAndByLatinLettersBestFirst) {
    const struct {
        std::string typed;
        Rows expected;
    } cases[] = {
        // Pinyin initials, whole syllables, and both mixed, from the first
        // character or further on; the characters themselves too.
        {"djfd", {"东街饭店"}},
        {"DJFD", {"东街饭店"}},
        {"dongjie", {"东街饭店", "东街饭馆"}},
        {"dongjfd", {"东街饭店"}},
        {"东jie", {"东街饭店", "东街饭馆"}},
        {"fandian", {"东街饭店"}},
        {"饭店", {"东街饭店"}},
        {"jfd", {"东街饭店"}},
        // Shorter names first among equals; a name that begins with the text
        // before one that holds it further on.
        {"dong", {"东方红", "东街饭店", "东街饭馆"}},
        {"东", {"东方红", "东街饭店", "东街饭馆"}},
        {"jia", {"西湖酒家"}},
        {"x", {"兴", "西湖酒家", "7号小吃"}},
        // The name exactly as typed comes first.
        {"东街饭店", {"东街饭店"}},
        {"东街饭", {"东街饭店", "东街饭馆"}},
        // A name of one character, by itself, its initial or its reading.
        {"兴", {"兴"}},
        {"xin", {"兴"}},
        {"xing", {"兴"}},
        // ü typed as v or as u.
        {"lv", {"绿茶馆"}},
        {"lucg", {"绿茶馆"}},
        // Latin letters without regard to case, full-width ones as plain
        // ones, marks left out; blanks and punctuation may be left out.
        {"kfc", {"KFC肯德基"}},
        {"ｋｆｃ", {"KFC肯德基"}},
        {"kfckdj", {"KFC肯德基"}},
        {"kdj", {"KFC肯德基"}},
        {"bar", {"Bob's Bar"}},
        {"bob's bar", {"Bob's Bar"}},
        {"bobsbar", {"Bob's Bar"}},
        {"cafe", {"Café"}},
        {"lwj", {"（老）王记"}},
        {"wangji", {"（老）王记"}},
        // A character without a known reading: by itself, or passed over.
        {"々", {"佐々木"}},
        {"zuomu", {"佐々木"}},
        {"zm", {"佐々木"}},
        // Digits: names that hold them, and the cards that begin with them,
        // with their holders; a card typed whole comes first.
        {"7", {"7号小吃"}},
        {"7hxc", {"7号小吃"}},
        {"100", {"1001  张三", "1002  李四", "10010"}},
        {"1001", {"1001  张三", "10010"}},
        {"0", {}},
        {"2", {"2001  王五"}},
        // Nothing to offer.
        {"", {}},
        {"zzz", {}},
        {"djfdx", {}},
        {"dj fd", {}},
        {"1a", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(rows(c.typed), c.expected) << c.typed;
}

TEST_F(NameIndexTest, OffersNoMoreThanTheLimitAndTheBestOfAll) {
    for (int card = 1; card <= 500; ++card) index.addCard({"9" + std::to_string(card), {}});
    EXPECT_EQ(rows("9", 3), (Rows{"91", "92", "93"}));
    EXPECT_EQ(rows("95", 3), (Rows{"95", "950", "951"}));
    EXPECT_EQ(rows("dong", 1), (Rows{"东方红"}));
}

TEST_F(NameIndexTest, TakesWhatIsTypedInTheBoxAndKnowsExactlyWhichLedgersExist) {
    const std::vector<Choice> chosen = index.match(gbk("1001"), 1);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].text, "1001") << "the card alone goes into the box, not its holder";
    EXPECT_EQ(index.match(gbk("djfd"), 1), (std::vector<Choice>{{gbk("东街饭店"), gbk("东街饭店")}}));

    EXPECT_TRUE(index.hasCustomer(gbk("东街饭店")));
    EXPECT_FALSE(index.hasCustomer(gbk("东街饭店 ")));
    EXPECT_FALSE(index.hasCustomer(gbk("bob's bar"))) << "a ledger's name is matched byte for byte";
    EXPECT_EQ(index.customerCount(), 12u);
}

TEST_F(NameIndexTest, NewNamesJoinAndCardsTakeTheirLatestHolder) {
    index.addCustomer(gbk("东街饭店"));
    EXPECT_EQ(index.customerCount(), 12u);
    index.addCustomer(gbk("东街新店"));
    EXPECT_EQ(rows("djxd"), (Rows{"东街新店"}));
    EXPECT_TRUE(index.hasCustomer(gbk("东街新店")));

    index.addCard({"1001", gbk("赵六")});
    index.addCard({"1000", {}});
    EXPECT_EQ(rows("100"), (Rows{"1000", "1001  赵六", "1002  李四", "10010"}));
    index.addCards({{"3", gbk("甲")}, {"3", gbk("乙")}});
    EXPECT_EQ(rows("3"), (Rows{"3  乙"}));
    EXPECT_EQ(index.cardCount(), 6u);
}

}  // namespace
}  // namespace songhuo
