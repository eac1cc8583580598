// Scenes are builders registered by name; loading one replaces every object that is not persistent.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Engine;

class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void Register(const std::string& name, Builder builder);
    bool Has(const std::string& name) const { return builders_.count(name) != 0; }
    // Every registered scene, in name order.
    std::vector<std::string> Names() const;
    // Completes on a later frame: the old scene's objects are destroyed, the new scene is built, then the
    // operation reports done. An unknown name logs an error and returns nullptr. A second request before
    // the first completed replaces it (the first still reports done when the second does).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Builds the scene now (the first scene at start-up).
    bool LoadScene(const std::string& name);
    const std::string& ActiveScene() const { return active_; }
    bool IsLoading() const { return static_cast<bool>(pending_); }

    // The engine calls this in the scene-load step of each frame.
    void CompletePending(int64_t frame);

private:
    void Switch(const std::string& name);

    Engine& engine_;
    std::map<std::string, Builder> builders_;
    std::string active_;
    std::string pendingName_;
    std::shared_ptr<AsyncOperation> pending_;
    std::vector<std::shared_ptr<AsyncOperation>> superseded_;
    int64_t requestFrame_ = 0;
};

}  // namespace engine
