// Scene switching: requests complete in the scene-load step of a later frame.
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// Registering a name again replaces its builder; a scene already built from the old one stays as
// it is.
void SceneManager::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

std::vector<std::string> SceneManager::Names() const {
    std::vector<std::string> names;
    names.reserve(builders_.size());
    for (const auto& [name, builder] : builders_) names.push_back(name);
    return names;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Has(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return nullptr;
    }
    // The replaced request's operation is kept so that CompletePending can still complete it for
    // its waiters.
    if (pending_) superseded_.push_back(pending_);
    pending_ = std::make_shared<AsyncOperation>();
    pendingName_ = name;
    requestFrame_ = engine_.time().frameCount;
    return pending_;
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return false;
    }
    Switch(name);
    return true;
}

void SceneManager::CompletePending(int64_t frame) {
    // A request made in frame 10 is held through frame 10 and completes in 11 at the earliest.
    if (!pending_ || frame <= requestFrame_) return;
    // Both members are emptied before the switch, so a LoadSceneAsync call from the builder
    // becomes a fresh request for a later frame.
    auto op = std::move(pending_);
    auto older = std::move(superseded_);
    pending_.reset();
    superseded_.clear();
    Switch(pendingName_);
    op->Complete();
    for (auto& o : older) o->Complete();
}

void SceneManager::Switch(const std::string& name) {
    engine_.DestroySceneObjects();
    // Set before the builder runs, so ActiveScene() already gives the new name there.
    active_ = name;
    Builder builder = builders_[name];  // a copy: the builder may register scenes
    builder(engine_);
}

}  // namespace engine
