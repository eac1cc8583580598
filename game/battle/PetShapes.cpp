// Builders of the pet shapes and the strike effects.
#include "game/battle/PetShapes.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/PetShape.h"
#include "game/data/ZVConfig.h"
#include "game/shell/SceneConstants.h"

namespace Zorvale {

namespace {

using engine::Animator;
using engine::GameObject;

// PetModelIds, PetShapeCanvasPixels and PetShapeForm all share this limit. PetShapeForm reads one
// digit, so ids work only while it stays at 9 or below.
constexpr int kForms = 3;
constexpr const char* kPetLayer = "Pet";
constexpr const char* kEffectsLayer = "Effects";
constexpr const char* kBodyName = "body";

constexpr float kIdleSeconds = 1.f;
constexpr float kIdleBob = 0.06f;        // world units, first form
constexpr float kIdleBreathe = 0.035f;
constexpr float kAttackSeconds = 0.6f;
constexpr float kAttackLunge = 0.8f;     // world units, first form
constexpr float kAttackCrouch = 0.15f;

// Orders within the effects layer: the hit flash draws over the explosion, and the explosion over
// the bullet.
constexpr int kBulletOrder = 1;
constexpr int kExplosionOrder = 2;
constexpr int kHitFlashOrder = 3;
constexpr float kBulletPulse = 0.08f;
constexpr float kBulletPulseSeconds = 0.35f;
constexpr float kBurstSeconds = 0.7f;
constexpr float kFlashSeconds = 0.35f;
constexpr const char* kHitFlashSprite = "Sprites/Board/merge";

// Later forms are bigger, so they move further.
float FormScale(int form) { return 1.f + 0.25f * static_cast<float>(form - 1); }

// A pose curve growing the visual from `from` to `to` times its size over the state.
Animator::Curve Grow(float from, float to) {
    return [from, to](float phase) {
        Animator::Pose p;
        // Ease-out: phase * (2 - phase) climbs fast and flattens at the end. From 0.4 to 1.2,
        // phase 0 gives 0.4, phase 0.5 gives 0.4 + 0.8 * 0.75 = 1.0, and phase 1 gives 1.2.
        float s = from + (to - from) * phase * (2.f - phase);
        p.scale = {s, s, 1.f};
        return p;
    };
}

// A sprite on a "visual" child, animated by an animator on the root with one looping state.
void AnimatedSprite(GameObject& root, const std::string& sprite, int order, Animator::State idle) {
    // The child carries the animator's own name for the part it poses, so the root's transform
    // stays free for whoever places the effect.
    GameObject* visual = root.engine().CreateGameObject(std::string(Animator::kVisualChildName), &root.transform());
    auto* renderer = visual->AddComponent<engine::SpriteRenderer>(sprite);
    renderer->SetSortingLayer(kEffectsLayer);
    renderer->SetOrderInLayer(order);
    auto* animator = root.AddComponent<Animator>();
    animator->AddState(std::move(idle));
}

void BuildShape(GameObject& root, const std::string& modelId, int form) {
    engine::Engine& e = root.engine();
    const float canvas = static_cast<float>(PetShapeCanvasPixels(form));
    // Half the canvas less the margin below the feet: form 1 gives 128 - 28 = 100 pixels, form 3
    // gives 192 - 28 = 164, then converted to world units.
    const float lift = (canvas * 0.5f - kPetFeetFromBottomPx) / engine::SpriteRenderer::kPixelsPerUnit;

    // visual: at the feet, so squash and lunge pivot there; body: the sprite, lifted by half its height.
    GameObject* visual = e.CreateGameObject(std::string(Animator::kVisualChildName), &root.transform());
    GameObject* body = e.CreateGameObject(kBodyName, &visual->transform());
    body->transform().SetLocalPosition({0.f, lift, 0.f});
    body->AddComponent<engine::SpriteRenderer>("Sprites/Pets/" + modelId)->SetSortingLayer(kPetLayer);

    // The group sits on the root, so the whole shape sorts as one unit among the other pets.
    auto* group = root.AddComponent<engine::SortingGroup>();
    group->SetSortingLayer(kPetLayer);
    auto* animator = root.AddComponent<Animator>();
    // 1, 1.25 and 1.5 for forms 1 to 3, so the lunge reaches 0.8, 1.0 and 1.2 units. Breathe and
    // crouch amounts are not multiplied by it.
    const float k = FormScale(form);
    animator->AddState({"Idle", kIdleSeconds, true,
                        Animator::Combine({Animator::Bob(kIdleBob * k), Animator::Breathe(kIdleBreathe)})});
    // The pet states play "Idle" and "Attack" by name, so a rename must be made there too. This
    // one doesn't loop: STPetEat waits for its length, then returns the pet to idle.
    animator->AddState({"Attack", kAttackSeconds, false, Animator::Lunge(kAttackLunge * k, kAttackCrouch)});
    animator->SetDefaultState("Idle");

    auto* shape = root.AddComponent<PetShape>();
    shape->animator = engine::Ref<Animator>(animator);
    shape->sortingGroup = engine::Ref<engine::SortingGroup>(group);
}

}  // namespace

std::vector<std::string> PetModelIds() {
    std::vector<std::string> ids;
    // Ids come out grouped by pet with forms ascending. The form must stay the last character,
    // because PetShapeForm reads it back from there.
    for (const std::string& petId : ZVConfig::CONST::FIRST_PETS)
        for (int form = 1; form <= kForms; ++form) ids.push_back(petId + "_" + std::to_string(form));
    return ids;
}

// Each form adds 64 pixels. Forms outside the range are clamped first, so 0 gives 256 and 5 gives
// 384.
int PetShapeCanvasPixels(int form) { return 256 + 64 * (std::clamp(form, 1, kForms) - 1); }

std::string PetShapePath(const std::string& modelId) { return std::string(SceneConstants::kShapePath) + modelId; }

std::string EffectPath(const std::string& effectId) { return std::string(SceneConstants::kEffectPath) + effectId; }

// "Pet2_3" gives '3' - '0' = 3. An empty id counts as form 1, which also keeps back() from being
// called on an empty string.
int PetShapeForm(const std::string& modelId) { return std::clamp(modelId.empty() ? 1 : modelId.back() - '0', 1, kForms); }

engine::Template PetShapeTemplate(const std::string& modelId) {
    const int form = PetShapeForm(modelId);
    // The builder runs after this call has returned, so it captures the id and form by value.
    return {modelId, [modelId, form](GameObject& go) { BuildShape(go, modelId, form); }};
}

// A bullet pulses as it flies (its trail keeps pointing back); an explosion swells over its life.
engine::Template BulletTemplate(const std::string& bulletId) {
    return {bulletId, [bulletId](GameObject& go) {
                AnimatedSprite(go, "Sprites/Effects/" + bulletId, kBulletOrder,
                               {"Idle", kBulletPulseSeconds, true, Animator::Breathe(kBulletPulse)});
            }};
}

engine::Template ExplosionTemplate(const std::string& exploseId) {
    return {exploseId, [exploseId](GameObject& go) {
                // The state loops, so an explosion kept longer than 0.7 s snaps from 1.2 back to
                // 0.4 and swells again.
                AnimatedSprite(go, "Sprites/Effects/" + exploseId, kExplosionOrder,
                               {"Idle", kBurstSeconds, true, Grow(0.4f, 1.2f)});
            }};
}

engine::Template HitFlashTemplate() {
    return {"HitFlash", [](GameObject& go) {
                // Same swell as the explosion but wider and twice as fast, 0.6 to 1.4 in 0.35 s.
                // The sprite is fixed, so nothing is captured.
                AnimatedSprite(go, kHitFlashSprite, kHitFlashOrder, {"Idle", kFlashSeconds, true, Grow(0.6f, 1.4f)});
            }};
}

}  // namespace Zorvale
