// The game's popup manager and its catalogue of visual assets: the thirteen popups under their resource
// paths, the object templates other screens instantiate, and the pet, food, bullet and explosion
// look-ups by id.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Template.h"
#include "framework/mvc/UIManagerBase.h"
#include "game/shell/PopupAssets.h"
#include "game/shell/PopupType.h"

namespace Zorvale {

class ConfigManager;

class PopupManager : public KLOFramework::MVC::UIManagerBase<PopupType>, public PopupAssets {
public:
    // Without a catalogue the template slots are empty and the look-up lists hold only sprites.
    PopupManager() = default;
    // The catalogue the features registered at start-up (GameRegistry::assets).
    explicit PopupManager(const PopupAssets& assets) : PopupAssets(assets) {}

    // Sprite look-up lists, filled from the tables when the manager wakes: pet icons, food levels.
    std::vector<std::string> petSprites;
    std::vector<std::string> foodSprites;

    // The popups in drawing order (a later row draws above an earlier one) with their resource paths.
    struct PopupRow {
        PopupType type;
        const char* path;
    };
    static constexpr std::array<PopupRow, 13> kPopups{{
        {PopupType::Map, "Popup/PopupMap"},
        {PopupType::Win, "Popup/PopupWin"},
        {PopupType::Lose, "Popup/PopupLose"},
        {PopupType::Setting, "Popup/PopupSetting"},
        {PopupType::ChoosePet, "Popup/PopupChoosePet"},
        {PopupType::Factory, "Popup/PopupFactory"},
        {PopupType::Chest, "Popup/Chest"},
        {PopupType::BuyFood, "Popup/PopupBuyFood"},
        {PopupType::AutoMerge, "Popup/PopupAutoMerge"},
        {PopupType::Quest, "Popup/PopupQuest"},
        {PopupType::Pause, "Popup/PopupPause"},
        {PopupType::Ads, "Popup/PopupAds"},
        {PopupType::Loading, "Popup/PopupLoading"},
    }};
    // The resource path a popup type opens from; nullptr for a value outside the table.
    static constexpr const char* PathOf(PopupType type) {
        for (const PopupRow& row : kPopups)
            if (row.type == type) return row.path;
        return nullptr;
    }

    // The running popup manager's template in that slot; the fallback while no manager runs or the
    // slot is empty (a screen built on its own, as in tests).
    static std::string TemplatePath(std::string PopupAssets::*slot, const char* fallback);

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

    // Registers the popups of kPopups in drawing order.
    void Init();
    // The pet icons of the evolution table and the food sprites of the food table, each path once.
    void FillSpriteLists(const ConfigManager& configs);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const engine::Template* FindTemplate(const std::vector<std::string>& paths, std::string_view name) const;
    static std::optional<std::string> FindSprite(const std::vector<std::string>& paths, std::string_view name);
};

}  // namespace Zorvale
