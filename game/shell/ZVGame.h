// The game's application: registers the table and model registries and loads both at start.
#pragma once

#include <memory>

#include "framework/mvc/AppBase.h"

namespace engine {
class PreferenceStore;
}

namespace Zorvale {

class AdsManager;
class AudioManager;
class ConfigManager;
class ModelManager;
class PopupManager;

class ZVGame : public KLOFramework::MVC::AppBase {
public:
    // The store outlives the application. Made through AppBase::Create<ZVGame>(store).
    explicit ZVGame(engine::PreferenceStore& store);
    ~ZVGame() override;

    // The registered single instances, or nullptr while none is registered.
    ModelManager* models() const;
    ConfigManager* configs() const;
    PopupManager* popupManager() const;
    AudioManager* audioManager() const;
    AdsManager* adsManager() const;

    engine::PreferenceStore& store() const { return *store_; }

protected:
    // Registers itself, makes and registers both registries, then loads the tables before the models,
    // so a model's base data and after-load hook may read tables.
    void OnInit() override;

private:
    engine::PreferenceStore* store_;
    std::unique_ptr<ConfigManager> configManager_;
    std::unique_ptr<ModelManager> modelManager_;
};

}  // namespace Zorvale
