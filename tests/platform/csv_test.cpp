#include "platform/csv.h"

#include <gtest/gtest.h>

namespace songhuo {
namespace {

TEST(CsvTest, FieldsAreQuotedOnlyWhereTheyMustBe) {
    const struct {
        const char* field;
        const char* written;
    } cases[] = {
        {"东街饭店", "东街饭店"},
        {"", ""},
        {" 05 ", " 05 "},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"lf\nonly", "\"lf\nonly\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvField(c.field), c.written) << c.field;
        EXPECT_EQ(parseCsv(csvLine({c.field, "x"})), std::vector<CsvRecord>{CsvRecord({c.field, "x"})}) << c.field;
    }
}

TEST(CsvTest, ParsesWhatSpreadsheetsWrite) {
    EXPECT_EQ(parseCsv("\xEF\xBB\xBF" "a,b\r\n\r\n,\"\"\nlast"),
              (std::vector<CsvRecord>{{"a", "b"}, {"", ""}, {"last"}}));
    EXPECT_EQ(parseCsv("\"open,\r\nquote"), (std::vector<CsvRecord>{{"open,\r\nquote"}}));
    EXPECT_TRUE(parseCsv("").empty());
    EXPECT_TRUE(parseCsv("\xEF\xBB\xBF").empty());
}

}  // namespace
}  // namespace songhuo
