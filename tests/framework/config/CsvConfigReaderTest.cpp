// Records grouped by id over several lines, the cell cursor, and the number rules of the cells.
#include "framework/config/CsvConfigReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace KLOFramework::Config {
namespace {

using Texts = std::vector<std::string>;

TEST(CsvConfigReaderTest, LinesWithAnotherFieldCountAreSkipped) {
    CsvConfigReader reader("id,a,b\n1,a,b\n2,c\n2,d,e\n");
    ASSERT_TRUE(reader.Error().empty());
    EXPECT_EQ(reader.fieldCount(), 3);
    ASSERT_EQ(reader.idCount(), 2);
    EXPECT_EQ(reader.ReadString(), "1");
    EXPECT_EQ(reader.ReadString(), "a");
    EXPECT_EQ(reader.ReadString(), "b");
    EXPECT_EQ(reader.ReadString(), "2");
    EXPECT_EQ(reader.ReadString(), "d");
    EXPECT_EQ(reader.ReadString(), "e");
}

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

TEST(CsvConfigReaderTest, SameIdAgainContinuesTheRecordAndBlankCellsStayInArrays) {
    CsvConfigReader reader("id,lv,name\np1,1,x\np1,,y\n");
    ASSERT_EQ(reader.idCount(), 1);
    EXPECT_EQ(reader.ReadStringArr(), (Texts{"p1", "p1"}));
    EXPECT_EQ(reader.ReadIntArr(), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(reader.ReadStringArr(), (Texts{"x", "y"}));
}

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
    reader.Read();
    reader.Read();
    EXPECT_EQ(reader.currentIdPosition(), 1);
    EXPECT_EQ(reader.currentFieldPosition(), 0);
    EXPECT_TRUE(reader.HasNext());
    EXPECT_EQ(reader.Read(), "2");
    EXPECT_FALSE(reader.HasNext()) << "standing on the last cell";
    EXPECT_EQ(reader.Read(), "b");
    EXPECT_FALSE(reader.Next());
    EXPECT_EQ(reader.currentIdPosition(), 1);
    EXPECT_EQ(reader.currentFieldPosition(), 1);
    EXPECT_EQ(reader.Read(), "b") << "reading past the end stays on the last cell";
    EXPECT_FALSE(reader.Failed());
}

TEST(CsvConfigReaderTest, SingleColumnTableKeepsItsLastRecord) {
    CsvConfigReader reader("id\na\nb\n");
    std::vector<std::string> ids;
    while (reader.HasNext()) ids.push_back(reader.ReadString());
    EXPECT_EQ(ids, (Texts{"a", "b"}));
}

TEST(CsvConfigReaderTest, HeaderOnlyTableHasNoRecordsAndItsFirstReadFails) {
    CsvConfigReader reader("id,v\n");
    EXPECT_TRUE(reader.Error().empty());
    EXPECT_EQ(reader.idCount(), 0);
    EXPECT_TRUE(reader.HasNext());
    EXPECT_EQ(reader.ReadInt(), 0);
    EXPECT_TRUE(reader.Failed());
}

TEST(CsvConfigReaderTest, TextThatCannotBecomeRecordsSaysWhy) {
    EXPECT_FALSE(CsvConfigReader("").Error().empty());
    EXPECT_FALSE(CsvConfigReader(" \r\n ").Error().empty());
    CsvConfigReader orphan("id,v\n,1\n2,b\n");
    EXPECT_FALSE(orphan.Error().empty());
    EXPECT_EQ(orphan.idCount(), 0);
}

struct IntCase {
    const char* text;
    int64_t expected;
};

TEST(CsvConfigReaderTest, IntegerCells) {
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
    EXPECT_EQ(CsvConfigReader::ParseInt("2147483648"), 0) << "overflow does not parse";
    EXPECT_EQ(CsvConfigReader::ParseLong("2147483648"), 2147483648LL);
    EXPECT_EQ(CsvConfigReader::ParseLong("9223372036854775808"), 0);
}

struct RealCase {
    const char* text;
    double expected;
};

TEST(CsvConfigReaderTest, RealCells) {
    const RealCase cases[] = {
        {"1.5", 1.5}, {"-1.5", 0}, {"+1.5", 0}, {"1e3", 0}, {"", 0},   {" 1.5", 0}, {"1.5 ", 0},
        {"1,5", 0},   {"1.2.3", 0}, {".", 0},   {".5", 0.5}, {"2.", 2}, {"10", 10}, {"0.06", 0.06},
        {"1,000", 0}, {"inf", 0},  {"nan", 0},
    };
    for (const RealCase& c : cases) {
        EXPECT_EQ(CsvConfigReader::ParseDouble(c.text), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(CsvConfigReader::ParseFloat(c.text), static_cast<float>(c.expected)) << '"' << c.text << '"';
    }
}

TEST(CsvConfigReaderTest, ArrayReadsConvertEveryLineAndBlanksBecomeZero) {
    CsvConfigReader reader("id,i,l,f,d\nr,1,5000000000,0.5,1.25\n,,x,,\n,-3,2,1e3,2.5\n");
    reader.Read();
    EXPECT_EQ(reader.ReadIntArr(), (std::vector<int32_t>{1, 0, -3}));
    EXPECT_EQ(reader.ReadLongArr(), (std::vector<int64_t>{5000000000LL, 0, 2}));
    EXPECT_EQ(reader.ReadFloatArr(), (std::vector<float>{0.5f, 0.f, 0.f}));
    EXPECT_EQ(reader.ReadDoubleArr(), (std::vector<double>{1.25, 0.0, 2.5}));
}

TEST(CsvConfigReaderTest, QuotedCellsKeepCommas) {
    CsvConfigReader reader("id,text\n1,\"a, b\"\n");
    reader.Read();
    EXPECT_EQ(reader.ReadString(), "a, b");
}

}  // namespace
}  // namespace KLOFramework::Config
