// The first-session guide: leads a new player through the first purchase, merge, feed and battle with a
// pointing hand and a hint; through the first fight it also says the rules as they apply (FightLesson)
// and suggests Ready only when it is a good move. It lives with the run (beside the quest controller) because the
// first battle crosses the training scene, the stage map and the battle scene; the hand itself is a scene
// object (GuideView) made anew in each scene that has something to show. Each step ends on the game's own
// news that the player did it, and the step reached is kept in the user record, so a restart resumes there
// and a finished guide never comes back. The hand takes no taps.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/ui/UiEvent.h"
#include "framework/mvc/MVCBase.h"
#include "game/data/StageConfigItem.h"
#include "game/models/GuideStep.h"
#include "game/progression/FightLesson.h"
#include "game/progression/GuideView.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class Pet;

class GuideController : public KLOFramework::MVC::MVCBase<ZVGame> {
public:
    static constexpr const char* kHintBuyFood = "Tap here to buy food";
    static constexpr const char* kHintBuyAnother = "Buy one more food to merge";
    static constexpr const char* kHintMerge = "Drag food onto its twin to merge";
    static constexpr const char* kHintBuyToFeed = "Buy food to feed your pet";
    static constexpr const char* kHintFeed = "Drag food to the heart to feed";
    static constexpr const char* kHintOpenMap = "Tap Battle to pick a stage";
    static constexpr const char* kHintPickStage = "Tap stage 1 to fight";

    // What the guide shows this frame: the hand tapping `at` or dragging from `at` to `dragTo`, or a rule's
    // bubble alone near `at` (placement.hand false), and where the bubble may go.
    struct Pointing {
        engine::Vec2 at;
        std::optional<engine::Vec2> dragTo;
        std::string hint;
        GuideView::Placement placement;
    };

    ~GuideController() override;

    // The step the record holds; NotStarted when there is no user model.
    GuideStep Step() const;
    // Where the hand goes now, from the step and what is on screen; none while nothing should be shown
    // (no guide, a popup in the way, a drag or an evolution under way, the button not yet pressable).
    std::optional<Pointing> Resolve() const;
    // The view of the current scene, none when the guide has not needed one there.
    GuideView* view() const { return view_.Get(); }
    // The first fight's tips as they stand this frame.
    const FightLesson& lesson() const { return lesson_; }

protected:
    void Awake() override;
    void Start() override;
    // Follows the targets, makes the view when a scene needs one, and notices the stage map opening.
    void Update() override;
    void OnDestroy() override;

private:
    // Moves the record from any of `from` to `to` and writes it; other steps are left alone.
    void Advance(std::initializer_list<GuideStep> from, GuideStep to);
    void OnPetAdded();
    // The battle as the player sees it this frame; none outside a battle with both pets.
    std::optional<FightSnapshot> Fight() const;
    std::optional<Pointing> ResolveBattle() const;
    std::optional<Pointing> ResolveTraining(GuideStep step) const;
    void Subscribe();
    void Unsubscribe();
    void DestroyView();

    engine::Ref<GuideView> view_;
    FightLesson lesson_;
    std::optional<engine::UiEvent<>::Token> mapLoadedToken_;
    std::optional<engine::UiEvent<bool, const StageConfigItem&>::Token> stageOverToken_;
    std::optional<engine::UiEvent<Pet&>::Token> petEatToken_;
};

}  // namespace Zorvale
