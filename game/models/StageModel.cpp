// A stage's won flag.
#include "game/models/StageModel.h"

namespace Zorvale {

// Holds one stage's id and won flag, saves both, and announces only a change of the flag; the id
// has no setter.
StageModel::StageModel(int id) : Model(dataChangedEvent), _id(id) {}
StageModel::~StageModel() = default;

void StageModel::DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) {
    fields.Field("_id", _id);
    fields.Field("_isWin", _isWin);
}

void StageModel::SetIsWin(bool value) {
    if (value == _isWin) return;
    _isWin = value;
    RaiseDataChanged("IsWin");
}

}  // namespace Zorvale
