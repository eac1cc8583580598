// Builders of the pet shapes, the strike effects and the battle views' templates.
#include "game/battle/PetShapes.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/DiceView.h"
#include "game/battle/EffectView.h"
#include "game/battle/Pet.h"
#include "game/battle/PetShape.h"
#include "game/battle/TextView.h"
#include "game/data/ZVConfig.h"
#include "game/shell/GameScenes.h"
#include "game/shell/PopupManager.h"

namespace Zorvale {

namespace {

using engine::Animator;
using engine::GameObject;

constexpr int kForms = 3;
// The art's feet stand this many pixels above the canvas's bottom edge, centred.
constexpr float kFeetFromBottomPx = 28.f;
constexpr const char* kPetLayer = "Pet";
constexpr const char* kEffectsLayer = "Effects";
constexpr const char* kBodyName = "body";

constexpr float kIdleSeconds = 1.f;
constexpr float kIdleBob = 0.06f;        // world units, first form
constexpr float kIdleBreathe = 0.035f;
constexpr float kAttackSeconds = 0.6f;
constexpr float kAttackLunge = 0.8f;     // world units, first form
constexpr float kAttackCrouch = 0.15f;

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
        float s = from + (to - from) * phase * (2.f - phase);
        p.scale = {s, s, 1.f};
        return p;
    };
}

// A sprite on a "visual" child, animated by an animator on the root with one looping state.
void AnimatedSprite(GameObject& root, const std::string& sprite, int order, Animator::State idle) {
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
    const float lift = (canvas * 0.5f - kFeetFromBottomPx) / engine::SpriteRenderer::kPixelsPerUnit;

    // visual: at the feet, so squash and lunge pivot there; body: the sprite, lifted by half its height.
    GameObject* visual = e.CreateGameObject(std::string(Animator::kVisualChildName), &root.transform());
    GameObject* body = e.CreateGameObject(kBodyName, &visual->transform());
    body->transform().SetLocalPosition({0.f, lift, 0.f});
    body->AddComponent<engine::SpriteRenderer>("Sprites/Pets/" + modelId)->SetSortingLayer(kPetLayer);

    auto* group = root.AddComponent<engine::SortingGroup>();
    group->SetSortingLayer(kPetLayer);
    auto* animator = root.AddComponent<Animator>();
    const float k = FormScale(form);
    animator->AddState({"Idle", kIdleSeconds, true,
                        Animator::Combine({Animator::Bob(kIdleBob * k), Animator::Breathe(kIdleBreathe)})});
    animator->AddState({"Attack", kAttackSeconds, false, Animator::Lunge(kAttackLunge * k, kAttackCrouch)});
    animator->SetDefaultState("Idle");

    auto* shape = root.AddComponent<PetShape>();
    shape->animator = engine::Ref<Animator>(animator);
    shape->sortingGroup = engine::Ref<engine::SortingGroup>(group);
}

void AddOnce(std::vector<std::string>& list, const std::string& entry) {
    if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
}

}  // namespace

std::vector<std::string> PetModelIds() {
    std::vector<std::string> ids;
    for (const std::string& petId : ZVConfig::CONST::FIRST_PETS)
        for (int form = 1; form <= kForms; ++form) ids.push_back(petId + "_" + std::to_string(form));
    return ids;
}

int PetShapeCanvasPixels(int form) { return 256 + 64 * (std::clamp(form, 1, kForms) - 1); }

std::vector<std::string> RegisterPetShapeTemplates(engine::Engine& engine) {
    std::vector<std::string> paths;
    for (const std::string& modelId : PetModelIds()) {
        const int form = modelId.back() - '0';
        std::string path = std::string(GameScenes::kShapePath) + modelId;
        engine.RegisterTemplate(path, {modelId, [modelId, form](GameObject& go) { BuildShape(go, modelId, form); }});
        paths.push_back(std::move(path));
    }
    return paths;
}

std::vector<std::string> BulletTemplatePaths() {
    std::vector<std::string> paths;
    for (const std::string& petId : ZVConfig::CONST::FIRST_PETS)
        paths.push_back(std::string(GameScenes::kEffectPath) + "Bullet_" + petId);
    return paths;
}

std::vector<std::string> ExplosionTemplatePaths() {
    std::vector<std::string> paths;
    for (const std::string& petId : ZVConfig::CONST::FIRST_PETS)
        paths.push_back(std::string(GameScenes::kEffectPath) + "Explosion_" + petId);
    return paths;
}

void RegisterEffectTemplates(engine::Engine& engine) {
    for (const std::string& petId : ZVConfig::CONST::FIRST_PETS) {
        const std::string bulletId = "Bullet_" + petId;
        const std::string exploseId = "Explosion_" + petId;
        // A bullet pulses as it flies (its trail keeps pointing back); an explosion swells over its life.
        engine.RegisterTemplate(std::string(GameScenes::kEffectPath) + bulletId,
                                {bulletId, [bulletId](GameObject& go) {
                                     AnimatedSprite(
                                         go, "Sprites/Effects/" + bulletId, kBulletOrder,
                                         {"Idle", kBulletPulseSeconds, true, Animator::Breathe(kBulletPulse)});
                                 }});
        engine.RegisterTemplate(std::string(GameScenes::kEffectPath) + exploseId,
                                {exploseId, [exploseId](GameObject& go) {
                                     AnimatedSprite(go, "Sprites/Effects/" + exploseId, kExplosionOrder,
                                                    {"Idle", kBurstSeconds, true, Grow(0.4f, 1.2f)});
                                 }});
    }
    engine.RegisterTemplate(kHitFlashTemplatePath, {"HitFlash", [](GameObject& go) {
                                           AnimatedSprite(go, kHitFlashSprite, kHitFlashOrder,
                                                          {"Idle", kFlashSeconds, true, Grow(0.6f, 1.4f)});
                                       }});
}

void RegisterBattleViewTemplates(engine::Engine& engine) {
    engine.RegisterTemplate(Pet::kPath, Pet::BuildTemplate());
    engine.RegisterTemplate(DiceView::kPath, DiceView::BuildTemplate());
    engine.RegisterTemplate(EffectView::kPath, EffectView::BuildTemplate());
    engine.RegisterTemplate(TextView::kPath, TextView::BuildTemplate());
}

void RegisterBattleTemplates(engine::Engine& engine, PopupManager& popups) {
    for (const std::string& path : RegisterPetShapeTemplates(engine)) AddOnce(popups.shapeTemplates, path);
    RegisterEffectTemplates(engine);
    for (const std::string& path : BulletTemplatePaths()) AddOnce(popups.bulletTemplates, path);
    for (const std::string& path : ExplosionTemplatePaths()) AddOnce(popups.explosionTemplates, path);
    RegisterBattleViewTemplates(engine);
}

}  // namespace Zorvale
