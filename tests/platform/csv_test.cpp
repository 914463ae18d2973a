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

// What a spreadsheet runs as a formula, and the text form of it.
TEST(CsvTest, FieldsASpreadsheetWouldRunAreWrittenAsText) {
    const struct {
        const char* field;
        const char* asText;  // the field itself where it is no formula
    } cases[] = {
        {"=1", "'=1"},         {"@SUM(A1)", "'@SUM(A1)"}, {"+1+1", "'+1+1"},   {"-2+3", "'-2+3"},
        {"\t东街", "'\t东街"}, {"\r东街", "'\r东街"},     {"=", "'="},         {"-1e5", "'-1e5"},
        {"+-5", "'+-5"},       {"-5.5.5", "'-5.5.5"},     {"-5", "-5"},        {"+86", "+86"},
        {"-0.5", "-0.5"},      {"-", "-"},               {"05", "05"},        {"A-1", "A-1"},
        {"东街+饭店", "东街+饭店"}, {" =1", " =1"},          {"'+1", "'+1"},      {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvTakenForFormula(c.field), std::string_view(c.field) != c.asText) << c.field;
        EXPECT_EQ(csvTextField(c.field), c.asText) << c.field;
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
