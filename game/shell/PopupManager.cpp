// Popup registrations and asset look-ups.
#include "game/shell/PopupManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "framework/Singleton.h"
#include "game/data/ConfigManager.h"

namespace Zorvale {

using KLOFramework::Singleton;

// Turns popup types, ids and levels into templates and sprite paths. Awake publishes the instance,
// registers the popup paths and then derives the sprite lists from the config tables, if a
// ConfigManager exists. The getters build or pass on a name and search one list from the front. A
// miss gives nullptr or nullopt, so callers have to check the result.
void PopupManager::Awake() {
    Singleton<PopupManager>::Set(this);
    Init();
    // The tables are loaded before any manager wakes: the runner that makes the game comes first.
    if (const ConfigManager* configs = Singleton<ConfigManager>::instance()) FillSpriteLists(*configs);
}

void PopupManager::OnDestroy() { Singleton<PopupManager>::Unset(this); }

void PopupManager::Init() {
    for (const PopupRow& row : kPopups) RegisterPopup(row.type, row.path);
}

void PopupManager::FillSpriteLists(const ConfigManager& configs) {
    // Skips entries already listed, so running the fill again with the same tables changes
    // nothing.
    auto add = [](std::vector<std::string>& list, std::string entry) {
        if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(std::move(entry));
    };
    // Either table may be absent; its sprite list is then left as it was. The id becomes the last
    // part of the path, which is what GetPetSprite compares, so an id containing a slash would not
    // be found.
    if (configs.evolutionConfig) {
        for (const EvolutionConfigItem& pet : configs.evolutionConfig->ItemList())
            add(petSprites, "Sprites/Pets/Icons/" + pet.petId);
    }
    // Level 3 gives "Sprites/Food/food (3)", whose last part is the "food (3)" that
    // GetFoodSprite(3) builds. The two formats have to change together.
    if (configs.foodConfig) {
        for (const FoodConfigItem& food : configs.foodConfig->ItemList())
            add(foodSprites, "Sprites/Food/food (" + std::to_string(food.lv) + ")");
    }
}

engine::GameObject* PopupManager::ShowPopup(PopupType type,
                                             const std::function<void(engine::GameObject&)>& onInit) {
    // Each popup already carries a canvas with its own sorting order, and in this engine a canvas that
    // sorts on its own also raycasts on its own: that canvas is the popup's input receiver.
    return UIManagerBase::ShowPopup(type, onInit);
}

// Static, so it can be called before a manager exists or after it is gone. The fallback then
// applies, as it does for a slot still empty, and it must not be null because a std::string is
// built from it.
std::string PopupManager::TemplatePath(std::string PopupAssets::*slot, const char* fallback) {
    const PopupManager* popups = Singleton<PopupManager>::instance();
    if (popups && !(popups->*slot).empty()) return popups->*slot;
    return fallback;
}

// The result is a view into the caller's text and must not outlive it. A path without a slash is
// returned whole, and one ending in a slash gives an empty name.
std::string_view PopupManager::SpriteName(std::string_view path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Compares the name stored in the template, not the end of its path. A path the engine has no
// template for is skipped, and the first match wins.
const engine::Template* PopupManager::FindTemplate(const std::vector<std::string>& paths,
                                                   std::string_view name) const {
    for (const std::string& path : paths) {
        const engine::Template* tmpl = engine().FindTemplate(path);
        if (tmpl && tmpl->name == name) return tmpl;
    }
    return nullptr;
}

// Matches the last path part exactly, but returns a copy of the whole path.
std::optional<std::string> PopupManager::FindSprite(const std::vector<std::string>& paths, std::string_view name) {
    for (const std::string& path : paths)
        if (SpriteName(path) == name) return path;
    return std::nullopt;
}

const engine::Template* PopupManager::GetPetShape(std::string_view petId) const {
    return FindTemplate(shapeTemplates, petId);
}

std::optional<std::string> PopupManager::GetPetSprite(std::string_view petId) const {
    return FindSprite(petSprites, petId);
}

// The level is not range-checked; one without a row in the food table simply finds no entry.
std::optional<std::string> PopupManager::GetFoodSprite(int foodLevel) const {
    return FindSprite(foodSprites, "food (" + std::to_string(foodLevel) + ")");
}

// An empty list gives nullptr, just as an unknown id does.
const engine::Template* PopupManager::GetBullet(std::string_view bulletId) const {
    return FindTemplate(bulletTemplates, bulletId);
}

const engine::Template* PopupManager::GetExplose(std::string_view exploseId) const {
    return FindTemplate(explosionTemplates, exploseId);
}

}  // namespace Zorvale
