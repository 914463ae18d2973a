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

// Whole records end at a line end outside quotes; the records of the bytes
// up to there and of the rest, each parsed alone, are those of the whole.
TEST(CsvTest, WholeRecordsEndAtTheLastLineEndOutsideQuotes) {
    struct Case {
        std::string bytes;
        std::size_t whole;
    };
    const Case cases[] = {
        {"", 0},
        {"a,b", 0},
        {"a,b\r\n", 5},
        {"a,b\r\nc,d", 5},
        {"a\nb\n", 4},
        {"a,\"x\r\ny\"\r\n", 10},
        {"a,\"x\r\n", 0},
        {"a,\"x\"\"\r\n", 0},
        {"a,\"x\"\"\"\r\nb", 9},
        {"\xEF\xBB\xBFh\r\n\"open", 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wholeRecordsLength(c.bytes), c.whole) << c.bytes;
        std::vector<CsvRecord> pieces = parseCsv(std::string_view(c.bytes).substr(0, c.whole));
        for (CsvRecord& r : parseCsv(std::string_view(c.bytes).substr(c.whole))) pieces.push_back(std::move(r));
        EXPECT_EQ(pieces, parseCsv(c.bytes)) << c.bytes;
    }
}

}  // namespace
}  // namespace songhuo
