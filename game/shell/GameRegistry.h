// What the features register once at start-up: their object templates go to the engine, and where the
// popup manager finds each one goes into the catalogue that every run's popup manager starts from.
// Each feature folder has one registration function over this; adding a popup is one line there.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "game/shell/PopupAssets.h"
#include "game/shell/PopupType.h"

namespace engine {
class Engine;
}

namespace Zorvale {

class GameRegistry {
public:
    // The engine outlives the registry's use; templates stay registered on it for good.
    explicit GameRegistry(engine::Engine& engine) : engine_(&engine) {}

    // The popup's template, under the resource path the popup manager opens that type from.
    void AddPopup(PopupType type, engine::Template tmpl);
    // A template that the popup manager hands out through one of its named slots.
    void AddTemplate(std::string PopupAssets::*slot, const std::string& path, engine::Template tmpl);
    // A template found by name through one of the popup manager's look-up lists (added once).
    void AddListed(std::vector<std::string> PopupAssets::*list, const std::string& path, engine::Template tmpl);
    // A template reached by its path alone.
    void AddTemplate(const std::string& path, engine::Template tmpl);

    const PopupAssets& assets() const { return assets_; }
    engine::Engine& engine() const { return *engine_; }

private:
    engine::Engine* engine_;
    PopupAssets assets_;
};

}  // namespace Zorvale
