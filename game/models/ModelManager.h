// The game's registry of its ten models: registers them in a fixed order and loads each from the store.
#pragma once

#include "framework/mvc/ModelManagerBase.h"
#include "game/models/CurrencyModel.h"
#include "game/models/FactoryModel.h"
#include "game/models/FoodListModel.h"
#include "game/models/InGameModel.h"
#include "game/models/PetChooseModel.h"
#include "game/models/PetListModel.h"
#include "game/models/QuestListModel.h"
#include "game/models/SettingModel.h"
#include "game/models/StageListModel.h"
#include "game/models/UserModel.h"

namespace Zorvale {

class ConfigManager;

class ModelManager : public KLOFramework::MVC::ModelManagerBase {
public:
    // The game makes it with itself, its store and its tables; all three outlive the registry.
    ModelManager(KLOFramework::MVC::AppBase* app, engine::PreferenceStore& store, const ConfigManager* configs)
        : ModelManagerBase(app, store), configs_(configs) {}

    // The registry holding model, directly or through the list that holds it; nullptr for a model made
    // on its own or registered elsewhere.
    static ModelManager* Of(const KLOFramework::MVC::ModelBase& model) {
        return dynamic_cast<ModelManager*>(model.registry());
    }
    // The tables the models read; nullptr when the game has none.
    const ConfigManager* configs() const { return configs_; }

    // Set by Init, in registration order; owned by the registry.
    PetListModel* petListModel = nullptr;
    StageListModel* stageListModel = nullptr;
    FoodListModel* foodListModel = nullptr;
    FactoryModel* factoryModel = nullptr;
    SettingModel* settingModel = nullptr;
    PetChooseModel* petChooseModel = nullptr;
    CurrencyModel* currencyModel = nullptr;
    InGameModel* inGameModel = nullptr;
    UserModel* userModel = nullptr;
    QuestListModel* questListModel = nullptr;

    // Registers the ten models in the order of the fields above, then loads each from its record or gives
    // it base data. Runs once, after the tables are loaded: the stage and quest lists read them.
    void Init();

private:
    const ConfigManager* configs_;
};

}  // namespace Zorvale
