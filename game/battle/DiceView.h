// A die of a battle round: it pops out of the pet, tumbles to a point beside the pet's gauge showing the
// rolled face, then hops into the gauge, shrinks, reports that it has arrived and removes itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Vec3.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "framework/mvc/View.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class DiceView : public KLOFramework::MVC::View<ZVGame> {
public:
    // The popup manager's dice template.
    static constexpr const char* kPath = "Prefabs/Dice";
    static constexpr const char* kRollState = "Roll";
    // The template's tumble; the flight times follow from it.
    static constexpr float kRollSeconds = 0.8f;
    static constexpr float kJumpPower = 1.f;
    static constexpr float kHoldSeconds = 0.5f;
    static constexpr float kShrinkScale = 0.5f;
    static constexpr float kShrinkSeconds = 0.2f;
    static constexpr int kTicks = 10;

    engine::Ref<engine::Image> imgDiceResult;
    engine::Ref<engine::Animator> animDice;
    // Face n at index n - 1; the template holds all six.
    std::vector<std::string> sprDices;

    // Set once the die has landed in the gauge; the view destroys its object at the end of the next frame.
    bool isComplete = false;

    // Called right after instantiation, before the view starts. Screen points (the die is UI).
    void Set(int dice, engine::Vec3 startPos, engine::Vec3 middlePos, engine::Vec3 endPos);

    int Dice() const { return _dice; }

    static engine::Template BuildTemplate();

protected:
    void OnViewInit() override;

private:
    engine::Routine RunAnimation();
    engine::Routine PlaySound(float duration);

    int _dice = 1;
    engine::Vec3 _startPos{};
    engine::Vec3 _middlePos{};
    engine::Vec3 _endPos{};
};

}  // namespace Zorvale
