// Every feature registers its templates once, at start-up: scene builds and restarts register nothing,
// and each popup manager starts from the catalogue the features filled.
#include "game/shell/GameRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "game/battle/Pet.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/PopupManager.h"
#include "game/training/Food.h"
#include "tests/game/GameFixture.h"

namespace Zorvale::testing {
namespace {

class FeatureRegistration : public GameFixture {};

TEST_F(FeatureRegistration, EverySlotNamesARegisteredTemplateAndTheBuiltPopupsOpen) {
    BootToTraining();
    PopupManager* popups = game()->popupManager();
    ASSERT_NE(popups, nullptr);
    const std::vector<std::pair<const char*, std::string PopupAssets::*>> built{
        {"petChooseTemplate", &PopupAssets::petChooseTemplate},
        {"foodTemplate", &PopupAssets::foodTemplate},
        {"petTemplate", &PopupAssets::petTemplate},
        {"diceTemplate", &PopupAssets::diceTemplate},
        {"shotEffectTemplate", &PopupAssets::shotEffectTemplate},
        {"evolutionEffectTemplate", &PopupAssets::evolutionEffectTemplate},
        {"mergeEffectTemplate", &PopupAssets::mergeEffectTemplate},
        {"textViewTemplate", &PopupAssets::textViewTemplate},
        {"hitFlashTemplate", &PopupAssets::hitFlashTemplate},
    };
    for (const auto& [name, slot] : built) {
        EXPECT_FALSE((popups->*slot).empty()) << name;
        EXPECT_TRUE(engine().HasTemplate(popups->*slot)) << name << " at '" << popups->*slot << "'";
    }
    EXPECT_EQ(popups->foodTemplate, Food::kPath);
    EXPECT_EQ(popups->petTemplate, Pet::kPath);
    EXPECT_EQ(popups->shapeTemplates.size(), 18u);
    EXPECT_EQ(popups->bulletTemplates.size(), 6u);
    EXPECT_EQ(popups->explosionTemplates.size(), 6u);
    for (const auto& list : {popups->shapeTemplates, popups->bulletTemplates, popups->explosionTemplates})
        for (const std::string& path : list) EXPECT_TRUE(engine().HasTemplate(path)) << path;
    // The popups that exist today are registered at their type's path.
    for (PopupType type : {PopupType::Loading, PopupType::Ads, PopupType::ChoosePet, PopupType::Setting,
                           PopupType::Chest, PopupType::Win, PopupType::Lose, PopupType::Map, PopupType::Factory,
                           PopupType::BuyFood, PopupType::AutoMerge, PopupType::Quest, PopupType::Pause})
        EXPECT_TRUE(engine().HasTemplate(PopupManager::PathOf(type))) << PopupManager::PathOf(type);
}

TEST_F(FeatureRegistration, BootsAndRestartsRegisterNothingAgain) {
    // A stand-in put over two shipped templates survives the scene builds and a restart: nothing
    // registers them a second time.
    engine().RegisterTemplate(Pet::kPath, {"StandInPet", nullptr});
    engine().RegisterTemplate(PopupManager::PathOf(PopupType::Setting), {"StandInSetting", nullptr});
    Boot();
    Step(5);
    GameScenes::Restart(engine());
    Step(5);
    ASSERT_NE(engine().FindTemplate(Pet::kPath), nullptr);
    EXPECT_EQ(engine().FindTemplate(Pet::kPath)->name, "StandInPet");
    EXPECT_EQ(engine().FindTemplate(PopupManager::PathOf(PopupType::Setting))->name, "StandInSetting");
    // The restarted game's popup manager has the same catalogue as the first.
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->popupManager()->petTemplate, Pet::kPath);
    EXPECT_EQ(game()->popupManager()->shapeTemplates.size(), 18u);
}

TEST(GameRegistryTest, ListsTakeEachPathOnceAndSlotsTheLastPath) {
    engine::Engine e;
    GameRegistry registry(e);
    registry.AddListed(&PopupAssets::shapeTemplates, "Pets/A", {"A", nullptr});
    registry.AddListed(&PopupAssets::shapeTemplates, "Pets/B", {"B", nullptr});
    registry.AddListed(&PopupAssets::shapeTemplates, "Pets/A", {"A2", nullptr});
    EXPECT_EQ(registry.assets().shapeTemplates, (std::vector<std::string>{"Pets/A", "Pets/B"}));
    // The later registration replaces the template on the engine, keeping the list order.
    EXPECT_EQ(e.FindTemplate("Pets/A")->name, "A2");
    registry.AddTemplate(&PopupAssets::diceTemplate, "Prefabs/DiceOld", {"Dice", nullptr});
    registry.AddTemplate(&PopupAssets::diceTemplate, "Prefabs/Dice", {"Dice", nullptr});
    EXPECT_EQ(registry.assets().diceTemplate, "Prefabs/Dice");
    registry.AddPopup(PopupType::Chest, {"Chest", nullptr});
    EXPECT_TRUE(e.HasTemplate("Popup/Chest"));
}

}  // namespace
}  // namespace Zorvale::testing
