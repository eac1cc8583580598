// The training map's look-ups and its layout over the meadow background.
#include "game/training/TrainingMap.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/Singleton.h"
#include "game/shell/SceneConstants.h"
#include "game/shell/PopupManager.h"
#include "game/shell/UiFields.h"
#include "game/training/Food.h"

namespace Zorvale {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

namespace {

// The level labels draw just under the scene's HUD canvas.
constexpr int kLabelCanvasOrder = SceneConstants::kSceneCanvasOrder - 1;

// The merge burst: pops up, turns a little and fades while the board destroys it after 2 s.
constexpr float kMergePopFrom = 0.4f;
constexpr float kMergePopTo = 1.2f;
constexpr float kMergePopSeconds = 0.35f;
constexpr float kMergeTurnDegrees = 45.f;
// The fade overlaps the pop: it starts at 0.3 s while the scale still grows until 0.35 s, and ends
// at 0.3 + 0.5 = 0.8 s. The turn ends at 0.35 + 0.5 = 0.85 s. Longer times must still fit into the
// 2 s before the object is destroyed, or the burst is cut off.
constexpr float kMergeFadeDelay = 0.3f;
constexpr float kMergeFadeSeconds = 0.5f;

GameObject* Node(engine::Engine& e, const std::string& name, engine::Transform& parent, Vec3 position) {
    GameObject* go = e.CreateGameObject(name, &parent);
    go->transform().SetLocalPosition(position);
    return go;
}

// Gives the sprite a square size; a size of 0 skips SetSize, so the renderer keeps the size it has
// by itself, as the hint arrow does.
engine::SpriteRenderer* Sprite(GameObject& go, const std::string& sprite, float size, const char* layer, int order) {
    auto* renderer = go.AddComponent<engine::SpriteRenderer>(sprite);
    if (size > 0.f) renderer->SetSize(engine::Vec2{size, size});
    renderer->SetSortingLayer(layer);
    renderer->SetOrderInLayer(order);
    return renderer;
}

// A spot's hint: its glowing ring and an arrow bobbing above it; off until a drag shows it.
GameObject* Hint(engine::Engine& e, const std::string& name, engine::Transform& parent, Vec3 at,
                 const std::string& glow) {
    GameObject* hint = Node(e, name, parent, at);
    Sprite(*e.CreateGameObject("glow", &hint->transform()), glow, TrainingMap::kHintGlowSize,
           TrainingMap::kBoardLayer, TrainingMap::kHintGlowOrder);
    GameObject* arrow = Node(e, "arrow", hint->transform(), {0.f, TrainingMap::kHintArrowLift, 0.f});
    Sprite(*arrow, "Sprites/Board/hintArrow", 0.f, TrainingMap::kBoardLayer, TrainingMap::kHintArrowOrder);
    // The bob moves the local y between the lift and the lift plus the bob, so it stays relative
    // to the hint wherever that stands. The loop count of -1 repeats it without end, and Yoyo runs
    // each second pass backwards so that the arrow never jumps.
    engine::DoLocalMoveY(arrow->transform(), TrainingMap::kHintArrowLift + TrainingMap::kHintArrowBob,
                         TrainingMap::kHintArrowBobSeconds)
        .SetEase(engine::EaseType::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    hint->SetActive(false);
    return hint;
}

}  // namespace

engine::Template TrainingMap::MergeEffectTemplate() {
    return {"MergeEffect", [](GameObject& go) {
                auto* renderer = Sprite(go, "Sprites/Board/merge", TrainingMap::kMergeEffectSize,
                                        TrainingMap::kMergeEffectLayer, 0);
                // The tween is given only its end scale, so the small start scale has to be set
                // before it. OutBack overshoots 1.2 briefly and then settles back on it.
                go.transform().SetLocalScale(Vec3{kMergePopFrom, kMergePopFrom, 1.f});
                engine::DoScale(go.transform(), Vec3{kMergePopTo, kMergePopTo, 1.f}, kMergePopSeconds)
                    .SetEase(engine::EaseType::OutBack);
                engine::DoRotate(go.transform(), kMergeTurnDegrees, kMergePopSeconds + kMergeFadeSeconds);
                // The two fade callbacks run later, over many frames, so they hold a Ref and test
                // it on each call: once the renderer is gone, the getter answers white and the
                // setter does nothing.
                engine::Ref<engine::SpriteRenderer> ref(renderer);
                engine::DoFade(
                    *renderer, [ref] { return ref ? ref->GetColor() : engine::Color::White(); },
                    [ref](engine::Color c) {
                        if (ref) ref->SetColor(c);
                    },
                    0.f, kMergeFadeSeconds)
                    .SetDelay(kMergeFadeDelay);
            }};
}

// Ids run row by row, with row 0 at the largest y, and the grid is centred on kBoardCentre. With 4
// columns and 3 rows, for example, id 5 is column 1, row 1: x = (1 - 1.5) * pitch, half a pitch
// left of the centre, and y = (1 - 1) * pitch = 0. The id is not range-checked here, so callers
// pass a real slot id.
engine::Vec3 TrainingMap::SlotPosition(int slotId) {
    const int column = slotId % kSlotColumns;
    const int row = slotId / kSlotColumns;
    const float x = (static_cast<float>(column) - (kSlotColumns - 1) * 0.5f) * kSlotPitch;
    const float y = ((kSlotRows - 1) * 0.5f - static_cast<float>(row)) * kSlotPitch;
    return kBoardCentre + Vec3{x, y, 0.f};
}

std::string TrainingMap::SlotName(int slotId) { return "slot@" + std::to_string(slotId); }

engine::Transform* TrainingMap::GetSlot(int index) const {
    // Tested before the cast below, because a negative index such as the "no slot" answer -1 would
    // turn into a huge size_t.
    if (index < 0 || index >= SlotCount()) return nullptr;
    GameObject* go = foodSlots[static_cast<size_t>(index)].Get();
    return go ? &go->transform() : nullptr;
}

// Gives nullptr for Undefined and any other stat without a spot, and also when the spot's object
// is not there, so callers need a single null test.
engine::Transform* TrainingMap::GetEatSlot(StatType statType) const {
    GameObject* go = nullptr;
    switch (statType) {
        case StatType::HP: go = hpSlot.Get(); break;
        case StatType::Attack: go = attackSlot.Get(); break;
        case StatType::Armor: go = armorSlot.Get(); break;
        default: break;
    }
    return go ? &go->transform() : nullptr;
}

engine::GameObject* TrainingMap::GetGoHint(StatType statType) const {
    switch (statType) {
        case StatType::HP: return goHintHp.Get();
        case StatType::Attack: return goHintAttack.Get();
        case StatType::Armor: return goHintArmor.Get();
        default: return nullptr;
    }
}

// Reads no field of the map: BuildTrainingMap fills them only after it has added the component.
void TrainingMap::Awake() { KLOFramework::Singleton<TrainingMap>::Set(this); }

void TrainingMap::OnDestroy() {
    // The label canvas is a root of its own (a canvas inside the world would not be a screen canvas).
    if (GameObject* canvas = labelCanvas.Get(); canvas && !canvas->IsPendingDestroy()) engine().Destroy(canvas);
    KLOFramework::Singleton<TrainingMap>::Unset(this);
}

// The slot and default path must be the same pair that TrainingFeature::Register uses, or the
// look-up and the registered template part ways.
std::string TrainingMap::FoodTemplatePath() { return PopupManager::TemplatePath(&PopupAssets::foodTemplate, Food::kPath); }

std::string TrainingMap::MergeEffectTemplatePath() {
    return PopupManager::TemplatePath(&PopupAssets::mergeEffectTemplate, kMergeEffectPath);
}

// Builds all objects first and adds the component last; `fields` carries the named objects over to
// it. An object whose name does not come from ZV_FIELD has to be handed to the map by hand at the
// end.
TrainingMap* BuildTrainingMap(engine::Engine& e, engine::Transform* parent) {
    GameObject* root = e.CreateGameObject("TrainingMap", parent);
    engine::Transform& t = root->transform();
    UiFields<TrainingMap> fields;

    std::vector<Ref<GameObject>> slots;
    GameObject* board = Node(e, "board", t, Vec3::Zero());
    // Ascending ids make each slot's place in the vector equal to its id, which GetSlot relies on.
    for (int id = 0; id < TrainingMap::kSlotColumns * TrainingMap::kSlotRows; ++id) {
        GameObject* slot = Node(e, TrainingMap::SlotName(id), board->transform(), TrainingMap::SlotPosition(id));
        Sprite(*slot, "Sprites/Board/slot", TrainingMap::kSlotSize, TrainingMap::kBoardLayer, TrainingMap::kSlotOrder);
        slots.emplace_back(slot);
    }

    Hint(e, ZV_FIELD(fields, goHintHp), t, TrainingMap::kHpSlotPos, "Sprites/Board/hintGlowHp");
    Hint(e, ZV_FIELD(fields, goHintAttack), t, TrainingMap::kAttackSlotPos, "Sprites/Board/hintGlowAttack");
    Hint(e, ZV_FIELD(fields, goHintArmor), t, TrainingMap::kArmorSlotPos, "Sprites/Board/hintGlowArmor");
    auto spot = [&](const char* name, Vec3 at) {
        GameObject* go = Node(e, name, t, at);
        // The node's name is also the end of its sprite path, so renaming a spot needs a sprite of
        // the new name.
        Sprite(*go, std::string("Sprites/Board/") + name, TrainingMap::kEatSlotSize, TrainingMap::kBoardLayer,
               TrainingMap::kSlotOrder);
        return go;
    };
    spot(ZV_FIELD(fields, hpSlot), TrainingMap::kHpSlotPos);
    spot(ZV_FIELD(fields, attackSlot), TrainingMap::kAttackSlotPos);
    spot(ZV_FIELD(fields, armorSlot), TrainingMap::kArmorSlotPos);

    Node(e, ZV_FIELD(fields, petPos), t, TrainingMap::kPetPos);
    Node(e, ZV_FIELD(fields, eatPos), t, TrainingMap::kEatPos);
    Node(e, ZV_FIELD(fields, petEvolutionPos), t, TrainingMap::kPetEvolutionPos);
    Node(e, ZV_FIELD(fields, effectEvolutionPos), t, TrainingMap::kEffectEvolutionPos);
    GameObject* evolutionArea = Node(e, ZV_FIELD(fields, evolutionArea), t, TrainingMap::kEffectEvolutionPos);
    GameObject* evolutionGlow = e.CreateGameObject(ZV_FIELD(fields, sprEvolutionArea), &evolutionArea->transform());
    auto* sprEvolution = Sprite(*evolutionGlow, "Sprites/Board/evolution", TrainingMap::kEvolutionAreaSize,
                                TrainingMap::kEvolutionLayer, TrainingMap::kEvolutionOrder);
    // Hidden twice: the glow has alpha 0 and its parent is switched off below. Showing it takes
    // both an active area and a raised alpha.
    sprEvolution->SetColor(engine::Color::White().WithAlpha(0.f));
    evolutionArea->SetActive(false);

    // Last, so spawned items and the pet come after the fixed pieces in the hierarchy.
    Node(e, ZV_FIELD(fields, parentObject), t, Vec3::Zero());

    // Created without a parent, so it does not go away with the map's root; the reference stored
    // in labelCanvas below is what lets OnDestroy remove it.
    GameObject* labels = e.CreateGameObject("foodLabels");
    engine::RectTransform::Ensure(*labels);
    labels->AddComponent<engine::Canvas>()->SetSortingOrder(kLabelCanvasOrder);

    auto* map = root->AddComponent<TrainingMap>();
    fields.Fill(*map);
    // The slots are named after their ids, and the label canvas is a root of its own.
    map->foodSlots = std::move(slots);
    // Copies the three references, so it has to come after Fill; before that they would still be
    // empty.
    map->goHints = {map->goHintHp, map->goHintAttack, map->goHintArmor};
    map->labelCanvas = Ref<GameObject>(labels);
    return map;
}

}  // namespace Zorvale
