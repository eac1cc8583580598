// The tables' lookups over small written tables: by level or id, boss stages, factory top, quests by
// type, evolution forms by HP level and by model id.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/data/ArmorConfig.h"
#include "game/data/EvolutionConfig.h"
#include "game/data/FactoryConfig.h"
#include "game/data/FoodConfig.h"
#include "game/data/HpConfig.h"
#include "game/data/QuestConfig.h"
#include "game/data/StageConfig.h"
#include "tests/game/data/ConfigTablesFixture.h"

namespace Zorvale {
namespace {

// Each test states its own table text, so the expected numbers can be read beside it, apart from
// the default set of the base fixture.
class ConfigTablesTest : public testing::ConfigTablesFixture {
protected:
    // Writes the text and loads a fresh Table from it. Load() takes no path, so the name must be
    // the one Table itself reads. The result is returned by value, which requires Table to be
    // movable or copyable.
    template <class Table>
    Table Load(const std::string& name, const std::string& text) {
        WriteTable(name, text);
        Table table;
        table.Load();
        return table;
    }
};

TEST_F(ConfigTablesTest, StatAndFoodRowsAreFoundByLevel) {
    engine::LogCapture capture;
    auto hp = Load<HpConfig>("Export_Hp", "level,exp,value\n1,16.5,100\n2,24,122\n");
    ASSERT_NE(hp.GetConfig(2), nullptr);
    EXPECT_EQ(hp.GetConfig(2)->exp, 24);
    EXPECT_EQ(hp.GetConfig(2)->value, 122);
    // Experience may have a fraction. 16.5 is exact in binary, so plain equality is enough.
    EXPECT_EQ(hp.GetConfig(1)->exp, 16.5);
    EXPECT_EQ(hp.GetConfig(3), nullptr);
    // A level below the first row finds nothing; it is not moved up to level 1.
    EXPECT_EQ(hp.GetConfig(0), nullptr);
    // The two pointers must be equal, so the text id and the number lead to the same row.
    EXPECT_EQ(hp.GetConfig("2"), hp.GetConfig(2)) << "the id is the level in decimal";
    EXPECT_EQ(hp.MaxLevel(), 2);

    auto armor = Load<ArmorConfig>("Export_Armor", "level,exp,value\n1,5,0\n");
    EXPECT_EQ(armor.ResourcePath(), "Game/Configs/Export_Armor");
    // Zero is a proper value for a row and must not be taken for a missing one.
    EXPECT_EQ(armor.GetConfig(1)->value, 0);

    auto food = Load<FoodConfig>("Export_Food", "lv,exp\n1,10\n2,23\n3,53\n");
    ASSERT_NE(food.GetConfig(3), nullptr);
    EXPECT_EQ(food.GetConfig(3)->exp, 53);
    EXPECT_EQ(food.GetConfig(4), nullptr);
    EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(ConfigTablesTest, FactoryTopIsTheLargestLevel) {
    auto factory = Load<FactoryConfig>("Export_Factory", "lv,pieces\n1,10\n2,20\n3,30\n4,40\n5,50\n");
    EXPECT_FALSE(factory.IsMaxLevel(1));
    EXPECT_FALSE(factory.IsMaxLevel(4));
    EXPECT_TRUE(factory.IsMaxLevel(5));
    // A level beyond the table also counts as the top, so a caller does not go looking for a row
    // above it.
    EXPECT_TRUE(factory.IsMaxLevel(6));
    EXPECT_EQ(factory.GetConfig("4")->pieces, 40) << "the pieces of a level come by its id";
    EXPECT_EQ(factory.GetConfig(4)->pieces, 40);

    // The top is the largest lv, not the last row.
    auto unordered = Load<FactoryConfig>("Export_Factory", "lv,pieces\n1,10\n7,20\n3,30\n");
    // Level 3 is in the last row but below 7, so it is not the top.
    EXPECT_FALSE(unordered.IsMaxLevel(3));
    EXPECT_TRUE(unordered.IsMaxLevel(7));

    // This one is never loaded, which gives a table with no rows at all.
    FactoryConfig empty;
    EXPECT_TRUE(empty.IsMaxLevel(1)) << "without rows there is nothing to upgrade to";
}

TEST_F(ConfigTablesTest, StagesByIdAndBossesEveryTenth) {
    // The numbers in the row of stage 10 all differ, so two columns read in the wrong order would
    // show up below.
    auto stages = Load<StageConfig>(
        "Export_Stage",
        "mapId,modelId,lvHp,lvAttack,lvArmor,powerDesire,risky,factoryPieces,expAttack,expArmor,foodCreate,rHp,"
        "rAttack,rArmor\n"
        "1,Pet1_1,2,3,4,7,60,13,12.5,8,20,1,1,1\n"
        "10,Pet4_2,15,13,11,9,25,120,114,76,112,1.8,1.25,1.2\n");
    const StageConfigItem* boss = stages.GetConfig(10);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->modelId, "Pet4_2");
    EXPECT_EQ(boss->lvHp, 15);
    EXPECT_EQ(boss->lvAttack, 13);
    EXPECT_EQ(boss->lvArmor, 11);
    EXPECT_EQ(boss->powerDesire, 9);
    EXPECT_EQ(boss->risky, 25);
    EXPECT_EQ(boss->factoryPieces, 120);
    EXPECT_EQ(boss->expAttack, 114);
    EXPECT_EQ(boss->expArmor, 76);
    EXPECT_EQ(boss->foodCreate, 112);
    // The ratios are compared as floats because 1.8 and 1.2 have no exact binary form.
    EXPECT_FLOAT_EQ(boss->rHp, 1.8f);
    EXPECT_FLOAT_EQ(boss->rAttack, 1.25f);
    EXPECT_FLOAT_EQ(boss->rArmor, 1.2f);
    EXPECT_EQ(stages.GetConfig(1)->expAttack, 12.5);
    // Stage 2 lies between the two written ids; a gap gives null, not the nearest stage.
    EXPECT_EQ(stages.GetConfig(2), nullptr);

    // The rule works on the number alone and needs no loaded table. Stage 0 counts as a boss stage
    // too, being a multiple of ten.
    for (int stage : {0, 10, 20, 60}) EXPECT_TRUE(StageConfig::IsBossStage(stage)) << stage;
    for (int stage : {1, 9, 15, 59}) EXPECT_FALSE(StageConfig::IsBossStage(stage)) << stage;
}

TEST_F(ConfigTablesTest, QuestsByIdAndByTypeInFileOrder) {
    auto quests = Load<QuestConfig>("Export_Quest",
                                    "id,questType,value,reward\n"
                                    "4,Feed,10,5\n1,Roll12,1,6\n9,Feed,30,7\n2,Feed,80,8\n3,Nothing,5,5\n"
                                    "5,3,5,5\n6, Feed,5,5\n");
    ASSERT_NE(quests.GetConfig(9), nullptr);
    EXPECT_EQ(quests.GetConfig(9)->questType, QuestType::Feed);
    EXPECT_EQ(quests.GetConfig(9)->value, 30);
    EXPECT_EQ(quests.GetConfig(9)->reward, 7);

    // The order 4, 9, 2 is that of the file. Sorting by id would give 2, 4, 9.
    auto feeds = quests.GetQuests(QuestType::Feed);
    ASSERT_EQ(feeds.size(), 3u);
    EXPECT_EQ(feeds[0]->id, 4);
    EXPECT_EQ(feeds[1]->id, 9);
    EXPECT_EQ(feeds[2]->id, 2);
    EXPECT_TRUE(quests.GetQuests(QuestType::WatchAds).empty());

    // Only the member names as spelled are quest types; a number or a padded name is not.
    EXPECT_EQ(quests.GetConfig(3)->questType, QuestType::Undefined);
    // The type column of id 5 holds "3", which must not be turned into the member with that
    // number.
    EXPECT_EQ(quests.GetConfig(5)->questType, QuestType::Undefined);
    EXPECT_EQ(quests.GetConfig(6)->questType, QuestType::Undefined);
    // Rows with an unknown type are kept, not dropped, and can be asked for: here ids 3, 5 and 6.
    // Because of its leading space, id 6 is also missing from the feeds above.
    EXPECT_EQ(quests.GetQuests(QuestType::Undefined).size(), 3u);
}

// Adds an evolution table of two pets, loaded once per test. Pet3 has three forms from level 1;
// the first form of Pet5 starts at level 5, which leaves levels below it to ask about.
class EvolutionLookupTest : public ConfigTablesTest {
protected:
    void SetUp() override {
        // Must run first: it creates the folder, and an output stream does not create missing
        // directories.
        ConfigTablesTest::SetUp();
        WriteTable("Export_Evolution",
                   "petId,lv,modelId,name,bulletId,exploseId\n"
                   "Pet3,1,Pet3_1,Sproutlet,Bullet_Leaf,Explose_Leaf\n"
                   ",10,Pet3_2,Bushwalker,Bullet_Leaf,Explose_Leaf2\n"
                   ",20,Pet3_3,Bloomwarden,Bullet_Thorn,Explose_Leaf3\n"
                   "Pet5,5,Pet5_1,Zapbun,Bullet_Spark,Explose_Spark\n"
                   ",10,Pet5_2,Cracklehop,Bullet_Spark,Explose_Spark\n");
        // Reads the file just written, so it has to follow WriteTable.
        evolution_.Load();
    }
    EvolutionConfig evolution_;
};

TEST_F(EvolutionLookupTest, RecordsSpanOneLinePerForm) {
    const EvolutionConfigItem* pet3 = evolution_.GetConfig("Pet3");
    ASSERT_NE(pet3, nullptr);
    // The size is asserted before index 2 is used, so a short list ends the test instead of
    // reading past its end.
    ASSERT_EQ(pet3->evolutionStats.size(), 3u);
    const auto& third = pet3->evolutionStats[2];
    EXPECT_EQ(third.lv, 20);
    EXPECT_EQ(third.modelId, "Pet3_3");
    EXPECT_EQ(third.name, "Bloomwarden");
    EXPECT_EQ(third.bulletId, "Bullet_Thorn");
    EXPECT_EQ(third.exploseId, "Explose_Leaf3");
    // Five lines make two records, one per filled petId.
    EXPECT_EQ(evolution_.Count(), 2);
}

TEST_F(EvolutionLookupTest, FormByHpLevel) {
    struct Case {
        std::string pet;
        int level;
        std::string model;
    };
    // A form holds from its own level until the next one starts: 9 is still the first form, 10 is
    // the second, and 25 stays with the last, which began at 20. Below the first form the first is
    // used anyway, as for Pet3 at 0 and for Pet5 at 1.
    for (const Case& c : {Case{"Pet3", 1, "Pet3_1"}, Case{"Pet3", 9, "Pet3_1"}, Case{"Pet3", 10, "Pet3_2"},
                          Case{"Pet3", 19, "Pet3_2"}, Case{"Pet3", 25, "Pet3_3"}, Case{"Pet3", 0, "Pet3_1"},
                          Case{"Pet5", 1, "Pet5_1"}, Case{"Pet5", 10, "Pet5_2"}}) {
        const EvolutionConfig::Stat* form = evolution_.GetStat(c.pet, c.level);
        ASSERT_NE(form, nullptr) << c.pet << " " << c.level;
        EXPECT_EQ(form->modelId, c.model) << c.pet << " at HP level " << c.level;
    }
    // Only the level is forgiving; an unknown pet gives null.
    EXPECT_EQ(evolution_.GetStat("Pet9", 1), nullptr);
    EXPECT_EQ(evolution_.GetStat("pet3", 1), nullptr) << "pet ids compare case-sensitively";
}

TEST_F(EvolutionLookupTest, FormAndRowByModelId) {
    ASSERT_NE(evolution_.GetConfigByModel("Pet3_2"), nullptr);
    EXPECT_EQ(evolution_.GetConfigByModel("Pet3_2")->petId, "Pet3");
    // An id without an underscore is taken whole, so the pet id itself finds the row as well.
    EXPECT_EQ(evolution_.GetConfigByModel("Pet3"), evolution_.GetConfigByModel("Pet3_2"));
    EXPECT_EQ(evolution_.GetConfigByModel("Pet3_x_y"), evolution_.GetConfig("Pet3")) << "cut at the first underscore";
    // The part before the underscore is Pet4, which has no row in this table.
    EXPECT_EQ(evolution_.GetConfigByModel("Pet4_1"), nullptr);
    EXPECT_EQ(evolution_.GetConfigByModel(""), nullptr);

    const EvolutionConfig::Stat* form = evolution_.GetStat(std::string("Pet3_2"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->name, "Bushwalker");
    // The row of Pet3 exists, but none of its forms has this model id. Unlike the lookup by level,
    // this one does not fall back to a neighbouring form.
    EXPECT_EQ(evolution_.GetStat(std::string("Pet3_4")), nullptr);
    EXPECT_EQ(evolution_.GetStat(std::string("Pet3")), nullptr) << "a pet id is no form's model id";
}

}  // namespace
}  // namespace Zorvale
