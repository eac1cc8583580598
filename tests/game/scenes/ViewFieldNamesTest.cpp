// The naming rule over the running game: every scene reference a view holds points at an object carrying
// the field's name, so scripts, tests and the bot can find it. The table lists every reference field of
// the views the game builds (training HUD, stat panels, map, food item, pet and its shape, the popups and
// the win popup's reward lines, the battle's HUD, stat panels, floating text and die); a row with names
// lists the documented exceptions.
//
// Not in the table: EffectView's start and end points and Pet's shape and panel, which are set at run time
// from other objects, and the references controllers and services keep (they build no layout).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/render/Animator.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "game/data/ConfigManager.h"
#include "game/battle/BattleStatView.h"
#include "game/battle/BattleView.h"
#include "game/battle/DiceView.h"
#include "game/battle/Pet.h"
#include "game/battle/PetShape.h"
#include "game/battle/TextView.h"
#include "game/data/ZVConfig.h"
#include "game/progression/popups/ChestView.h"
#include "game/progression/popups/PetChooseView.h"
#include "game/progression/popups/PopupAdsView.h"
#include "game/progression/popups/PopupAutoMerge.h"
#include "game/progression/popups/PopupBuyFoodView.h"
#include "game/progression/popups/PopupChoosePet.h"
#include "game/progression/popups/PopupFactoryView.h"
#include "game/progression/popups/PopupLoadingView.h"
#include "game/progression/popups/PopupLoseView.h"
#include "game/progression/popups/PopupMapView.h"
#include "game/progression/popups/PopupPauseView.h"
#include "game/progression/popups/PopupSettingView.h"
#include "game/progression/popups/PopupWinView.h"
#include "game/progression/popups/RewardItemView.h"
#include "game/progression/popups/StageMapView.h"
#include "game/shell/InputTouchView.h"
#include "game/shell/PopupManager.h"
#include "game/training/Food.h"
#include "game/training/FoodView.h"
#include "game/training/MenuView.h"
#include "game/training/PetController.h"
#include "game/training/StatPanelView.h"
#include "game/training/TrainingMap.h"
#include "tests/game/GameFixture.h"

namespace Zorvale::testing {
namespace {

using KLOFramework::Singleton;

// The views of one running game, found by their objects' names, not through the fields under test.
struct Views {
    // A view that the lookups in Build cannot find stays null here. The accessors turn that into
    // an empty list, so the test reports the view as absent instead of dereferencing it.
    MenuView* menu = nullptr;
    // The three stat panels share one type and differ only by the object they sit on, so each
    // needs a member of its own for the table to select.
    StatPanelView* hp = nullptr;
    StatPanelView* attack = nullptr;
    StatPanelView* armor = nullptr;
    TrainingMap* map = nullptr;
    InputTouchView* touch = nullptr;
    FoodView* foodView = nullptr;
    // Sits on the same object as foodView, food@0. Both are null unless the created item lands in
    // slot 0.
    Food* food = nullptr;
    // Read from PetController rather than looked up by an object name, so it is null when the
    // controller does not exist or holds no pet.
    Pet* pet = nullptr;
    // Searched for among the components under the pet's object, so it is null whenever pet is.
    PetShape* shape = nullptr;
    PopupChoosePet* choosePet = nullptr;
    // One card stands for all of them when the card's inner fields are checked; the cards' own
    // names are checked through the popup's list.
    PetChooseView* card = nullptr;
    PopupSettingView* setting = nullptr;
    PopupMapView* stageMap = nullptr;
    // The node of stage 1, checked on behalf of the other nodes in the same way as the single
    // card.
    StageMapView* stageNode = nullptr;
    PopupAdsView* ads = nullptr;
    PopupBuyFoodView* buyFood = nullptr;
    PopupAutoMerge* autoMerge = nullptr;
    PopupLoadingView* loading = nullptr;
    ChestView* chest = nullptr;
    PopupWinView* win = nullptr;
    // The reward line for attack experience, standing for the other lines of the win popup.
    RewardItemView* rewardLine = nullptr;
    PopupLoseView* lose = nullptr;
    PopupPauseView* pause = nullptr;
    PopupFactoryView* factory = nullptr;
    // This and the members below it come straight from the instances Build makes out of templates,
    // so the names of those objects play no part in finding them.
    TextView* text = nullptr;
    DiceView* dice = nullptr;
    BattleView* hud = nullptr;
    BattleStatView* userPanel = nullptr;
    BattleStatView* enemyPanel = nullptr;
};

// The objects a field refers to (one, or one per entry of a list); nullptr for an empty reference.
using Held = std::vector<const engine::GameObject*>;
using Access = std::function<Held(const Views&)>;

// Brings both kinds of reference to one form: a reference to an object gives that object, a
// reference to a component gives the object the component sits on. An empty reference becomes
// nullptr and is still reported, so an unset field is told apart from a missing view.
template <class T>
const engine::GameObject* ObjectOf(const engine::Ref<T>& ref) {
    // The branch must be chosen at compile time: the one not taken is never instantiated, so T
    // needs a gameObject() only when it is not itself a GameObject.
    if constexpr (std::is_same_v<T, engine::GameObject>) return ref.Get();
    else return ref ? &ref->gameObject() : nullptr;
}

// Makes the accessor for a single reference out of two member pointers: which view in Views, and
// which field of it. V is deduced from both, so a field cannot be paired with a view of another
// type. An inherited field does not fit either, because its member pointer names the base class
// and the deduction conflicts.
template <class V, class T>
Access One(V* Views::*view, engine::Ref<T> V::*field) {
    // Only the member pointers are captured, so a row can be built without a game and is evaluated
    // later against whatever Views it is given. A present view yields exactly one entry, even a
    // null one; a missing view yields none, and the test relies on that difference.
    return [view, field](const Views& v) { return v.*view ? Held{ObjectOf((v.*view)->*field)} : Held{}; };
}

// The list counterpart of One. Order and length are kept, and an unset entry stays in its place as
// nullptr, so a gap in the middle of a list shows up where it is. A missing view and an empty list
// both give an empty result, which is why the failure message names both causes.
template <class V, class T>
Access Each(V* Views::*view, std::vector<engine::Ref<T>> V::*field) {
    return [view, field](const Views& v) {
        Held held;
        if (v.*view)
            for (const engine::Ref<T>& ref : (v.*view)->*field) held.push_back(ObjectOf(ref));
        return held;
    };
}

// Takes the place of a name when a reference is null. It appears on both sides of the comparison:
// in the names collected from the game, and in the row of a field that is expected to be unset.
constexpr const char* kEmpty = "(empty)";

// One line of the naming table. It is an aggregate whose last member has a default, so most rows
// give three values and only the exceptions give a fourth.
struct FieldRow {
    // Used in failure messages only; the view itself is selected by access.
    const char* view;
    // Besides labelling failures, this text is the expected object name whenever names is empty,
    // so its spelling is part of the check.
    const char* field;
    Access access;
    // Empty: one object named after the field. Otherwise the names the documented exception gives, in order.
    std::vector<std::string> names = {};
};

// Puts the prefix before each id and keeps their order: "slot@" with 0 and 1 gives slot@0, slot@1.
// No ids give an empty list, which a row reads as "named after the field" and not as "expects
// nothing".
std::vector<std::string> Range(const std::string& prefix, const std::vector<std::string>& ids) {
    std::vector<std::string> names;
    for (const std::string& id : ids) names.push_back(prefix + id);
    return names;
}

// Expected names of the food slots, numbered from zero. A grid of 4 columns and 3 rows would give
// slot@0 to slot@11. The comparison is ordered, so foodSlots has to hold the slots by rising id,
// and a change to either grid constant moves the expected count with it.
std::vector<std::string> SlotNames() {
    std::vector<std::string> ids;
    for (int id = 0; id < TrainingMap::kSlotColumns * TrainingMap::kSlotRows; ++id) ids.push_back(std::to_string(id));
    return Range("slot@", ids);
}

// Expected names of the stage nodes, one per row of the stage config and in its order. It reads
// the live ConfigManager and uses it unchecked, so the game must have booted before this is
// called. The names come from the function that Build also uses to find a node, so the format is
// kept in one place.
std::vector<std::string> StageNodeNames() {
    std::vector<std::string> names;
    for (const StageConfigItem& row : Singleton<ConfigManager>::instance()->stageConfig->ItemList())
        names.push_back(StageMapView::NodeName(row.mapId));
    return names;
}

// Builds the table anew on each call instead of holding it in a static: the stage rows need the
// loaded configs, so this may run only once a game is up. The test therefore calls Build first.
std::vector<FieldRow> Table() {
    // The compiler checks the member pointers but not the strings beside them. Renaming a field
    // means changing the string as well, and with it the name of the object in the scene, or else
    // listing the object's name as an exception in the fourth value.
    std::vector<FieldRow> rows = {
        {"MenuView", "btnCreateFood", One(&Views::menu, &MenuView::btnCreateFood)},
        {"MenuView", "btnBattle", One(&Views::menu, &MenuView::btnBattle)},
        {"MenuView", "btnUpgrade", One(&Views::menu, &MenuView::btnUpgrade)},
        {"MenuView", "btnSetting", One(&Views::menu, &MenuView::btnSetting)},
        {"MenuView", "btnBuyFood", One(&Views::menu, &MenuView::btnBuyFood)},
        {"MenuView", "btnAutoMerge", One(&Views::menu, &MenuView::btnAutoMerge)},
        {"MenuView", "btnQuest", One(&Views::menu, &MenuView::btnQuest)},
        {"MenuView", "txtPetName", One(&Views::menu, &MenuView::txtPetName)},
        {"MenuView", "txtFactoryLevel", One(&Views::menu, &MenuView::txtFactoryLevel)},
        {"MenuView", "txtFoodCreate", One(&Views::menu, &MenuView::txtFoodCreate)},
        {"MenuView", "txtRemainTime", One(&Views::menu, &MenuView::txtRemainTime)},
        {"MenuView", "goNotifyUpgrade", One(&Views::menu, &MenuView::goNotifyUpgrade)},
        {"MenuView", "goNotifyQuest", One(&Views::menu, &MenuView::goNotifyQuest)},
        // The group fades the whole HUD, so it sits on the view's own object.
        {"MenuView", "cvgUI", One(&Views::menu, &MenuView::cvgUI), {"MenuView"}},

        {"TrainingMap", "attackSlot", One(&Views::map, &TrainingMap::attackSlot)},
        {"TrainingMap", "armorSlot", One(&Views::map, &TrainingMap::armorSlot)},
        {"TrainingMap", "hpSlot", One(&Views::map, &TrainingMap::hpSlot)},
        {"TrainingMap", "petPos", One(&Views::map, &TrainingMap::petPos)},
        {"TrainingMap", "eatPos", One(&Views::map, &TrainingMap::eatPos)},
        {"TrainingMap", "parentObject", One(&Views::map, &TrainingMap::parentObject)},
        {"TrainingMap", "sprEvolutionArea", One(&Views::map, &TrainingMap::sprEvolutionArea)},
        {"TrainingMap", "evolutionArea", One(&Views::map, &TrainingMap::evolutionArea)},
        {"TrainingMap", "petEvolutionPos", One(&Views::map, &TrainingMap::petEvolutionPos)},
        {"TrainingMap", "effectEvolutionPos", One(&Views::map, &TrainingMap::effectEvolutionPos)},
        {"TrainingMap", "goHintAttack", One(&Views::map, &TrainingMap::goHintAttack)},
        {"TrainingMap", "goHintArmor", One(&Views::map, &TrainingMap::goHintArmor)},
        {"TrainingMap", "goHintHp", One(&Views::map, &TrainingMap::goHintHp)},
        // Repeated instances: the slots by id, the hints by their own fields.
        {"TrainingMap", "foodSlots", Each(&Views::map, &TrainingMap::foodSlots), SlotNames()},
        {"TrainingMap", "goHints", Each(&Views::map, &TrainingMap::goHints),
         {"goHintHp", "goHintAttack", "goHintArmor"}},
        // A root of its own, so it stays a screen canvas.
        {"TrainingMap", "labelCanvas", One(&Views::map, &TrainingMap::labelCanvas), {"foodLabels"}},

        // Unset in the game: touches convert through the main camera.
        {"InputTouchView", "camera", One(&Views::touch, &InputTouchView::camera), {kEmpty}},

        {"FoodView", "txtLevel", One(&Views::foodView, &FoodView::txtLevel)},
        {"FoodView", "sprIcon", One(&Views::foodView, &FoodView::sprIcon)},
        {"FoodView", "sprFocus", One(&Views::foodView, &FoodView::sprFocus)},
        {"FoodView", "levelTag", One(&Views::foodView, &FoodView::levelTag)},
        {"FoodView", "levelLabel", One(&Views::foodView, &FoodView::levelLabel)},
        // On the item's own object, which is named after the slot it holds.
        {"FoodView", "sortingGroup", One(&Views::foodView, &FoodView::sortingGroup), {"food@0"}},
        {"Food", "view", One(&Views::food, &Food::view), {"food@0"}},

        {"Pet", "parentModel", One(&Views::pet, &Pet::parentModel)},
        // On the shape's own object, which is named after the pet's model.
        {"PetShape", "animator", One(&Views::shape, &PetShape::animator), {"Pet3_1"}},
        {"PetShape", "sortingGroup", One(&Views::shape, &PetShape::sortingGroup), {"Pet3_1"}},

        {"PopupChoosePet", "content", One(&Views::choosePet, &PopupChoosePet::content)},
        {"PopupChoosePet", "petParent", One(&Views::choosePet, &PopupChoosePet::petParent)},
        {"PopupChoosePet", "btnConfirm", One(&Views::choosePet, &PopupChoosePet::btnConfirm)},
        // The cards are instances of one template, named after their pets.
        {"PopupChoosePet", "cards_",
         [](const Views& v) {
             // The cards are reached through a call, and Each accepts only a pointer to a data
             // member, so this row carries its own accessor. It keeps the same contract: nothing
             // for a missing popup, one entry per card otherwise.
             Held held;
             if (v.choosePet)
                 for (const engine::Ref<PetChooseView>& card : v.choosePet->Cards()) held.push_back(ObjectOf(card));
             return held;
         },
         Range("card@", ZVConfig::CONST::FIRST_PETS)},
        {"PetChooseView", "imgPet", One(&Views::card, &PetChooseView::imgPet)},
        {"PetChooseView", "imgGlow", One(&Views::card, &PetChooseView::imgGlow)},
        {"PetChooseView", "btnSelect", One(&Views::card, &PetChooseView::btnSelect)},
        {"PetChooseView", "txtName", One(&Views::card, &PetChooseView::txtName)},

        {"PopupSettingView", "content", One(&Views::setting, &PopupSettingView::content)},
        {"PopupSettingView", "btnClose", One(&Views::setting, &PopupSettingView::btnClose)},
        {"PopupSettingView", "btnSound", One(&Views::setting, &PopupSettingView::btnSound)},
        {"PopupSettingView", "imgBtnSound", One(&Views::setting, &PopupSettingView::imgBtnSound)},
        {"PopupSettingView", "txtSound", One(&Views::setting, &PopupSettingView::txtSound)},
        {"PopupSettingView", "btnMusic", One(&Views::setting, &PopupSettingView::btnMusic)},
        {"PopupSettingView", "imgBtnMusic", One(&Views::setting, &PopupSettingView::imgBtnMusic)},
        {"PopupSettingView", "txtMusic", One(&Views::setting, &PopupSettingView::txtMusic)},

        {"PopupMapView", "content", One(&Views::stageMap, &PopupMapView::content)},
        {"PopupMapView", "cvgContent", One(&Views::stageMap, &PopupMapView::cvgContent)},
        {"PopupMapView", "parentMap", One(&Views::stageMap, &PopupMapView::parentMap)},
        {"PopupMapView", "viewPortMap", One(&Views::stageMap, &PopupMapView::viewPortMap)},
        {"PopupMapView", "scrollMap", One(&Views::stageMap, &PopupMapView::scrollMap)},
        {"PopupMapView", "btnClose", One(&Views::stageMap, &PopupMapView::btnClose)},
        // The nodes are instances of one template, named after their stages.
        {"PopupMapView", "_nodes",
         [](const Views& v) {
             // Written out for the same reason as the card list: Nodes() is a function. The
             // entries are compared in order with the config's stages, so a missing, extra or
             // misplaced node fails the row.
             Held held;
             if (v.stageMap)
                 for (const engine::Ref<StageMapView>& node : v.stageMap->Nodes()) held.push_back(ObjectOf(node));
             return held;
         },
         StageNodeNames()},
        {"StageMapView", "btnStage", One(&Views::stageNode, &StageMapView::btnStage)},
        {"StageMapView", "imgStage", One(&Views::stageNode, &StageMapView::imgStage)},
        {"StageMapView", "txtStage", One(&Views::stageNode, &StageMapView::txtStage)},
        {"StageMapView", "goFocus", One(&Views::stageNode, &StageMapView::goFocus)},
        {"StageMapView", "goLock", One(&Views::stageNode, &StageMapView::goLock)},
        {"StageMapView", "goDone", One(&Views::stageNode, &StageMapView::goDone)},
        {"StageMapView", "goBoss", One(&Views::stageNode, &StageMapView::goBoss)},

        {"PopupAdsView", "content", One(&Views::ads, &PopupAdsView::content)},
        {"PopupAdsView", "txtCount", One(&Views::ads, &PopupAdsView::txtCount)},
        {"PopupAdsView", "btnCancel", One(&Views::ads, &PopupAdsView::btnCancel)},
        {"PopupAdsView", "btnClose", One(&Views::ads, &PopupAdsView::btnClose)},

        {"PopupBuyFoodView", "content", One(&Views::buyFood, &PopupBuyFoodView::content)},
        {"PopupBuyFoodView", "txtFoodCreate", One(&Views::buyFood, &PopupBuyFoodView::txtFoodCreate)},
        {"PopupBuyFoodView", "txtDesc", One(&Views::buyFood, &PopupBuyFoodView::txtDesc)},
        {"PopupBuyFoodView", "btnWatchAds", One(&Views::buyFood, &PopupBuyFoodView::btnWatchAds)},
        {"PopupBuyFoodView", "btnClose", One(&Views::buyFood, &PopupBuyFoodView::btnClose)},
        {"PopupBuyFoodView", "goLoading", One(&Views::buyFood, &PopupBuyFoodView::goLoading)},

        {"PopupAutoMerge", "content", One(&Views::autoMerge, &PopupAutoMerge::content)},
        {"PopupAutoMerge", "sldRemainTime", One(&Views::autoMerge, &PopupAutoMerge::sldRemainTime)},
        {"PopupAutoMerge", "txtRemainTime", One(&Views::autoMerge, &PopupAutoMerge::txtRemainTime)},
        {"PopupAutoMerge", "txtDesc", One(&Views::autoMerge, &PopupAutoMerge::txtDesc)},
        {"PopupAutoMerge", "btnWatchFree", One(&Views::autoMerge, &PopupAutoMerge::btnWatchFree)},
        {"PopupAutoMerge", "btnWatchAds", One(&Views::autoMerge, &PopupAutoMerge::btnWatchAds)},
        {"PopupAutoMerge", "imgWatchAds", One(&Views::autoMerge, &PopupAutoMerge::imgWatchAds)},
        {"PopupAutoMerge", "btnClose", One(&Views::autoMerge, &PopupAutoMerge::btnClose)},
        {"PopupAutoMerge", "goLoading", One(&Views::autoMerge, &PopupAutoMerge::goLoading)},

        // The group fades the whole popup, so it sits on the popup's own object.
        {"PopupLoadingView", "content", One(&Views::loading, &PopupLoadingView::content), {"PopupLoading"}},
        {"PopupLoadingView", "imgPet", One(&Views::loading, &PopupLoadingView::imgPet)},
        {"PopupLoadingView", "goLoading", One(&Views::loading, &PopupLoadingView::goLoading)},

        {"ChestView", "content", One(&Views::chest, &ChestView::content)},
        {"ChestView", "btnConfirm", One(&Views::chest, &ChestView::btnConfirm)},

        {"PopupWinView", "content", One(&Views::win, &PopupWinView::content)},
        {"PopupWinView", "btnClaim", One(&Views::win, &PopupWinView::btnClaim)},
        {"PopupWinView", "btnClaimX2", One(&Views::win, &PopupWinView::btnClaimX2)},
        {"PopupWinView", "btnHome", One(&Views::win, &PopupWinView::btnHome)},
        {"PopupWinView", "btnNextStage", One(&Views::win, &PopupWinView::btnNextStage)},
        {"PopupWinView", "goButtonStage", One(&Views::win, &PopupWinView::goButtonStage)},
        // The stars, left to right, by their place.
        {"PopupWinView", "goStars", Each(&Views::win, &PopupWinView::goStars), {"star@0", "star@1", "star@2"}},
        {"PopupWinView", "cvgReward", One(&Views::win, &PopupWinView::cvgReward)},
        {"PopupWinView", "cvgButton", One(&Views::win, &PopupWinView::cvgButton)},
        {"PopupWinView", "cvgAttack", One(&Views::win, &PopupWinView::cvgAttack)},
        {"PopupWinView", "cvgArmor", One(&Views::win, &PopupWinView::cvgArmor)},
        {"PopupWinView", "cvgFood", One(&Views::win, &PopupWinView::cvgFood)},
        {"PopupWinView", "cvgPieces", One(&Views::win, &PopupWinView::cvgPieces)},
        {"PopupWinView", "expAttackView", One(&Views::win, &PopupWinView::expAttackView)},
        {"PopupWinView", "expArmorView", One(&Views::win, &PopupWinView::expArmorView)},
        {"PopupWinView", "foodView", One(&Views::win, &PopupWinView::foodView)},
        {"PopupWinView", "piecesView", One(&Views::win, &PopupWinView::piecesView)},
        {"RewardItemView", "txtAmount", One(&Views::rewardLine, &RewardItemView::txtAmount)},

        {"PopupLoseView", "content", One(&Views::lose, &PopupLoseView::content)},
        {"PopupLoseView", "btnClose", One(&Views::lose, &PopupLoseView::btnClose)},
        {"PopupLoseView", "btnRetry", One(&Views::lose, &PopupLoseView::btnRetry)},
        {"PopupPauseView", "content", One(&Views::pause, &PopupPauseView::content)},
        {"PopupPauseView", "btnGoOn", One(&Views::pause, &PopupPauseView::btnGoOn)},
        {"PopupPauseView", "btnLeave", One(&Views::pause, &PopupPauseView::btnLeave)},
        {"PopupFactoryView", "content", One(&Views::factory, &PopupFactoryView::content)},
        {"PopupFactoryView", "btnUpgrade", One(&Views::factory, &PopupFactoryView::btnUpgrade)},
        {"PopupFactoryView", "imgBtnUpgrade", One(&Views::factory, &PopupFactoryView::imgBtnUpgrade)},
        {"PopupFactoryView", "txtButtonUpgrade", One(&Views::factory, &PopupFactoryView::txtButtonUpgrade)},
        {"PopupFactoryView", "btnClose", One(&Views::factory, &PopupFactoryView::btnClose)},
        {"PopupFactoryView", "txtLv", One(&Views::factory, &PopupFactoryView::txtLv)},
        {"PopupFactoryView", "txtPiecesProgress", One(&Views::factory, &PopupFactoryView::txtPiecesProgress)},
        {"PopupFactoryView", "sldProgress", One(&Views::factory, &PopupFactoryView::sldProgress)},
        {"PopupFactoryView", "imgFillSliderProgress", One(&Views::factory, &PopupFactoryView::imgFillSliderProgress)},
        {"PopupFactoryView", "imgMedal", One(&Views::factory, &PopupFactoryView::imgMedal)},
        {"PopupFactoryView", "imgCurrent", One(&Views::factory, &PopupFactoryView::imgCurrent)},
        {"PopupFactoryView", "txtCurrentLv", One(&Views::factory, &PopupFactoryView::txtCurrentLv)},
        {"PopupFactoryView", "txtCurrentExp", One(&Views::factory, &PopupFactoryView::txtCurrentExp)},
        {"PopupFactoryView", "imgNext", One(&Views::factory, &PopupFactoryView::imgNext)},
        {"PopupFactoryView", "txtNextLv", One(&Views::factory, &PopupFactoryView::txtNextLv)},
        {"PopupFactoryView", "txtNextExp", One(&Views::factory, &PopupFactoryView::txtNextExp)},
        {"PopupFactoryView", "goArrow", One(&Views::factory, &PopupFactoryView::goArrow)},
        {"PopupFactoryView", "goNextFood", One(&Views::factory, &PopupFactoryView::goNextFood)},

        {"TextView", "imgGlow", One(&Views::text, &TextView::imgGlow)},
        {"TextView", "txtDesc", One(&Views::text, &TextView::txtDesc)},

        // The animator turns the child of its fixed name, and sits on the die's own object.
        {"DiceView", "imgDiceResult", One(&Views::dice, &DiceView::imgDiceResult),
         {std::string(engine::Animator::kVisualChildName)}},
        {"DiceView", "animDice", One(&Views::dice, &DiceView::animDice), {"Dice"}},
    };
    {
        using V = BattleView;
        // The braced list compiles only because the four fields have the same type. The pairs take
        // the strings by value, so literals of different lengths all decay to const char* and do
        // not break that.
        for (auto [name, field] : {std::pair{"btnRollDice", &V::btnRollDice}, std::pair{"btnRollDiceAds", &V::btnRollDiceAds},
                                   std::pair{"btnReady", &V::btnReady}, std::pair{"btnPause", &V::btnPause}})
            rows.push_back({"BattleView", name, One(&Views::hud, field)});
        // Fields of other types cannot join the list above, so they are added one at a time.
        rows.push_back({"BattleView", "txtStage", One(&Views::hud, &V::txtStage)});
        rows.push_back({"BattleView", "imgTakeDamage", One(&Views::hud, &V::imgTakeDamage)});
        rows.push_back({"BattleView", "imgBoss", One(&Views::hud, &V::imgBoss)});
        rows.push_back({"BattleView", "goEnemyStatus", One(&Views::hud, &V::goEnemyStatus)});
        rows.push_back({"BattleView", "txtEnemyStatus", One(&Views::hud, &V::txtEnemyStatus)});
    }
    // The two battle panels share their fields.
    for (BattleStatView* Views::*panel : {&Views::userPanel, &Views::enemyPanel}) {
        using V = BattleStatView;
        // Each panel gets eight rows from this list and six from the lines below, 28 for both. The
        // messages say only BattleStatView, so they do not tell which panel failed; the user
        // panel's rows run first.
        for (auto [name, field] : {std::pair{"txtName", &V::txtName}, std::pair{"txtLevel", &V::txtLevel},
                                   std::pair{"txtHp", &V::txtHp}, std::pair{"txtAttack", &V::txtAttack},
                                   std::pair{"txtArmor", &V::txtArmor}, std::pair{"txtPower", &V::txtPower},
                                   std::pair{"txtDamage", &V::txtDamage}, std::pair{"txtBonus", &V::txtBonus}})
            rows.push_back({"BattleStatView", name, One(panel, field)});
        // The remaining fields differ in type from the texts, so each has its own push. The
        // variable panel is itself a member pointer and goes to One just as a literal such as
        // &Views::hud would.
        rows.push_back({"BattleStatView", "sldHp", One(panel, &V::sldHp)});
        rows.push_back({"BattleStatView", "imgPower", One(panel, &V::imgPower)});
        rows.push_back({"BattleStatView", "goReady", One(panel, &V::goReady)});
        rows.push_back({"BattleStatView", "goEffect", One(panel, &V::goEffect)});
        rows.push_back({"BattleStatView", "posDice", One(panel, &V::posDice)});
        rows.push_back({"BattleStatView", "posIcon", One(panel, &V::posIcon)});
    }
    // The three stat panels share their fields.
    for (StatPanelView* Views::*panel : {&Views::hp, &Views::attack, &Views::armor}) {
        // Five rows per panel, 15 in all, run in the order hp, attack, armor. The three panels may
        // hold objects of equal names without confusion, because a row starts from the panel's own
        // component and never searches the scene for the field's name.
        rows.push_back({"StatPanelView", "txtLv", One(panel, &StatPanelView::txtLv)});
        rows.push_back({"StatPanelView", "txtStat", One(panel, &StatPanelView::txtStat)});
        rows.push_back({"StatPanelView", "txtExpPercent", One(panel, &StatPanelView::txtExpPercent)});
        rows.push_back({"StatPanelView", "sldExp", One(panel, &StatPanelView::sldExp)});
        rows.push_back({"StatPanelView", "imgStar", One(panel, &StatPanelView::imgStar)});
    }
    return rows;
}

// Adds to the game fixture a lookup of views by object name and the script that brings all the
// views into one game.
class ViewFieldNames : public GameFixture {
protected:
    // Gives nullptr both when no object has this name and when the object lacks the component.
    // Either way the test later reports the view as not in the game.
    template <class V>
    V* ViewOn(const std::string& objectName) {
        engine::GameObject* go = engine().Find(objectName);
        return go ? go->GetComponent<V>() : nullptr;
    }

    // Plays into a game where every view exists at once: a chosen pet (Pet3), one item in slot 0, the
    // pet choice, settings, ads, loading, map, result, food, auto-merge, factory and pause popups open, and a
    // floating text and a die made from their templates.
    Views Build() {
        // The checks in this method use EXPECT because ASSERT may only be used in functions that
        // return void. A failed step is therefore recorded and the method goes on; a view missing
        // as a result surfaces again in the table test.
        BootToTraining();
        EXPECT_TRUE(StepUntil([this] { return engine().Find("card@Pet3") != nullptr; }, 1.0));
        // The choice of Pet3 matters beyond this tap: the PetShape rows expect an object named
        // Pet3_1, so another pet here means other names in the table.
        EXPECT_TRUE(Tap("card@Pet3"));
        StepSeconds(0.4);
        // The taps go by object name and come before the popups are opened below. Once the chest
        // is open as well, its confirm button carries the name btnConfirm too, and the name would
        // no longer point to one button.
        EXPECT_TRUE(Tap("btnConfirm"));
        StepSeconds(1.2);
        // Supplies the food item. Slot 0 is still empty, so the item becomes food@0, the name that
        // the lookups and the table rows depend on.
        EXPECT_TRUE(Tap("btnCreateFood"));
        StepSeconds(0.5);

        PopupManager* popups = game()->popupManager();
        // Twelve popups are opened and none is closed in between, so all of them are alive
        // together when the views are collected. The pet choice is in the list again because its
        // cards are needed after the earlier choice was confirmed. A type that fails to open is
        // named in the message.
        for (PopupType type : {PopupType::ChoosePet, PopupType::Setting, PopupType::Ads, PopupType::Loading,
                              PopupType::Map, PopupType::Chest, PopupType::Win, PopupType::Lose,
                              PopupType::BuyFood, PopupType::AutoMerge, PopupType::Factory, PopupType::Pause})
            EXPECT_NE(popups->ShowPopup(type), nullptr) << KLOFramework::KLOHelper::EnumName(type);
        // The battle parts are made under the training canvas instead of by a switch to the battle
        // scene, since a switch would take the training views away and the table needs both sets
        // at once.
        engine::Transform* canvas = &engine().Find("CanvasUIMenu")->transform();
        engine::GameObject* text = engine().Instantiate(popups->textViewTemplate, canvas);
        engine::GameObject* dice = engine().Instantiate(popups->diceTemplate, canvas);
        engine::GameObject* hud = engine().Instantiate(popups->battleViewTemplate, canvas);
        // The two panels have separate templates but the same component type, so both are built
        // and both get the full set of rows.
        engine::GameObject* userPanel = engine().Instantiate(popups->userStatTemplate, canvas);
        engine::GameObject* enemyPanel = engine().Instantiate(popups->enemyStatTemplate, canvas);
        Step(2);  // the pet choice makes its cards in its start hook

        // The lookups start only after the frames above have run; card@Pet1 would not be found
        // earlier. The struct holds plain pointers that own nothing, so they are good only while
        // the game is neither stepped nor has views removed.
        Views v;
        v.menu = ViewOn<MenuView>("MenuView");
        v.hp = ViewOn<StatPanelView>("HpStatView");
        v.attack = ViewOn<StatPanelView>("AttackStatView");
        v.armor = ViewOn<StatPanelView>("ArmorStatView");
        v.map = ViewOn<TrainingMap>("TrainingMap");
        v.touch = ViewOn<InputTouchView>("InputTouch");
        v.foodView = ViewOn<FoodView>("food@0");
        v.food = ViewOn<Food>("food@0");
        const PetController* pets = Singleton<PetController>::instance();
        // Both the controller and the pet it refers to may be absent; each case ends as a null
        // pointer here.
        v.pet = pets ? pets->pet.Get() : nullptr;
        v.shape = v.pet ? v.pet->gameObject().GetComponentInChildren<PetShape>() : nullptr;
        v.choosePet = ViewOn<PopupChoosePet>("PopupChoosePet");
        // Pet1 although Pet3 was chosen: the cards share a template, so the choice does not matter
        // for the field names, as long as a card for this pet exists.
        v.card = ViewOn<PetChooseView>("card@Pet1");
        v.setting = ViewOn<PopupSettingView>("PopupSetting");
        v.ads = ViewOn<PopupAdsView>("PopupAds");
        v.buyFood = ViewOn<PopupBuyFoodView>("PopupBuyFood");
        v.autoMerge = ViewOn<PopupAutoMerge>("PopupAutoMerge");
        v.stageMap = ViewOn<PopupMapView>("PopupMap");
        // The argument is a stage's map id, not a position in the list of nodes.
        v.stageNode = ViewOn<StageMapView>(StageMapView::NodeName(1));
        v.loading = ViewOn<PopupLoadingView>("PopupLoading");
        v.chest = ViewOn<ChestView>("Chest");
        v.win = ViewOn<PopupWinView>("PopupWin");
        // Found by the very name the win popup's expAttackView row requires. If that object is
        // renamed, that row fails first, and then the test stops at the RewardItemView row because
        // this view is missing.
        v.rewardLine = ViewOn<RewardItemView>("expAttackView");
        v.lose = ViewOn<PopupLoseView>("PopupLose");
        v.pause = ViewOn<PopupPauseView>("PopupPause");
        v.factory = ViewOn<PopupFactoryView>("PopupFactory");
        // The pointer returned by Instantiate is used directly, so this instance is the one
        // checked even if another object has the same name.
        v.text = text ? text->GetComponent<TextView>() : nullptr;
        v.dice = dice ? dice->GetComponent<DiceView>() : nullptr;
        v.hud = hud ? hud->GetComponent<BattleView>() : nullptr;
        v.userPanel = userPanel ? userPanel->GetComponent<BattleStatView>() : nullptr;
        v.enemyPanel = enemyPanel ? enemyPanel->GetComponent<BattleStatView>() : nullptr;
        return v;
    }
};

// Walks the table over one finished game and compares, for each row, the names of the objects the
// field holds with the expected ones.
TEST_F(ViewFieldNames, EveryReferenceOfEveryViewPointsAtAnObjectNamedAfterItsField) {
    // Has to come before Table(), which reads the configs of the running game. Nothing steps the
    // game after this, so the collected pointers stay usable through the loop.
    const Views views = Build();
    for (const FieldRow& row : Table()) {
        const Held held = row.access(views);
        // Stops the whole test at the first absent view or empty list, so later rows go unchecked.
        // A wrong name, in contrast, is only recorded below, and one run can list many of them.
        ASSERT_FALSE(held.empty()) << row.view << " is not in the game (or its list " << row.field << " is empty)";
        std::vector<std::string> names;
        // Null entries are written as "(empty)" instead of being skipped. With the second star
        // unset, the goStars row would compare star@0, (empty), star@2 with its three expected
        // names and show which one is missing.
        for (const engine::GameObject* go : held) names.push_back(go ? go->Name() : kEmpty);
        // Without exceptions the field's own name is the single expected entry: btnBattle must be
        // held by one object called btnBattle. With exceptions the listed names replace it
        // entirely, and the field's name is then no longer accepted unless it is listed.
        const std::vector<std::string> expected = row.names.empty() ? std::vector<std::string>{row.field} : row.names;
        // Whole lists are compared, so count and order matter as well as the names.
        EXPECT_EQ(names, expected) << row.view << "::" << row.field;
    }
}

}  // namespace
}  // namespace Zorvale::testing
