// The CSV reader's quoting and line rules, cell by cell.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/localisation/CSVReader.h"

namespace {

using Rows = std::vector<CSVReader::Row>;

// Rebuilds the rows through the index accessors, so RowCount, GetRowElementCount and GetRowElement
// are exercised together with the parser.
Rows Read(const std::string& text) {
    CSVReader reader;
    reader.LoadFromText(text);
    Rows rows;
    for (int r = 0; r < reader.RowCount(); ++r) {
        CSVReader::Row row;
        for (int c = 0; c < reader.GetRowElementCount(r); ++c) row.emplace_back(reader.GetRowElement(r, c));
        rows.push_back(row);
    }
    return rows;
}

struct ParseCase {
    const char* name;
    std::string text;
    Rows rows;
};

class CSVParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CSVParseTest, GivesTheCellsOfEachRow) {
    EXPECT_EQ(Read(GetParam().text), GetParam().rows);
    // The static parse of the same text, with the load's line end added, agrees.
    std::string text = GetParam().text;
    // Every case needs a non-empty text, because back() on an empty string is undefined. Only
    // NoFinalNewline gets a line end added here.
    if (text.back() != '\n') text.push_back('\n');
    Rows rows;
    CSVReader::ParseText(rows, text);
    EXPECT_EQ(rows, GetParam().rows);
}

// In the quote cases the outer pair delimits the cell and each doubled pair inside stands for one
// quote: four quotes give one, six give two. A quote opens a quoted cell only as the cell's very
// first unit, so a leading space makes the quotes ordinary text. The case names become test names,
// which must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CSVParseTest,
    ::testing::Values(
        ParseCase{"TwoQuotesAreEmpty", "\"\",b\n", {{"", "b"}}},
        ParseCase{"FourQuotesHoldOne", "\"\"\"\",b\n", {{"\"", "b"}}},
        ParseCase{"SixQuotesHoldTwo", "\"\"\"\"\"\"\n", {{"\"\""}}},
        ParseCase{"DoubledQuoteInside", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
        ParseCase{"QuotedSeparatorsAndLineEnds", "\"a,b\r\nc\rd\ne\",z\n", {{"a,b\r\nc\rd\ne", "z"}}},
        ParseCase{"TrailingComma", "a,\n", {{"a", ""}}},
        ParseCase{"EmptyLineIsOneEmptyCell", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        ParseCase{"CrLf", "a,b\r\nc\r\n", {{"a", "b"}, {"c"}}},
        ParseCase{"Lf", "a,b\nc\n", {{"a", "b"}, {"c"}}},
        ParseCase{"Cr", "a,b\rc\r", {{"a", "b"}, {"c"}}},
        ParseCase{"SpaceBeforeQuoteIsUnquoted", " \"a\",b\n", {{" \"a\"", "b"}}},
        ParseCase{"UnitsAfterClosingQuoteDropped", "\"a\"x,b\n", {{"a", "b"}}},
        ParseCase{"NoFinalNewline", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        ParseCase{"QuoteInsideUnquotedCellIsOrdinary", "a\"b,c\n", {{"a\"b", "c"}}},
        ParseCase{"SpacesStay", " a , b \n", {{" a ", " b "}}},
        ParseCase{"Utf8Untouched", "ключ,\"日本語, ไทย\"\n", {{"ключ", "日本語, ไทย"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CSVReader, CellsOutOfRangeThrowInsteadOfReadingPastTheRow) {
    CSVReader reader;
    reader.LoadFromText("a,b\nc\n");
    EXPECT_EQ(reader.GetRowElementCount(1), 1);
    // Row 1 holds only "c", so column 1 is out of range there although row 0 has it. Row 2 does
    // not exist, as the final line end opens no further row.
    EXPECT_THROW(reader.GetRowElement(1, 1), std::out_of_range);
    EXPECT_THROW(reader.GetRowElementCount(2), std::out_of_range);
}

TEST(CSVReader, ColumnCountIsTheLongestRow) {
    CSVReader reader;
    EXPECT_EQ(reader.ColumnCount(), 0);
    // The longest row sits in the middle, so a count taken from the first or last row would give 1
    // or 2 instead of 3.
    reader.LoadFromText("a\nb,c,d\ne,f\n");
    EXPECT_EQ(reader.RowCount(), 3);
    EXPECT_EQ(reader.ColumnCount(), 3);
    // A second load replaces the first: the counts fall to 1 and 1 rather than growing.
    reader.LoadFromText("x\n");
    EXPECT_EQ(reader.RowCount(), 1);
    EXPECT_EQ(reader.ColumnCount(), 1);
}

TEST(CSVReader, AnUnclosedQuoteRunsToTheEndAndWarns) {
    eng::LogCapture log;
    // With no closing quote, commas and line ends become part of the cell. The "\n" at its end is
    // the one the load appends to a text that lacks it.
    EXPECT_EQ(Read("a,\"open,b\nc,d"), (Rows{{"a", "open,b\nc,d\n"}}));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "never closed"));
    log.Clear();
    Read("a,\"closed\"\n");
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
}

TEST(CSVReader, TheSelfCheckSampleParsesAsItsCellsSay) {
    EXPECT_TRUE(CSVReader::Test());
    Rows rows;
    // ParseText is called directly on a text without a final line end, so the last row has to be
    // closed by the end of the text.
    CSVReader::ParseText(rows, "id,en,fr\ntest_id,English Test,\"Francais test's\"");
    EXPECT_EQ(rows, (Rows{{"id", "en", "fr"}, {"test_id", "English Test", "Francais test's"}}));
}

TEST(CSVReader, ParseFieldAndLineReportWhatTheyConsumed) {
    std::string cell;
    // The result is the number of units consumed, not a position, and it leaves out the separator.
    // The quoted cell spans units 0 to 5, giving 6; starting at 2, "ab" gives 2, not 4.
    EXPECT_EQ(CSVReader::ParseField(cell, "\"a\"\"b\",c", 0), 6u);
    EXPECT_EQ(cell, "a\"b");
    EXPECT_EQ(CSVReader::ParseField(cell, "x,ab\n", 2), 2u);
    EXPECT_EQ(cell, "ab");
    CSVReader::Row row;
    // A line's count does include its line end: "a,b" is three units and "\r\n" adds two.
    EXPECT_EQ(CSVReader::ParseLine(row, "a,b\r\nc", 0), 5u);
    EXPECT_EQ(row, (CSVReader::Row{"a", "b"}));
}

} // namespace
