// Registration order is load order: a model's after-load hook may rely on the ones registered before it.
#include "game/models/ModelManager.h"

namespace Zorvale {

void ModelManager::Init() {
    RegisterModel(petListModel);
    RegisterModel(stageListModel);
    RegisterModel(foodListModel);
    RegisterModel(factoryModel);
    RegisterModel(settingModel);
    RegisterModel(petChooseModel);
    RegisterModel(currencyModel);
    RegisterModel(inGameModel);
    RegisterModel(userModel);
    RegisterModel(questListModel);
    LoadData();
}

}  // namespace Zorvale
