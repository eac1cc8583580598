// Loading tables from text assets: items by id and position, multi-line records, and every failure path.
#include "framework/config/Configs.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "framework/EnumNames.h"
#include "framework/KLOHelper.h"
#include "framework/config/ConfigColumns.h"
#include "tests/TestFolder.h"

namespace KLOFramework::Config {
namespace {

// Checks how config tables are loaded from CSV text under the resource root into items that can be
// found by position and by id. The fixture makes a temporary folder the root, a test writes a
// table there, and Load then reads it. LevelItem gets its cells through a column table and
// FormsItem reads them by hand, which also covers records of several lines. LogCapture checks the
// reported errors, and the tests then check which items remain after a failure.
enum class Kind { Undefined = -1, Feed = 0, Roll12 = 1 };

}  // namespace
}  // namespace KLOFramework::Config

template <>
struct KLOFramework::EnumNames<KLOFramework::Config::Kind> {
    using Kind = KLOFramework::Config::Kind;
    static constexpr std::array<std::pair<Kind, std::string_view>, 3> entries{
        {{Kind::Undefined, "Undefined"}, {Kind::Feed, "Feed"}, {Kind::Roll12, "Roll12"}}};
};

namespace KLOFramework::Config {
namespace {

// The initial values show up only when an item is not read; a cell that cannot be parsed sets its
// own fallback.
struct LevelItem : IConfigItem {
    int32_t lv = 0;
    double exp = 0;
    Kind kind = Kind::Undefined;

    // Built once on first use and shared by all items. The columns read their cells in the order
    // listed, so that order has to match the file's header.
    static const ConfigColumns<LevelItem>& Columns() {
        static const ConfigColumns<LevelItem> columns{
            ConfigColumns<LevelItem>::Field("lv", &LevelItem::lv),
            ConfigColumns<LevelItem>::Field("exp", &LevelItem::exp),
            ConfigColumns<LevelItem>::Custom("kind", [](LevelItem& item, IConfigReader& r) {
                // Enums need a custom column because their text goes through EnumParse; an unknown
                // name gives Undefined.
                item.kind = KLOHelper::EnumParse(r.ReadString(), Kind::Undefined);
            }),
        };
        return columns;
    }
    void OnReadImpl(IConfigReader& reader) override { Columns().Read(*this, reader); }
    // The id is the text of lv, which is why lookups pass "2" and not 2.
    std::string GetId() const override { return std::to_string(lv); }
};

// Reads by hand, without a column table: one id column and two array columns.
struct FormsItem : IConfigItem {
    std::string petId;
    std::vector<int32_t> lv;
    std::vector<std::string> modelId;

    // The reader hands out cells in sequence, so these calls have to follow the column order of
    // the file.
    void OnReadImpl(IConfigReader& reader) override {
        petId = reader.ReadString();
        // Takes this column's cells from all lines of the record, not just the first.
        lv = reader.ReadIntArr();
        modelId = reader.ReadStringArr();
    }
    std::string GetId() const override { return petId; }
};

class LevelTable : public Configs<LevelItem> {
public:
    // The file name can be changed so that a test can ask for a table that does not exist.
    explicit LevelTable(std::string file = "Export_Level") : file_(std::move(file)) {}
    std::string FileName() const override { return file_; }

private:
    std::string file_;
};

class FormsTable : public Configs<FormsItem> {
public:
    std::string FileName() const override { return "Export_Forms"; }
};

class ConfigsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is shared by the whole process, so it is kept here and put back in TearDown.
        previousRoot_ = engine::Resources::Root();
        // One folder per test: CTest runs the tests of this suite in parallel processes.
        root_ = zorvaletest::TestFolder("zorvale-configs");
        // Removes what an interrupted earlier run may have left, so that no old table can be
        // loaded by mistake.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Game" / "Configs");
        engine::Resources::SetRoot(root_.string());
    }
    void TearDown() override {
        engine::Resources::SetRoot(previousRoot_);
        std::filesystem::remove_all(root_);
    }
    void WriteTable(const std::string& name, const std::string& text) {
        // Binary mode keeps line ends as written, which the \r\n case needs. The temporary stream
        // closes at the end of this statement, so the text is on disk before Load runs.
        std::ofstream(root_ / "Game" / "Configs" / (name + ".csv"), std::ios::binary) << text;
    }

    std::filesystem::path root_;
    std::string previousRoot_;
};

TEST_F(ConfigsTest, LoadsItemsInFileOrderAndById) {
    // The third row has a bad number and an unknown kind, yet it loads without an error.
    WriteTable("Export_Level", "lv,exp,kind\n1,10.5,Feed\n2,20,Roll12\n3,x,Nothing\n");
    engine::LogCapture capture;
    LevelTable table;
    table.Load();
    EXPECT_TRUE(capture.Errors().empty());
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(table.GetConfigAt(0)->lv, 1);
    EXPECT_EQ(table.GetConfigAt(0)->exp, 10.5);
    EXPECT_EQ(table.GetConfigAt(1)->kind, Kind::Roll12);
    EXPECT_EQ(table.GetConfigAt(2)->exp, 0) << "a bad number reads as 0";
    EXPECT_EQ(table.GetConfigAt(2)->kind, Kind::Undefined);
    ASSERT_NE(table.GetConfig("2"), nullptr);
    // Both lookups lead to the same item, not to two copies.
    EXPECT_EQ(table.GetConfig("2"), table.GetConfigAt(1));
    EXPECT_EQ(table.GetConfig("4"), nullptr);
    EXPECT_EQ(table.ResourcePath(), "Game/Configs/Export_Level");
}

TEST_F(ConfigsTest, IndexOutsideTheListIsLoggedAndGivesNothing) {
    WriteTable("Export_Level", "lv,exp,kind\n1,1,Feed\n");
    LevelTable table;
    table.Load();
    // Starts after Load, so the two errors counted are those of the two index lookups.
    engine::LogCapture capture;
    EXPECT_EQ(table.GetConfigAt(1), nullptr);
    EXPECT_EQ(table.GetConfigAt(-1), nullptr);
    EXPECT_EQ(capture.Errors().size(), 2u);
    EXPECT_TRUE(capture.ContainsError("Export_Level"));
}

TEST_F(ConfigsTest, MultiLineRecordsBecomeArrays) {
    // A line with an empty first cell continues the record above it, so these four lines make two
    // records.
    WriteTable("Export_Forms", "petId,lv,modelId\nPet1,1,Pet1_1\n,10,Pet1_2\n,20,Pet1_3\nPet2,1,Pet2_1\n");
    FormsTable table;
    table.Load();
    ASSERT_EQ(table.Count(), 2);
    const FormsItem* pet1 = table.GetConfig("Pet1");
    ASSERT_NE(pet1, nullptr);
    EXPECT_EQ(pet1->lv, (std::vector<int32_t>{1, 10, 20}));
    EXPECT_EQ(pet1->modelId, (std::vector<std::string>{"Pet1_1", "Pet1_2", "Pet1_3"}));
    EXPECT_EQ(table.GetConfig("Pet2")->modelId, (std::vector<std::string>{"Pet2_1"}));
}

TEST_F(ConfigsTest, MissingFileIsLoggedWithItsFullPathAndLeavesTheTableEmpty) {
    engine::LogCapture capture;
    LevelTable table("Export_Food");
    table.Load();
    EXPECT_TRUE(capture.ContainsError("Config file missing: 'Game/Configs/Export_Food'!"));
    EXPECT_EQ(table.Count(), 0);
    // Lookups still work after a failed load and find nothing.
    EXPECT_EQ(table.GetConfig("1"), nullptr);
}

TEST_F(ConfigsTest, RepeatedIdStopsTheLoadAndKeepsTheItemsBefore) {
    WriteTable("Export_Level", "lv,exp,kind\n1,1,Feed\n2,2,Feed\n1,3,Feed\n4,4,Feed\n");
    engine::LogCapture capture;
    LevelTable table;
    table.Load();
    // The third item has read its cells, so the cursor is on the first cell of the fourth record.
    EXPECT_TRUE(capture.ContainsError("Csv reader error! 'Export_Level' col:3 row0"));
    EXPECT_TRUE(capture.ContainsError("the id '1' is already taken"));
    // An item joins the list before its id is checked, so the third one is counted although its id
    // is refused.
    ASSERT_EQ(table.Count(), 3) << "the duplicate stays in the list";
    EXPECT_EQ(table.GetConfig("1")->exp, 1) << "but the id map keeps the first";
    // The load stopped at the duplicate, so the fourth row was never turned into an item.
    EXPECT_EQ(table.GetConfig("4"), nullptr);
}

TEST_F(ConfigsTest, RepeatedIdOnTheLastRecordReportsTheLastCell) {
    WriteTable("Export_Level", "lv,exp,kind\n1,1,Feed\n2,2,Feed\n1,3,Feed\n");
    engine::LogCapture capture;
    LevelTable table;
    table.Load();
    // With no further record to move to, the cursor stays on the cell read last. Both numbers
    // count from 0: the third record and its third cell.
    EXPECT_TRUE(capture.ContainsError("Csv reader error! 'Export_Level' col:2 row2"));
    EXPECT_EQ(table.Count(), 3);
}

TEST_F(ConfigsTest, TableWithoutARecordIsReportedAndStaysEmpty) {
    // Two ways to end up without a record: only blank lines below the header, or rows that are all
    // too short. The position is 0 and 0 because no cell has been read.
    const std::pair<const char*, const char*> cases[] = {
        {"lv,exp,kind\r\n\r\n", "the table has no rows below its header"},
        {"lv,exp,kind\n1,1\n2,2\n", "none of its 2 rows has the header's 3 cells"},
    };
    for (const auto& [text, why] : cases) {
        WriteTable("Export_Level", text);
        engine::LogCapture capture;
        LevelTable table;
        table.Load();
        EXPECT_TRUE(capture.ContainsError("Csv reader error! 'Export_Level' col:0 row0")) << text;
        EXPECT_TRUE(capture.ContainsError(why)) << text;
        EXPECT_EQ(table.Count(), 0);
    }
}

TEST_F(ConfigsTest, SkippedRowsAreLoggedWithTheTableAndTheirLine) {
    WriteTable("Export_Level", "\nlv,exp,kind\n1,1,Feed\n2,2\n3,3,Feed\n");
    engine::LogCapture capture;
    LevelTable table;
    table.Load();
    EXPECT_EQ(capture.Errors(),
              (std::vector<std::string>{"Config Export_Level: line 4 has 2 cells but the header has 3; the line is skipped"}));
    ASSERT_EQ(table.Count(), 2);
    // Only the short line is dropped; the rows after it still load.
    EXPECT_NE(table.GetConfig("3"), nullptr);
}

TEST_F(ConfigsTest, TextWithoutRecordsIsLoggedAndTheNextLoadStillWorks) {
    WriteTable("Export_Level", "   \n");
    engine::LogCapture capture;
    LevelTable table;
    table.Load();
    EXPECT_TRUE(capture.ContainsError("Csv reader error! 'Export_Level'"));
    EXPECT_TRUE(capture.ContainsError("no header line"));
    EXPECT_EQ(table.Count(), 0);

    // Uses the same table object again, to show that the failed load left nothing behind that
    // blocks the next one.
    WriteTable("Export_Level", "lv,exp,kind\n5,1,Feed\n");
    table.Load();
    EXPECT_EQ(table.Count(), 1);
}

TEST_F(ConfigsTest, ColumnCountThatDiffersFromTheRowTypeIsLogged) {
    // Each row matches its header, so none is skipped; the mismatch is between the two columns and
    // the three cells that LevelItem reads.
    WriteTable("Export_Level", "lv,exp\n1,1\n2,2\n");
    engine::LogCapture capture;
    LevelTable table;
    table.Load();
    EXPECT_TRUE(capture.ContainsError("Config Export_Level has 2 columns but a row reads 3 cells"));
}

TEST_F(ConfigsTest, ReloadReplacesTheItems) {
    WriteTable("Export_Level", "lv,exp,kind\n1,1,Feed\n2,2,Feed\n");
    LevelTable table;
    table.Load();
    WriteTable("Export_Level", "lv,exp,kind\n7,1,Feed\n");
    table.Load();
    ASSERT_EQ(table.Count(), 1);
    // The old id has to be gone from the id map too, not only from the list.
    EXPECT_EQ(table.GetConfig("1"), nullptr);
    EXPECT_NE(table.GetConfig("7"), nullptr);
}

TEST(ConfigColumnsTest, NamesColumnsInOrder) {
    const auto& columns = LevelItem::Columns();
    EXPECT_EQ(columns.Count(), 3);
    EXPECT_EQ(columns.Name(0), "lv");
    EXPECT_EQ(columns.Name(2), "kind");
    // An index past either end gives an empty name, so callers need no range check.
    EXPECT_EQ(columns.Name(3), "");
    EXPECT_EQ(columns.Name(-1), "");
}

}  // namespace
}  // namespace KLOFramework::Config
