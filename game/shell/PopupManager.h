// The game's popup manager and its catalogue of visual assets: the twelve popups under their resource
// paths, the object templates other screens instantiate, and the pet, food, bullet and explosion
// look-ups by id.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Template.h"
#include "framework/mvc/UIManagerBase.h"
#include "game/shell/PopupType.h"

namespace Zorvale {

class PopupManager : public KLOFramework::MVC::UIManagerBase<PopupType> {
public:
    // Object templates, by the resource path their builders are registered under.
    std::string petChooseTemplate = "Prefabs/PetChoose";
    std::string foodTemplate = "Prefabs/Food";
    std::string petTemplate = "Prefabs/Pet";
    std::string stageNodeTemplate = "Prefabs/StageNode";
    std::string userStatTemplate = "Prefabs/UserStat";
    std::string enemyStatTemplate = "Prefabs/EnemyStat";
    std::string battleViewTemplate = "Prefabs/BattleView";
    std::string diceTemplate = "Prefabs/Dice";
    std::string shotEffectTemplate = "Prefabs/ShotEffect";
    std::string evolutionEffectTemplate = "Prefabs/EvolutionEffect";
    std::string mergeEffectTemplate = "Prefabs/MergeEffect";
    std::string textViewTemplate = "Prefabs/TextView";
    std::string diceLandingEffect = "Prefabs/DiceLandingEffect";
    std::string hitFlashTemplate = "Prefabs/HitFlash";
    std::string energyTemplate = "Prefabs/Energy";
    std::string chargeEffect = "Prefabs/ChargeEffect";

    // Look-up lists, searched from the front. Templates are resource paths of registered templates and
    // match by the template's name; sprites are sprite paths and match by their last path segment.
    std::vector<std::string> shapeTemplates;
    std::vector<std::string> petSprites;
    std::vector<std::string> bulletTemplates;
    std::vector<std::string> explosionTemplates;
    std::vector<std::string> foodSprites;

    // The base's popup; the popup's own canvas (sorting override on) receives its taps.
    engine::GameObject* ShowPopup(PopupType type,
                                  const std::function<void(engine::GameObject&)>& onInit = nullptr) override;

    // The first matching asset, or nothing. Names compare exactly, case included.
    const engine::Template* GetPetShape(std::string_view petId) const;
    std::optional<std::string> GetPetSprite(std::string_view petId) const;
    // The sprite named "food (N)", one space before the parenthesis.
    std::optional<std::string> GetFoodSprite(int foodLevel) const;
    const engine::Template* GetBullet(std::string_view bulletId) const;
    const engine::Template* GetExplose(std::string_view exploseId) const;

    // The last segment of a sprite path: "Sprites/Food/food (3)" is named "food (3)".
    static std::string_view SpriteName(std::string_view path);

    // Registers the popups in drawing order: a later row draws above an earlier one.
    void Init();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const engine::Template* FindTemplate(const std::vector<std::string>& paths, std::string_view name) const;
    static std::optional<std::string> FindSprite(const std::vector<std::string>& paths, std::string_view name);
};

}  // namespace Zorvale
