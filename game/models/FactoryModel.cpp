// Factory level and pieces.
#include "game/models/FactoryModel.h"

#include <string>

#include "engine/core/Log.h"

namespace Zorvale {

FactoryModel::FactoryModel() : Model(dataChangedEvent) {}
FactoryModel::~FactoryModel() = default;

void FactoryModel::DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) {
    fields.Field("_level", _level);
    fields.Field("_pieces", _pieces);
}

void FactoryModel::SetLevel(int value) {
    if (value == _level) return;
    _level = value;
    RaiseDataChanged("Level");
}

void FactoryModel::SetPieces(int value) {
    if (value == _pieces) return;
    _pieces = value;
    RaiseDataChanged("Pieces");
}

void FactoryModel::InitBaseData() {
    _level = 1;
    _pieces = 0;
}

void FactoryModel::OnAfterDeserialized() {
    if (_level >= 1) return;
    engine::Log::Error("FactoryModel: level " + std::to_string(_level) + " in the record is below 1; it starts at 1");
    _level = 1;
}

}  // namespace Zorvale
