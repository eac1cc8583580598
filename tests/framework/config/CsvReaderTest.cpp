// Line splitting (quotes, doubled quotes, empty fields, trimming), line endings, and the reader's lifecycle.
#include "framework/config/CsvReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/core/Log.h"
#include "tests/TestFolder.h"

namespace KLOFramework::Config {
namespace {

using Fields = std::vector<std::string>;

// Checks how CsvReader cuts text into lines and fields. A table of single lines covers the
// splitting rules, and the separate tests walk through longer texts, a caller's stream, a file and
// a whole data table. ReadNextRecord moves to the next line and decides what Fields() and
// FieldCount() give; both hold nothing before the first record and after the end. That is why the
// tests assert the read before they dereference Fields().
struct SplitCase {
    const char* line;
    bool trim;
    Fields expected;
};
// Shows the line in test listings instead of the case's bytes (which hold addresses).
void PrintTo(const SplitCase& c, std::ostream* os) { *os << "line [" << c.line << "]" << (c.trim ? " trimmed" : ""); }

// Each SplitCase in the list below becomes a test of its own, so one failing line does not hide
// the others.
class CsvReaderSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CsvReaderSplitTest, SplitsLikeTheFormatSays) {
    const SplitCase& c = GetParam();
    CsvReader reader{std::string_view(c.line)};
    // Set before the read, because the only record of this reader is split there.
    reader.TrimColumns = c.trim;
    ASSERT_TRUE(reader.ReadNextRecord());
    EXPECT_EQ(*reader.Fields(), c.expected) << "line: " << c.line;
}

// Each comma outside quotes separates two fields, so "," gives two empty ones. In the \"hi\" case
// the first quote opens the field, each doubled quote stands for one, and the last quote before
// the comma closes it, which leaves "hi" with its quotes.
INSTANTIATE_TEST_SUITE_P(
    Lines, CsvReaderSplitTest,
    ::testing::Values(
        SplitCase{"a,b", false, {"a", "b"}},
        SplitCase{"a,", false, {"a", ""}},
        SplitCase{",a", false, {"", "a"}},
        SplitCase{"a,,b", false, {"a", "", "b"}},
        SplitCase{",", false, {"", ""}},
        SplitCase{",,", false, {"", "", ""}},
        SplitCase{"a,\"b,c\",d", false, {"a", "b,c", "d"}},
        SplitCase{"\"\"\"hi\"\"\",x", false, {"\"hi\"", "x"}},
        SplitCase{" 12 , 3", false, {" 12 ", " 3"}},
        SplitCase{" 12 , 3", true, {"12", "3"}},
        SplitCase{"\"x\"", false, {"x"}},
        SplitCase{"\"\",x", false, {"", "x"}},
        SplitCase{"a,\"\"", false, {"a", ""}},
        SplitCase{"\"x\",", false, {"x", ""}},
        // A quote followed by something else than a quote or comma stays in the value.
        SplitCase{"\"a\"b\",c", false, {"a\"b", "c"}},
        // Quotes inside an unquoted field are ordinary characters.
        SplitCase{"ab\"c,d", false, {"ab\"c", "d"}},
        // An unterminated quote runs to the end of the line.
        SplitCase{"\"abc,d", false, {"abc,d"}},
        // Trimming applies to quoted fields too, after the quotes are taken off.
        SplitCase{"\" a \",b", true, {"a", "b"}}));

// An empty line gives a present but empty list, with a count of 0. That differs from the end of
// the text, where there is no list at all.
TEST(CsvReaderTest, EmptyLineGivesNoFieldsButIsARecord) {
    CsvReader reader{std::string_view("a\n\nb")};
    ASSERT_TRUE(reader.ReadNextRecord());
    ASSERT_TRUE(reader.ReadNextRecord());
    ASSERT_TRUE(reader.Fields().has_value());
    EXPECT_TRUE(reader.Fields()->empty());
    EXPECT_EQ(reader.FieldCount(), 0);
    ASSERT_TRUE(reader.ReadNextRecord());
    EXPECT_EQ(*reader.Fields(), Fields{"b"});
}

// The pair "\r\n" must count as one ending; taken as two, it would put an empty record between the
// first two.
TEST(CsvReaderTest, AllLineEndingsSplitLinesAndLastLineNeedsNone) {
    CsvReader reader{std::string_view("a,1\r\nb,2\rc,3\nd,4")};
    std::vector<Fields> records;
    while (reader.ReadNextRecord()) records.push_back(*reader.Fields());
    EXPECT_EQ(records, (std::vector<Fields>{{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}));
}

// The line break wins over an open quote. The first line holds one unterminated field, "a,b"; the
// second starts afresh with c, so its quote is an ordinary character and its comma separates.
TEST(CsvReaderTest, QuotedFieldsNeverSpanLines) {
    CsvReader reader{std::string_view("\"a,b\nc\",d")};
    ASSERT_TRUE(reader.ReadNextRecord());
    EXPECT_EQ(*reader.Fields(), Fields{"a,b"});
    ASSERT_TRUE(reader.ReadNextRecord());
    EXPECT_EQ(*reader.Fields(), (Fields{"c\"", "d"}));
}

TEST(CsvReaderTest, FieldsAreNothingBeforeTheFirstRecordAndAfterTheEnd) {
    CsvReader reader{std::string_view("a,b\n")};
    EXPECT_FALSE(reader.Fields().has_value());
    EXPECT_FALSE(reader.FieldCount().has_value());
    ASSERT_TRUE(reader.ReadNextRecord());
    EXPECT_EQ(reader.FieldCount(), 2);
    // A trailing terminator does not make one more empty record.
    EXPECT_FALSE(reader.ReadNextRecord());
    EXPECT_FALSE(reader.Fields().has_value());
    EXPECT_FALSE(reader.FieldCount().has_value());
    // Reading on after the end is allowed and keeps returning false.
    EXPECT_FALSE(reader.ReadNextRecord());
}

TEST(CsvReaderTest, EarlierFieldsSurviveLaterRecords) {
    CsvReader reader{std::string_view("a,b\nc,d")};
    ASSERT_TRUE(reader.ReadNextRecord());
    // This is a copy, so it does not depend on what the reader holds after the next read.
    Fields first = *reader.Fields();
    ASSERT_TRUE(reader.ReadNextRecord());
    EXPECT_EQ(first, (Fields{"a", "b"}));
    EXPECT_EQ(*reader.Fields(), (Fields{"c", "d"}));
}

TEST(CsvReaderTest, ByteOrderMarkIsSkipped) {
    // If the three mark bytes stayed, they would become part of the first column's name and "id"
    // would not match. The hex escape ends at the i; a header starting with a letter from a to f
    // would be drawn into it.
    CsvReader reader{std::string_view("\xEF\xBB\xBFid,v\n1,2")};
    ASSERT_TRUE(reader.ReadNextRecord());
    EXPECT_EQ(*reader.Fields(), (Fields{"id", "v"}));
}

TEST(CsvReaderTest, CallersStreamIsReadFromItsStartAndLeftOpen) {
    std::istringstream in("x,y\n1,2\n");
    // Position 4 is the start of the second line, so getting "x,y" below shows that the reader
    // went back to the start.
    in.seekg(4);
    {
        CsvReader reader(in);
        EXPECT_EQ(reader.SourceType(), CsvReader::Type::Stream);
        ASSERT_TRUE(reader.ReadNextRecord());
        EXPECT_EQ(*reader.Fields(), (Fields{"x", "y"}));
        reader.Dispose();
        // The record "1,2" is still unread here; it is Dispose that ends the reading.
        EXPECT_FALSE(reader.ReadNextRecord());
    }
    // Clears any end or failure state left by the reading, since a failed stream would refuse
    // getline. The stream must work even after the reader is gone.
    in.clear();
    in.seekg(0);
    std::string line;
    EXPECT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "x,y");
}

TEST(CsvReaderTest, ReadIntoDataTableRewindsAndNamesColumnsFromTheFirstRecord) {
    CsvReader reader{std::string_view("id,name\n1,a\n2\n3,c,extra")};
    ASSERT_TRUE(reader.ReadNextRecord());
    ASSERT_TRUE(reader.ReadNextRecord());
    // Two records are already consumed, yet the table starts from the header again. Rows are
    // fitted to its two columns: "2" is filled up with an empty cell, and "3,c,extra" loses its
    // third.
    CsvDataTable table = reader.ReadIntoDataTable();
    EXPECT_EQ(table.Columns, (Fields{"id", "name"}));
    EXPECT_EQ(table.Rows, (std::vector<Fields>{{"1", "a"}, {"2", ""}, {"3", "c"}}));
}

TEST(CsvReaderTest, FileReaderReadsAnExistingFileAndRefusesAMissingOne) {
    const std::filesystem::path dir = zorvaletest::TestFolder("zorvale-csvreader");
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "table.csv";
    { std::ofstream(file) << "a,\"b,c\"\n"; }

    // The temporary stream above closes at the end of its statement, so the file is fully written
    // before it is opened here.
    std::optional<CsvReader> reader = CsvReader::FromFile(file.string());
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ(reader->SourceType(), CsvReader::Type::File);
    ASSERT_TRUE(reader->ReadNextRecord());
    EXPECT_EQ(*reader->Fields(), (Fields{"a", "b,c"}));

    engine::LogCapture capture;
    const std::string missing = (dir / "none.csv").string();
    // A path that cannot be read gives an empty optional and a logged error, so callers must test
    // the result before using it.
    EXPECT_FALSE(CsvReader::FromFile(missing).has_value());
    EXPECT_TRUE(capture.ContainsError("The file '" + missing + "' does not exist."));
    EXPECT_FALSE(CsvReader::FromFile(dir.string()).has_value()) << "a folder is no file";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace KLOFramework::Config
