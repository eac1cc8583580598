// Factory upgrades against the factory table.
#include "game/progression/FactoryController.h"

#include <string>

#include "engine/core/Log.h"
#include "framework/Singleton.h"
#include "game/data/ConfigManager.h"
#include "game/models/ModelManager.h"

namespace Zorvale {

using KLOFramework::Singleton;

namespace {

// Prices a factory upgrade from the table row of the current level and, on request, takes the
// pieces and raises the level in the factory model. The cost query, the affordability check and
// the upgrade all read their row through CurrentRow, which gives null when the model, the table or
// the row is absent. The model and table are looked up anew on each call, so no pointer to them is
// kept between calls.
FactoryModel* Factory(const ZVGame* game) {
    const ModelManager* models = game ? game->models() : nullptr;
    return models ? models->factoryModel : nullptr;
}

const FactoryConfig* Table(const ZVGame* game) {
    const ConfigManager* configs = game ? game->configs() : nullptr;
    return configs ? configs->factoryConfig : nullptr;
}

}  // namespace

FactoryController::~FactoryController() { Singleton<FactoryController>::Unset(this); }

void FactoryController::Awake() { Singleton<FactoryController>::Set(this); }

void FactoryController::OnDestroy() {
    MVCBase<ZVGame>::OnDestroy();
    Singleton<FactoryController>::Unset(this);
}

const FactoryConfigItem* FactoryController::CurrentRow() const {
    const FactoryModel* factory = Factory(app());
    const FactoryConfig* table = Table(app());
    if (!factory || !table) {
        engine::Log::Error("FactoryController used before the game has started");
        return nullptr;
    }
    const FactoryConfigItem* row = table->GetConfig(factory->Level());
    if (!row) engine::Log::Error("Config Export_Factory has no row for level " + std::to_string(factory->Level()));
    return row;
}

int FactoryController::GetPiecesNeedUpgrade() const {
    const FactoryConfigItem* row = CurrentRow();
    return row ? row->pieces : 0;
}

// A missing model or table counts as the top level, so CanUpgradeFactory answers no before it
// reaches CurrentRow and its error log.
bool FactoryController::IsMaxLevel() const {
    const FactoryModel* factory = Factory(app());
    const FactoryConfig* table = Table(app());
    return !factory || !table || table->IsMaxLevel(factory->Level());
}

bool FactoryController::CanUpgradeFactory() const {
    if (IsMaxLevel()) return false;
    const FactoryConfigItem* row = CurrentRow();
    // A row that is not null proves CurrentRow found the model, which is why Factory(app()) is
    // used here unchecked. Having exactly the cost is enough: 10 pieces pay for a row of 10.
    return row && Factory(app())->Pieces() >= row->pieces;
}

void FactoryController::UpgradeFactory() {
    // The cost is read at the level being left, before anything changes.
    const FactoryConfigItem* row = CurrentRow();
    if (!row) return;
    const int need = row->pieces;
    FactoryModel* factory = Factory(app());
    factory->SetLevel(factory->Level() + 1);
    factory->SetPieces(factory->Pieces() - need);
    // Written after both setters, so the record holds the new level together with the reduced
    // pieces: level 3 with 12 pieces and a cost of 10 is written as level 4 with 2.
    app()->models()->WriteModel<FactoryModel>();
}

}  // namespace Zorvale
