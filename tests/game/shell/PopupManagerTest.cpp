// The popup registry (paths and drawing order), the asset look-ups by id and the loading popup.
#include "game/shell/PopupManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/ConfigManager.h"
#include "tests/game/GameFixture.h"
#include "game/models/PetModel.h"
#include "game/progression/popups/PopupLoadingView.h"

namespace Zorvale::testing {
namespace {

// A stand-in popup that closes by destroying itself, with a full-screen receiver.
class StubPopup : public engine::Component, public KLOFramework::MVC::IPopup {
public:
    void Open() override {}
    void Close() override { engine().Destroy(&gameObject()); }
};

// The template's name becomes the name of the object made from it, which lets the drawing order
// test recognise each popup by its path. The stretched Image is what a raycast can hit, and
// StubPopup supplies the IPopup side.
engine::Template StubTemplate(const std::string& name) {
    return {name, [](engine::GameObject& go) {
                engine::RectTransform::Ensure(go)->Stretch();
                go.AddComponent<engine::Image>();
                go.AddComponent<StubPopup>();
            }};
}

// The expected registry, written out apart from the manager's own. A row's position is also its
// sorting order, so Map is 0 and Loading is 12, and a new popup type belongs at the row where it
// is to be drawn. Paths cannot be derived from the type: Chest has no second "Popup" in its path,
// unlike the other rows.
const std::vector<std::pair<PopupType, std::string>>& Registry() {
    static const std::vector<std::pair<PopupType, std::string>> rows{
        {PopupType::Map, "Popup/PopupMap"},         {PopupType::Win, "Popup/PopupWin"},
        {PopupType::Lose, "Popup/PopupLose"},       {PopupType::Setting, "Popup/PopupSetting"},
        {PopupType::ChoosePet, "Popup/PopupChoosePet"}, {PopupType::Factory, "Popup/PopupFactory"},
        {PopupType::Chest, "Popup/Chest"},          {PopupType::BuyFood, "Popup/PopupBuyFood"},
        {PopupType::AutoMerge, "Popup/PopupAutoMerge"}, {PopupType::Quest, "Popup/PopupQuest"},
        {PopupType::Pause, "Popup/PopupPause"},     {PopupType::Ads, "Popup/PopupAds"},
        {PopupType::Loading, "Popup/PopupLoading"},
    };
    return rows;
}

// Boots the game to the training scene and works on the popup manager the game holds, with its
// shipped templates and lists. Tests replace a template or a list where they need a known one and
// leave the rest as shipped, so look-ups and the loading popup run against the game's own data.
class Popups : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        BootToTraining();
        popups_ = game()->popupManager();
        // A new player starts with the pet choice open; these tests open popups on a clear screen.
        popups_->CloseAllPopup();
        // Closing can take several frames, so time is stepped until the popups have gone; one
        // still closing could get in the way of a raycast or a look-up by name.
        StepSeconds(0.5);
    }
    // The named object inside one popup (other popups may hold objects of the same name).
    static engine::GameObject* FindIn(engine::GameObject& root, const std::string& name) {
        // Stays nullptr when no object has the name. The visitor asks to go on only while nothing
        // has been found.
        engine::GameObject* found = nullptr;
        root.VisitSubtree(true, [&](engine::GameObject& go) {
            if (go.Name() == name) found = &go;
            return found == nullptr;
        });
        return found;
    }
    PopupManager* popups_ = nullptr;
};

TEST_F(Popups, ThirteenPopupsOpenFromTheirPathsInDrawingOrder) {
    // Every path gets a stand-in, so a type registered under any other path would fail to open.
    for (const auto& [type, path] : Registry()) engine().RegisterTemplate(path, StubTemplate(path));
    engine::LogCapture capture;
    // The index doubles as the expected sorting order. Popups are not closed between rows, so each
    // one opens on top of those before it, and the order must hold with all thirteen requested.
    for (size_t i = 0; i < Registry().size(); ++i) {
        auto [type, path] = Registry()[i];
        EXPECT_EQ(popups_->SortingOrder(type), static_cast<int>(i)) << path;
        engine::GameObject* popup = popups_->ShowPopup(type);
        ASSERT_NE(popup, nullptr) << path;
        EXPECT_EQ(popup->Name(), path);
        EXPECT_EQ(popup->GetComponent<engine::Canvas>()->SortingOrder(), static_cast<int>(i));
        EXPECT_TRUE(popup->GetComponent<engine::Canvas>()->OverrideSorting());
    }
    EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(Popups, LoadingPopupIsDrawnAndTappedOverTheMap) {
    // Only the map is replaced by a stub. The loading popup comes from its shipped template, so
    // this tests the object that really has to catch the taps.
    engine().RegisterTemplate("Popup/PopupMap", StubTemplate("PopupMap"));
    engine::GameObject* map = popups_->ShowPopup(PopupType::Map);
    engine::GameObject* loading = popups_->ShowPopup(PopupType::Loading);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->GetComponent<engine::Canvas>()->SortingOrder(), 12);
    EXPECT_EQ(map->GetComponent<engine::Canvas>()->SortingOrder(), 0);
    Step();
    engine::GameObject* hit = host().ui().RaycastTopmost(engine::Screen::kSafeCentre);
    ASSERT_NE(hit, nullptr);
    bool underLoading = false;
    // The raycast may return a child of the popup, so the loop climbs from the hit object through
    // its parents and accepts the loading popup anywhere on that path.
    for (engine::Transform* t = &hit->transform(); t; t = t->Parent()) underLoading |= &t->gameObject() == loading;
    EXPECT_TRUE(underLoading) << hit->Name();
}

TEST_F(Popups, FoodSpriteNameIsExactlyFoodSpaceParenthesis) {
    // Three near misses for id 12: the first lacks the space, the second has a capital F and the
    // third has another number. Once two exact names are added, the folder plays no part and the
    // earlier entry wins, so "A/food (12)" is returned. Asking for 1 finds "food (1)" and is not
    // misled by "food (12)".
    popups_->foodSprites = {"Sprites/Food/food(12)", "Sprites/Food/Food (12)", "Sprites/Food/food (1)"};
    EXPECT_FALSE(popups_->GetFoodSprite(12));
    popups_->foodSprites.push_back("A/food (12)");
    popups_->foodSprites.push_back("B/food (12)");
    EXPECT_EQ(popups_->GetFoodSprite(12), "A/food (12)");
    EXPECT_EQ(popups_->GetFoodSprite(1), "Sprites/Food/food (1)");
}

TEST_F(Popups, ShippedListsFindEveryTableIdAndTheirSpritesExist) {
    const ConfigManager& configs = *game()->configs();
    // The loops follow the configuration tables, not a fixed list, so a pet, form or food row
    // added without its sprite or template fails here with its id in the message.
    for (const auto& pet : configs.evolutionConfig->ItemList()) {
        auto icon = popups_->GetPetSprite(pet.petId);
        ASSERT_TRUE(icon) << pet.petId;
        EXPECT_TRUE(engine::Resources::ResolveFile(*icon, {".svg"})) << *icon;
        for (const auto& form : pet.evolutionStats) {
            // Each evolution form names its shape, bullet and explosion by separate ids, and each
            // id must find a template. The assertion comes before the dereference below, so a
            // missing shape ends the test there.
            const engine::Template* shape = popups_->GetPetShape(form.modelId);
            ASSERT_NE(shape, nullptr) << form.modelId;
            engine::GameObject* made = engine().Instantiate(*shape);
            EXPECT_EQ(made->Name(), form.modelId);
            EXPECT_NE(made->GetComponentInChildren<engine::SpriteRenderer>(), nullptr);
            ASSERT_NE(popups_->GetBullet(form.bulletId), nullptr) << form.bulletId;
            ASSERT_NE(popups_->GetExplose(form.exploseId), nullptr) << form.exploseId;
            EXPECT_TRUE(engine::Resources::ResolveFile("Sprites/Effects/" + form.bulletId, {".svg"}));
            EXPECT_TRUE(engine::Resources::ResolveFile("Sprites/Pets/" + form.modelId, {".svg"}));
        }
    }
    for (const auto& food : configs.foodConfig->ItemList()) {
        auto sprite = popups_->GetFoodSprite(food.lv);
        ASSERT_TRUE(sprite) << food.lv;
        EXPECT_TRUE(engine::Resources::ResolveFile(*sprite, {".svg"})) << *sprite;
    }
    // Unknown ids give nothing, silently; names are case-sensitive.
    engine::LogCapture capture;
    EXPECT_EQ(popups_->GetPetShape("pet1_1"), nullptr);
    EXPECT_FALSE(popups_->GetPetSprite("Pet9"));
    EXPECT_EQ(popups_->GetBullet(""), nullptr);
    // Checks the records as a whole, not just the errors, so a failed look-up may not log even a
    // warning.
    EXPECT_TRUE(capture.Records().empty());
}

TEST_F(Popups, FirstOfTwoSameNamedTemplatesWins) {
    // Both templates are called "Twin", but each renames the object it builds, so the object's
    // name shows which one was used. The look-up compares template names, not registered paths. It
    // passes over "Test/Missing", which has no template, and takes "Test/ShapeA" because it comes
    // first in the list.
    engine().RegisterTemplate("Test/ShapeA", {"Twin", [](engine::GameObject& go) { go.SetName("first"); }});
    engine().RegisterTemplate("Test/ShapeB", {"Twin", [](engine::GameObject& go) { go.SetName("second"); }});
    popups_->shapeTemplates = {"Test/Missing", "Test/ShapeA", "Test/ShapeB"};
    const engine::Template* found = popups_->GetPetShape("Twin");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(engine().Instantiate(*found)->Name(), "first");
}

TEST_F(Popups, LoadingPopupShowsTheFirstTablePetThenTheCurrentPet) {
    const std::string firstPet = game()->configs()->evolutionConfig->ItemList().front().petId;
    engine::GameObject* loading = popups_->ShowPopup(PopupType::Loading);
    ASSERT_NE(loading, nullptr);
    Step();
    auto* image = FindIn(*loading, "imgPet")->GetComponent<engine::Image>();
    EXPECT_EQ(image->SpritePath(), "Sprites/Pets/Icons/" + firstPet);

    // The popup is closed and fully faded before it is shown again, so the second check looks at a
    // newly opened popup and not at the one that already has its picture.
    loading->GetComponent<PopupLoadingView>()->Close();
    StepSeconds(0.5);
    ASSERT_FALSE(popups_->IsShowing(PopupType::Loading));

    // With a pet in the player's list, the popup shows that pet's icon in place of the first one
    // in the table.
    models().petListModel->AddPet(std::make_shared<PetModel>("Pet4", 0));
    loading = popups_->ShowPopup(PopupType::Loading);
    Step();
    EXPECT_EQ(FindIn(*loading, "imgPet")->GetComponent<engine::Image>()->SpritePath(), "Sprites/Pets/Icons/Pet4");
}

TEST_F(Popups, LoadingPopupSpinsAndFadesOutOnClose) {
    engine::GameObject* loading = popups_->ShowPopup(PopupType::Loading);
    Step();
    engine::GameObject* spinner = engine().Find("goLoading");
    ASSERT_NE(spinner, nullptr);
    StepSeconds(0.4);
    // Only a turn away from zero is asked for, not a speed. If the spin rate changes, keep the
    // wait clear of a whole turn, where the angle could read as zero again.
    EXPECT_NE(spinner->transform().LocalEulerAngles().z, 0.f);

    // Both pointers belong to the popup, so they are used only while it is still showing; the last
    // check asks the manager instead.
    auto* group = loading->GetComponent<engine::CanvasGroup>();
    auto* view = loading->GetComponent<PopupLoadingView>();
    view->Close();
    view->Close();  // a second close while fading changes nothing
    // This lands part way through the fade, where alpha lies strictly between 0 and 1 and the
    // popup still counts as showing. The further 0.3 s, 0.45 s in all, takes it past the end, and
    // only then does the manager let it go.
    StepSeconds(0.15);
    EXPECT_GT(group->Alpha(), 0.f);
    EXPECT_LT(group->Alpha(), 1.f);
    EXPECT_TRUE(popups_->IsShowing(PopupType::Loading));
    StepSeconds(0.3);
    EXPECT_FALSE(popups_->IsShowing(PopupType::Loading));
}

}  // namespace
}  // namespace Zorvale::testing
