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

class ModelManager : public KLOFramework::MVC::ModelManagerBase {
public:
    using ModelManagerBase::ModelManagerBase;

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
};

}  // namespace Zorvale
