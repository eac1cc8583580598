// Quest state and its progress against the quest table.
#include "game/models/QuestModel.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/data/ConfigManager.h"
#include "game/models/ModelManager.h"
#include "game/models/QuestListModel.h"

namespace Zorvale {

// Holds one quest's id, count and claim flag and works out its progress against the quest table.
// The setters return early on an equal value, so an event means a real change.
QuestModel::QuestModel(int questId) : Model(dataChangedEvent), _id(questId) {}
QuestModel::~QuestModel() = default;

void QuestModel::DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) {
    fields.Field("_id", _id);
    fields.Field("_counter", _counter);
    fields.Field("_isClaim", _isClaim);
}

void QuestModel::SetId(int value) {
    if (value == _id) return;
    _id = value;
    RaiseDataChanged("Id");
}

void QuestModel::SetCounter(int value) {
    if (value == _counter) return;
    _counter = value;
    RaiseDataChanged("Counter");
}

void QuestModel::SetIsClaim(bool value) {
    if (value == _isClaim) return;
    _isClaim = value;
    RaiseDataChanged("IsClaim");
}

float QuestModel::Progress() const {
    const ModelManager* models = ModelManager::Of(*this);
    const ConfigManager* configs = models ? models->configs() : nullptr;
    const QuestConfigItem* row = configs && configs->questConfig ? configs->questConfig->GetConfig(_id) : nullptr;
    if (!row) {
        engine::Log::Error("Quest " + std::to_string(_id) + " has no row in the quest table; its progress is 0");
        return 0.f;
    }
    // Past this check the divisor is at least 1.
    if (row->value <= 0) return 1.f;
    // models cannot be null here, because a row is only found through it; the list itself still
    // can be.
    const QuestListModel* list = models->questListModel;
    const int count = list && list->CounterSource() ? list->CounterSource()(_id) : _counter;
    // Both numbers become floats first, as integer division would turn 3 of 4 into 0 instead of
    // 0.75; 9 of 4 is cut to 1.
    return std::clamp(static_cast<float>(count) / static_cast<float>(row->value), 0.f, 1.f);
}

}  // namespace Zorvale
