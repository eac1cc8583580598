// Which bus the game's models announce on: list entries however they were made, the models of a
// restarted game, and models made on their own outside any registry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/models/ModelManager.h"
#include "tests/game/models/ModelsFixture.h"

namespace Zorvale::testing {
namespace {

using KLOFramework::MVC::DataChangedEvent;
using KLOFramework::MVC::EventBase;
using KLOFramework::MVC::EventManager;
using KLOFramework::MVC::EventTypeBase;
using KLOFramework::MVC::ModelBase;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// Each data-changed event of the listened types, as its sender and "Type.dataChanged:DataName".
class SenderLog {
public:
    void Listen(ZVGame& game, const EventTypeBase& type) {
        game.eventManager.Listen(type, EventManager::EventListener([this](const EventBase& e) {
                                     const auto& changed = static_cast<const DataChangedEvent&>(e);
                                     entries.emplace_back(e.sender(),
                                                          e.eventType().name() + ":" + changed.dataName());
                                 }));
    }
    std::vector<std::pair<const void*, std::string>> entries;
};

const void* Sender(const ModelBase& model) { return &model; }

struct EntryCase {
    const char* name;
    std::map<std::string, std::string> records;
    const EventTypeBase* type;
    // Finds (or adds) the entry, changes one of its properties and returns it.
    std::function<const ModelBase*(ModelManager&)> change;
    const char* expected;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

const char* const kStageRecord = R"({"_models":[{"_id":1,"_isWin":false}]})";
const char* const kQuestRecord = R"({"_models":[{"_id":3,"_counter":1,"_isClaim":false}]})";

const ModelBase* WinStage(ModelManager& m, int id) {
    StageModel* stage = m.stageListModel->GetStage(id);
    stage->SetIsWin(true);
    return stage;
}
const ModelBase* CountQuest(ModelManager& m, int id) {
    QuestModel* quest = m.questListModel->GetQuest(id);
    quest->SetCounter(4);
    return quest;
}

const std::vector<EntryCase> kEntryCases{
    {"StageFromTheTable", {}, &StageModel::dataChangedEvent, [](ModelManager& m) { return WinStage(m, 1); },
     "StageModel.dataChanged:IsWin"},
    {"StageFromARecord", {{"KLO_MVC_STAGELISTMODEL", kStageRecord}}, &StageModel::dataChangedEvent,
     [](ModelManager& m) { return WinStage(m, 1); }, "StageModel.dataChanged:IsWin"},
    {"StageTheRecordLacked", {{"KLO_MVC_STAGELISTMODEL", kStageRecord}}, &StageModel::dataChangedEvent,
     [](ModelManager& m) { return WinStage(m, 2); }, "StageModel.dataChanged:IsWin"},
    {"QuestFromTheTable", {}, &QuestModel::dataChangedEvent, [](ModelManager& m) { return CountQuest(m, 3); },
     "QuestModel.dataChanged:Counter"},
    {"QuestFromARecord", {{"KLO_MVC_QUESTLISTMODEL", kQuestRecord}}, &QuestModel::dataChangedEvent,
     [](ModelManager& m) { return CountQuest(m, 3); }, "QuestModel.dataChanged:Counter"},
    {"QuestTheRecordLacked", {{"KLO_MVC_QUESTLISTMODEL", kQuestRecord}}, &QuestModel::dataChangedEvent,
     [](ModelManager& m) { return CountQuest(m, 1); }, "QuestModel.dataChanged:Counter"},
    {"PetAdded", {}, &PetModel::dataChangedEvent,
     [](ModelManager& m) -> const ModelBase* {
         auto pet = std::make_shared<PetModel>("Pet3", 0);
         m.petListModel->AddPet(pet);
         pet->SetLvHp(2);
         return pet.get();
     },
     "PetModel.dataChanged:LvHp"},
    {"PetFromARecord",
     {{"KLO_MVC_PETLISTMODEL",
       R"({"_models":[{"_petId":"Pet2","_slotId":0,"_lvHp":1,"_lvAttack":1,"_lvArmor":1}],"_currentSlotId":0})"}},
     &PetModel::dataChangedEvent,
     [](ModelManager& m) -> const ModelBase* {
         PetModel* pet = m.petListModel->PetList().at(0).get();
         pet->SetLvHp(2);
         return pet;
     },
     "PetModel.dataChanged:LvHp"},
    {"FoodAdded", {}, &FoodModel::dataChangedEvent,
     [](ModelManager& m) -> const ModelBase* {
         auto food = std::make_shared<FoodModel>(2, 5);
         m.foodListModel->AddFood(food);
         food->SetLevel(3);
         return food.get();
     },
     "FoodModel.dataChanged:Level"},
    {"FoodFromARecord", {{"KLO_MVC_FOODLISTMODEL", R"({"_models":[{"_level":2,"_slotId":5}]})"}},
     &FoodModel::dataChangedEvent,
     [](ModelManager& m) -> const ModelBase* {
         FoodModel* food = m.foodListModel->FoodList().at(0).get();
         food->SetLevel(3);
         return food;
     },
     "FoodModel.dataChanged:Level"},
};

class ModelBusEntryTest : public ModelsFixture, public ::testing::WithParamInterface<EntryCase> {};

// A list hands its entries its game, whether they came from the table, from a record, from the table
// after a record, or were added later: a change arrives as before, once, with the entry as sender.
TEST_P(ModelBusEntryTest, AnEntryChangeArrivesOnTheGameBus) {
    const EntryCase& c = GetParam();
    for (const auto& [key, record] : c.records) store().SetString(key, record);
    engine::LogCapture capture;
    Boot();
    SenderLog log;
    log.Listen(game(), *c.type);
    const ModelBase* entry = c.change(models());
    EXPECT_THAT(log.entries, ElementsAre(Pair(Sender(*entry), c.expected)));
    EXPECT_TRUE(capture.Errors().empty()) << ::testing::PrintToString(capture.Errors());
}

INSTANTIATE_TEST_SUITE_P(Entries, ModelBusEntryTest, ::testing::ValuesIn(kEntryCases),
                         [](const ::testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

class ModelBusTest : public ModelsFixture {};

// A pet (or a view) may keep an entry past its game. After a restart that entry stays quiet instead of
// reaching the destroyed game, and the new game's models announce on the new bus.
TEST_F(ModelBusTest, ARestartLeavesTheOldEntriesQuietAndTheNewModelsOnTheNewBus) {
    Boot();
    models().petListModel->AddPet(std::make_shared<PetModel>("Pet3", 0));  // written at once
    std::shared_ptr<PetModel> kept = models().petListModel->PetList().front();
    Boot();
    SenderLog log;
    log.Listen(game(), PetModel::dataChangedEvent);
    log.Listen(game(), CurrencyModel::dataChangedEvent);

    kept->SetLvHp(5);
    EXPECT_EQ(kept->GetApp(), nullptr);
    EXPECT_THAT(log.entries, IsEmpty());

    PetModel& pet = *models().petListModel->PetList().at(0);
    ASSERT_NE(&pet, kept.get());
    pet.SetLvHp(2);
    models().currencyModel->SetFoodCreate(1);
    EXPECT_THAT(log.entries, ElementsAre(Pair(Sender(pet), "PetModel.dataChanged:LvHp"),
                                         Pair(Sender(*models().currencyModel), "CurrencyModel.dataChanged:FoodCreate")));
    EXPECT_EQ(models().currencyModel->GetApp(), &game());
}

// Models that battle or popup code make for itself reach neither the running game's bus nor its registry
// until they are handed the game.
TEST_F(ModelBusTest, AModelMadeOnItsOwnReachesNeitherTheBusNorARegistry) {
    Boot();
    SenderLog log;
    for (const EventTypeBase* type : {&PetModel::dataChangedEvent, &PetListModel::dataChangedEvent})
        log.Listen(game(), *type);

    PetModel pet("Pet1", 0);
    pet.SetLvHp(4);
    PetListModel list;
    engine::LogCapture capture;
    list.AddPet(std::make_shared<PetModel>("Pet2", 0));
    EXPECT_TRUE(capture.ContainsError("no model registry"));
    EXPECT_EQ(Record("KLO_MVC_PETLISTMODEL"), "<none>");
    QuestModel quest(3);  // a row of the table, which only a registry leads to
    EXPECT_FLOAT_EQ(quest.Progress(), 0.f);
    EXPECT_TRUE(capture.ContainsError("Quest 3 has no row"));
    EXPECT_THAT(log.entries, IsEmpty());

    pet.SetApp(&game());
    pet.SetLvHp(5);
    EXPECT_THAT(log.entries, ElementsAre(Pair(Sender(pet), "PetModel.dataChanged:LvHp")));
}

}  // namespace
}  // namespace Zorvale::testing
