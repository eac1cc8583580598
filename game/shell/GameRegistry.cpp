// Registration of the features' templates and of their catalogue entries.
#include "game/shell/GameRegistry.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/KLOHelper.h"
#include "game/shell/PopupManager.h"

namespace Zorvale {

// Passes each template on to the engine under a path and, for slots and lists, also records that
// path in assets_. A popup gets no catalogue entry, since its path comes from
// PopupManager::PathOf.
void GameRegistry::AddPopup(PopupType type, engine::Template tmpl) {
    const char* path = PopupManager::PathOf(type);
    if (!path) {
        engine::Log::Error(KLOFramework::KLOHelper::Format("Popup {0} has no resource path; its template is not registered", type));
        return;
    }
    engine_->RegisterTemplate(path, std::move(tmpl));
}

// The member pointer selects the field to fill: &PopupAssets::foodTemplate sets
// assets_.foodTemplate. A second call for the same slot replaces the path.
void GameRegistry::AddTemplate(std::string PopupAssets::*slot, const std::string& path, engine::Template tmpl) {
    engine_->RegisterTemplate(path, std::move(tmpl));
    assets_.*slot = path;
}

void GameRegistry::AddListed(std::vector<std::string> PopupAssets::*list, const std::string& path,
                             engine::Template tmpl) {
    engine_->RegisterTemplate(path, std::move(tmpl));
    std::vector<std::string>& paths = assets_.*list;
    // Only the list entry is guarded against duplicates; the template goes to the engine on every
    // call.
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
}

void GameRegistry::AddTemplate(const std::string& path, engine::Template tmpl) {
    engine_->RegisterTemplate(path, std::move(tmpl));
}

}  // namespace Zorvale
