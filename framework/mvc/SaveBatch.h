// One player action, one store transaction: while a batch is open, WriteModel only stores records, and the
// outermost batch saves them all together, so a kill never leaves half of an action on disk.
//   KLOFramework::MVC::SaveBatch batch(*models);
//   models->WriteModel<FoodListModel>();
//   models->WriteModel<CurrencyModel>();   // both committed when batch goes out of scope (or at Commit)
#pragma once

#include "framework/mvc/ModelManagerBase.h"

namespace KLOFramework::MVC {

class SaveBatch {
public:
    // The registry must outlive the batch; a batch is a scope inside one synchronous action.
    explicit SaveBatch(ModelManagerBase& models) : models_(&models) { models_->BeginBatch(); }
    // No registry (a scene run without a game) is no batch: Commit does nothing.
    explicit SaveBatch(ModelManagerBase* models) : models_(models) {
        if (models_) models_->BeginBatch();
    }
    ~SaveBatch() { Commit(); }
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    // Ends the batch now. True when nothing needed saving, when an enclosing batch will save, or when the
    // store saved; a failed save is logged by the store and keeps the changes for its next save.
    bool Commit() {
        if (!models_) return true;
        ModelManagerBase* models = models_;
        models_ = nullptr;
        return models->EndBatch();
    }

private:
    ModelManagerBase* models_;
};

}  // namespace KLOFramework::MVC
