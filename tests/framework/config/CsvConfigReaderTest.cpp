// Records grouped by id over several lines, the cell cursor, and the number rules of the cells.
#include "framework/config/CsvConfigReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace KLOFramework::Config {
namespace {

using Texts = std::vector<std::string>;

// Feeds short CSV texts to CsvConfigReader and checks what comes of them: the constructor groups
// the lines into records and reports trouble through Error() or the log, and a cursor then hands
// the cells out. A Read call takes what is under the cursor and moves on one field, so the reads
// in a test must follow the order of the header's columns. The array reads take one column over
// all lines of the current record. The Parse functions are static and are tested without a reader.
// Log checks need the LogCapture to exist before the reader is built.
TEST(CsvConfigReaderTest, LinesWithAnotherFieldCountAreSkippedAndLogged) {
    engine::LogCapture capture;
    CsvConfigReader reader("id,a,b\n1,a,b\n2,c\n2,d,e\n");
    ASSERT_TRUE(reader.Error().empty());
    EXPECT_EQ(capture.Errors(), (Texts{"Csv table: line 3 has 2 cells but the header has 3; the line is skipped"}));
    EXPECT_EQ(reader.fieldCount(), 3);
    ASSERT_EQ(reader.idCount(), 2);
    EXPECT_EQ(reader.ReadString(), "1");
    EXPECT_EQ(reader.ReadString(), "a");
    EXPECT_EQ(reader.ReadString(), "b");
    EXPECT_EQ(reader.ReadString(), "2");
    EXPECT_EQ(reader.ReadString(), "d");
    EXPECT_EQ(reader.ReadString(), "e");
}

// A line with an empty id cell belongs to the record above it. Three lines of p1 thus give lv as
// 1, 5, 10, and the next id starts a record whose arrays have one element.
TEST(CsvConfigReaderTest, RecordSpreadOverLinesFillsArrayColumns) {
    CsvConfigReader reader("id,lv,name\np1,1,x\n,5,y\n,10,z\np2,3,w\n");
    ASSERT_EQ(reader.idCount(), 2);
    EXPECT_EQ(reader.ReadString(), "p1");
    EXPECT_EQ(reader.ReadIntArr(), (std::vector<int32_t>{1, 5, 10}));
    EXPECT_EQ(reader.ReadStringArr(), (Texts{"x", "y", "z"}));
    EXPECT_EQ(reader.ReadString(), "p2");
    EXPECT_EQ(reader.ReadIntArr(), (std::vector<int32_t>{3}));
    EXPECT_EQ(reader.ReadStringArr(), (Texts{"w"}));
}

// The id column itself can be read as an array and then gives one "p1" for each line. The blank lv
// becomes 0 instead of being dropped, so index 1 means the second line in both arrays.
TEST(CsvConfigReaderTest, SameIdAgainContinuesTheRecordAndBlankCellsStayInArrays) {
    CsvConfigReader reader("id,lv,name\np1,1,x\np1,,y\n");
    ASSERT_EQ(reader.idCount(), 1);
    EXPECT_EQ(reader.ReadStringArr(), (Texts{"p1", "p1"}));
    EXPECT_EQ(reader.ReadIntArr(), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(reader.ReadStringArr(), (Texts{"x", "y"}));
}

// Only neighbouring lines with the same id are joined: the ids 1, 2, 1 make three records, the
// last of them a second record with id 1.
TEST(CsvConfigReaderTest, RepeatedIdOnALaterLineStartsANewRecord) {
    CsvConfigReader reader("id,v\n1,a\n2,b\n1,c\n");
    EXPECT_EQ(reader.idCount(), 3);
}

TEST(CsvConfigReaderTest, SurroundingBlanksOfTheWholeTextAreIgnored) {
    CsvConfigReader reader("\r\n  id,v\r\n1,a\r\n2,b\r\n\r\n  \n");
    EXPECT_EQ(reader.fieldCount(), 2);
    EXPECT_EQ(reader.idCount(), 2);
}

TEST(CsvConfigReaderTest, CursorWalksRecordsAndStopsOnTheLastCell) {
    CsvConfigReader reader("id,v\n1,a\n2,b\n");
    EXPECT_TRUE(reader.HasNext());
    // Two reads use up both cells of the first record, which leaves the cursor at record 1, field
    // 0. Positions count from zero.
    reader.Read();
    reader.Read();
    EXPECT_EQ(reader.currentIdPosition(), 1);
    EXPECT_EQ(reader.currentFieldPosition(), 0);
    EXPECT_TRUE(reader.HasNext());
    EXPECT_EQ(reader.Read(), "2");
    // HasNext turns false while "b" is still unread. It suits loops that read a whole record per
    // round; a loop reading one cell per round would miss the last cell of this table.
    EXPECT_FALSE(reader.HasNext()) << "standing on the last cell";
    EXPECT_EQ(reader.Read(), "b");
    EXPECT_FALSE(reader.Next());
    EXPECT_EQ(reader.currentIdPosition(), 1);
    EXPECT_EQ(reader.currentFieldPosition(), 1);
    EXPECT_EQ(reader.Read(), "b") << "reading past the end stays on the last cell";
    EXPECT_FALSE(reader.Failed());
}

// With one column, the last cell is also the start of the last record. HasNext must therefore stay
// true there until the cell has been read, or "b" would be lost.
TEST(CsvConfigReaderTest, SingleColumnTableKeepsItsLastRecord) {
    CsvConfigReader reader("id\na\nb\n");
    std::vector<std::string> ids;
    while (reader.HasNext()) ids.push_back(reader.ReadString());
    EXPECT_EQ(ids, (Texts{"a", "b"}));
}

struct LineCase {
    const char* text;
    const char* table;
    Texts errors;
    int records;
};

// The logged line is the line of the file: the header counts, and so do blank lines and the blanks
// trimmed off the front, whatever the line breaks.
TEST(CsvConfigReaderTest, SkippedLinesNameTheirLineInTheFileAndTheTable) {
    const LineCase cases[] = {
        {"id,v\n1,a\n2,b,c\n", "Export_Food",
         {"Config Export_Food: line 3 has 3 cells but the header has 2; the line is skipped"}, 1},
        {"\r\n\n  id,v\r\n1,a\r\n\r\nx\r\n2,b\r\n", "Export_Hp",
         {"Config Export_Hp: line 6 has 1 cells but the header has 2; the line is skipped"}, 2},
        {"\rid,v\r1\r2,b\r,,\n", "",
         {"Csv table: line 3 has 1 cells but the header has 2; the line is skipped",
          "Csv table: line 5 has 3 cells but the header has 2; the line is skipped"}, 1},
        {"id,v\n1,a\n\n\n2,b\n", "Export_Quest", {}, 2},
    };
    for (const LineCase& c : cases) {
        engine::LogCapture capture;
        CsvConfigReader reader(c.text, c.table);
        // The whole list is compared, so a message for a blank line would fail the case as well.
        EXPECT_EQ(capture.Errors(), c.errors) << c.text;
        EXPECT_EQ(reader.idCount(), c.records) << c.text;
    }
}

// Without records the cursor rule would call the table unfinished for ever while every read fails.
TEST(CsvConfigReaderTest, TableWithoutARecordEndsAtOnceAndSaysWhy) {
    struct Case {
        const char* text;
        const char* error;
    };
    // In the last case the rows have 2, 1 and 4 cells against a header of 3, so each is skipped
    // and no record remains. That gives another error than a table with nothing below its header.
    const Case cases[] = {
        {"id,v\n", "the table has no rows below its header"},
        {"id,v\r\n\r\n", "the table has no rows below its header"},
        {"id,a,b\n1,2\n3\n4,5,6,7\n", "none of its 3 rows has the header's 3 cells"},
    };
    for (const Case& c : cases) {
        engine::LogCapture capture;
        CsvConfigReader reader(c.text);
        EXPECT_EQ(reader.Error(), c.error) << c.text;
        EXPECT_EQ(reader.idCount(), 0);
        EXPECT_FALSE(reader.HasNext()) << c.text;
        int reads = 0;
        // The limit of 10 turns a HasNext that never ends into a failed check instead of a hanging
        // test.
        while (reader.HasNext() && reads < 10) {
            reader.ReadString();
            ++reads;
        }
        EXPECT_EQ(reads, 0);
    }
}

TEST(CsvConfigReaderTest, TextThatCannotBecomeRecordsSaysWhy) {
    EXPECT_FALSE(CsvConfigReader("").Error().empty());
    EXPECT_FALSE(CsvConfigReader(" \r\n ").Error().empty());
    // The line ",1" has no record above it to continue. This fails the whole table: the good line
    // "2,b" gives no record either.
    CsvConfigReader orphan("id,v\n,1\n2,b\n");
    EXPECT_FALSE(orphan.Error().empty());
    EXPECT_EQ(orphan.idCount(), 0);
}

struct IntCase {
    const char* text;
    int64_t expected;
};

TEST(CsvConfigReaderTest, IntegerCells) {
    // The expected values here all fit in 32 bits, so one table serves both parsers. Blanks and
    // tabs around a number are accepted, but not within it. A cell that does not parse gives 0,
    // the same result as a real zero.
    const IntCase cases[] = {
        {"42", 42},   {" 42", 42},  {"42 ", 42},  {"\t-7\t", -7}, {"+5", 5},   {"-0", 0},
        {"", 0},      {"-", 0},     {"+", 0},     {"+-5", 0},     {"--5", 0},  {"4 2", 0},
        {"1.5", 0},   {"1e3", 0},   {"0x10", 0},  {"abc", 0},     {"12a", 0},  {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", -2147483648LL},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(CsvConfigReader::ParseInt(c.text), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(CsvConfigReader::ParseLong(c.text), c.expected) << '"' << c.text << '"';
    }
    // The value is one above the 32-bit maximum. ParseInt gives 0 and does not wrap to a negative
    // number, while ParseLong keeps it; the last check does the same one above the 64-bit maximum.
    EXPECT_EQ(CsvConfigReader::ParseInt("2147483648"), 0) << "overflow does not parse";
    EXPECT_EQ(CsvConfigReader::ParseLong("2147483648"), 2147483648LL);
    EXPECT_EQ(CsvConfigReader::ParseLong("9223372036854775808"), 0);
}

struct RealCase {
    const char* text;
    double expected;
};

TEST(CsvConfigReaderTest, RealCells) {
    // Real cells are stricter than integer cells: signs, surrounding blanks and exponents give 0,
    // so " 42" is a good integer but " 1.5" is not a good real. Digits may be absent on one side
    // of the point, but not on both.
    const RealCase cases[] = {
        {"1.5", 1.5}, {"-1.5", 0}, {"+1.5", 0}, {"1e3", 0}, {"", 0},   {" 1.5", 0}, {"1.5 ", 0},
        {"1,5", 0},   {"1.2.3", 0}, {".", 0},   {".5", 0.5}, {"2.", 2}, {"10", 10}, {"0.06", 0.06},
        {"1,000", 0}, {"inf", 0},  {"nan", 0},
    };
    for (const RealCase& c : cases) {
        EXPECT_EQ(CsvConfigReader::ParseDouble(c.text), c.expected) << '"' << c.text << '"';
        // The comparison is exact, so the expected value is narrowed first: 0.06 as a float is not
        // equal to 0.06 as a double.
        EXPECT_EQ(CsvConfigReader::ParseFloat(c.text), static_cast<float>(c.expected)) << '"' << c.text << '"';
    }
}

TEST(CsvConfigReaderTest, ArrayReadsConvertEveryLineAndBlanksBecomeZero) {
    CsvConfigReader reader("id,i,l,f,d\nr,1,5000000000,0.5,1.25\n,,x,,\n,-3,2,1e3,2.5\n");
    // Steps over the id, so that the four array reads meet the columns i, l, f and d in turn.
    reader.Read();
    EXPECT_EQ(reader.ReadIntArr(), (std::vector<int32_t>{1, 0, -3}));
    EXPECT_EQ(reader.ReadLongArr(), (std::vector<int64_t>{5000000000LL, 0, 2}));
    EXPECT_EQ(reader.ReadFloatArr(), (std::vector<float>{0.5f, 0.f, 0.f}));
    EXPECT_EQ(reader.ReadDoubleArr(), (std::vector<double>{1.25, 0.0, 2.5}));
}

// Unless the quotes protect the comma, this line would have 3 cells against a header of 2 and
// would be skipped.
TEST(CsvConfigReaderTest, QuotedCellsKeepCommas) {
    CsvConfigReader reader("id,text\n1,\"a, b\"\n");
    reader.Read();
    EXPECT_EQ(reader.ReadString(), "a, b");
}

}  // namespace
}  // namespace KLOFramework::Config
