// The steps of the first-session guide, in the order a new player meets them. The numbers are stored in
// the user record, so they never change meaning; a new step goes before Done with Done renumbered only
// together with a record migration.
#pragma once

namespace Zorvale {

enum class GuideStep {
    // No guide: a record from before the guide, or a new player who has not chosen a pet yet.
    NotStarted = 0,
    BuyFood = 1,
    Merge = 2,
    Feed = 3,
    // The first battle: the Battle button, stage 1 on the map, then the whole first fight (its rolls,
    // readies and rules) until the stage ends, won or lost.
    OpenMap = 4,
    PickStage = 5,
    Roll = 6,
    // No longer entered: the first fight is one step now. A record that holds it is in the first fight.
    Ready = 7,
    Done = 8,
};

// A stored number that names a step.
constexpr bool IsKnownGuideStep(int value) {
    return value >= static_cast<int>(GuideStep::NotStarted) && value <= static_cast<int>(GuideStep::Done);
}

}  // namespace Zorvale
