// The training scene's fixed places: the board slots, the three eating spots with their hints, where the
// pet stands and eats, the parent of everything spawned, and the evolution area. BuildTrainingMap lays it
// out over the wooden board drawn in the meadow background.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vec3.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/StatType.h"

namespace engine {
class Engine;
class GameObject;
class Transform;
}  // namespace engine

namespace Zorvale {

class TrainingMap : public engine::Component {
public:
    // The board slots; the index is the slot id and the count is the board's capacity.
    std::vector<engine::Ref<engine::GameObject>> foodSlots;
    engine::Ref<engine::GameObject> attackSlot;
    engine::Ref<engine::GameObject> armorSlot;
    engine::Ref<engine::GameObject> hpSlot;
    engine::Ref<engine::GameObject> petPos;
    // Where eaten items fly to and where the experience text appears.
    engine::Ref<engine::GameObject> eatPos;
    // Parent of spawned items, effects and the pet.
    engine::Ref<engine::GameObject> parentObject;
    // The evolution show: a glow sprite (starts transparent) inside an area object (starts inactive).
    engine::Ref<engine::SpriteRenderer> sprEvolutionArea;
    engine::Ref<engine::GameObject> evolutionArea;
    engine::Ref<engine::GameObject> petEvolutionPos;
    engine::Ref<engine::GameObject> effectEvolutionPos;
    // Every eating-spot hint, and each one by its stat (also in goHints).
    std::vector<engine::Ref<engine::GameObject>> goHints;
    engine::Ref<engine::GameObject> goHintAttack;
    engine::Ref<engine::GameObject> goHintArmor;
    engine::Ref<engine::GameObject> goHintHp;
    // The screen canvas that carries the items' level numbers: sprites cannot draw text, so each item's
    // label follows it there (below the HUD canvas).
    engine::Ref<engine::GameObject> labelCanvas;

    int SlotCount() const { return static_cast<int>(foodSlots.size()); }
    // The transform of board slot index; nullptr outside 0 .. count - 1.
    engine::Transform* GetSlot(int index) const;
    // hpSlot, attackSlot or armorSlot; nullptr for any other stat type.
    engine::Transform* GetEatSlot(StatType statType) const;
    // goHintHp, goHintAttack or goHintArmor; nullptr for any other stat type.
    engine::GameObject* GetGoHint(StatType statType) const;

    // Layout in world units (camera half-height 10, 64 px per unit). The wooden board of the background
    // spans x -4.69 .. 4.69, y -7.19 .. -0.31; the slots sit on it 4 across and 3 down, slot 0 top-left
    // in reading order, so new items fill the top row first.
    static constexpr int kSlotColumns = 4;
    static constexpr int kSlotRows = 3;
    static constexpr float kSlotPitch = 2.3f;
    static constexpr engine::Vec3 kBoardCentre{0.f, -3.75f, 0.f};
    static constexpr float kSlotSize = 1.75f;
    // The pet stands on the ground patch of the background, eating spots to its left and right.
    static constexpr engine::Vec3 kPetPos{0.f, 0.86f, 0.f};
    static constexpr engine::Vec3 kEatPos{0.45f, 2.4f, 0.f};
    static constexpr engine::Vec3 kHpSlotPos{-3.9f, 2.1f, 0.f};
    static constexpr engine::Vec3 kAttackSlotPos{3.9f, 3.2f, 0.f};
    static constexpr engine::Vec3 kArmorSlotPos{3.9f, 1.0f, 0.f};
    static constexpr float kEatSlotSize = 1.8f;
    static constexpr float kHintGlowSize = 2.3f;
    static constexpr float kHintArrowLift = 1.35f;
    static constexpr float kHintArrowBob = 0.2f;
    static constexpr float kHintArrowBobSeconds = 0.4f;
    static constexpr engine::Vec3 kPetEvolutionPos{0.f, 1.6f, 0.f};
    static constexpr engine::Vec3 kEffectEvolutionPos{0.f, 3.4f, 0.f};
    static constexpr float kEvolutionAreaSize = 8.f;

    // Sorting: slots and spots on the board layer; items (Food) above the pet so a fed item shows as it
    // goes into the mouth; the evolution glow on the HUD layer just under the evolving pet (order 6).
    static constexpr const char* kBoardLayer = "Board";
    static constexpr int kHintGlowOrder = -1;
    static constexpr int kSlotOrder = 0;
    static constexpr int kHintArrowOrder = 2;
    static constexpr const char* kEvolutionLayer = "HUD";
    static constexpr int kEvolutionOrder = 5;
    static constexpr const char* kMergeEffectLayer = "Effects";
    static constexpr float kMergeEffectSize = 3.f;

    // The position of slot id on the 4 x 3 grid (no check of the range).
    static engine::Vec3 SlotPosition(int slotId);

    // The object name of a board slot: "slot@3".
    static std::string SlotName(int slotId);

    // The popup manager's template paths, or the food item's and merge effect's own paths while there
    // is no popup manager.
    static std::string FoodTemplatePath();
    static std::string MergeEffectTemplatePath();
    static constexpr const char* kMergeEffectPath = "Prefabs/MergeEffect";
    static engine::Template MergeEffectTemplate();

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Builds the layout under parent (nullptr: a root) and returns its TrainingMap; also registers the
// board's templates.
TrainingMap* BuildTrainingMap(engine::Engine& engine, engine::Transform* parent);

}  // namespace Zorvale
