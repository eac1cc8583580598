// Start-up order: the application, both registries, then the tables, then the models.
#include "game/shell/ZVGame.h"

#include "framework/Singleton.h"
#include "game/data/ConfigManager.h"
#include "game/models/ModelManager.h"
#include "game/shell/AdsManager.h"
#include "game/shell/AudioManager.h"
#include "game/shell/PopupManager.h"

namespace Zorvale {

using KLOFramework::Singleton;

// Owns the table and model registries and publishes them, with itself, through Singleton. OnInit
// builds and loads them, the accessors look up whatever is registered at that moment, and the
// destructor withdraws the three registrations made here.
ZVGame::ZVGame(engine::PreferenceStore& store) : store_(&store) {}

ZVGame::~ZVGame() {
    // Registrations are withdrawn before the members are destroyed, so no look-up returns a dead
    // registry. The models then go before the tables they were given, as members are destroyed in
    // reverse order.
    Singleton<ModelManager>::Unset(modelManager_.get());
    Singleton<ConfigManager>::Unset(configManager_.get());
    Singleton<ZVGame>::Unset(this);
}

ModelManager* ZVGame::models() const { return Singleton<ModelManager>::instance(); }
ConfigManager* ZVGame::configs() const { return Singleton<ConfigManager>::instance(); }
PopupManager* ZVGame::popupManager() const { return Singleton<PopupManager>::instance(); }
AudioManager* ZVGame::audioManager() const { return Singleton<AudioManager>::instance(); }
AdsManager* ZVGame::adsManager() const { return Singleton<AdsManager>::instance(); }

void ZVGame::OnInit() {
    Singleton<ZVGame>::Set(this);
    configManager_ = std::make_unique<ConfigManager>();
    Singleton<ConfigManager>::Set(configManager_.get());
    // Takes the table registry's pointer, so that registry must exist by now.
    modelManager_ = std::make_unique<ModelManager>(this, *store_, configManager_.get());
    Singleton<ModelManager>::Set(modelManager_.get());
    configManager_->Init();
    modelManager_->Init();
    // Multi-touch needs no switch: the engine's pointer state carries one pointer only.
}

}  // namespace Zorvale
