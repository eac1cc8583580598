// Factory level and pieces.
#include "game/models/FactoryModel.h"

#include <string>

#include "engine/core/Log.h"
#include "game/data/ConfigManager.h"
#include "game/models/ModelManager.h"

namespace Zorvale {

// Holds the factory's level and piece count, both saved in its record. The setters announce real
// changes, while base data and the after-load repair assign the fields without raising an event.
// The repair bounds the level from below first, then from above against the factory table, and
// handles the pieces on their own.
FactoryModel::FactoryModel() : Model(dataChangedEvent) {}
FactoryModel::~FactoryModel() = default;

void FactoryModel::DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) {
    fields.Field("_level", _level);
    fields.Field("_pieces", _pieces);
}

// Stores the value without a range check; the bounds are applied only when a record is loaded.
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
    if (_level < 1) {
        engine::Log::Error("FactoryModel: level " + std::to_string(_level) + " in the record is below 1; it starts at 1");
        _level = 1;
    }
    // The tables are reached through the registry, so a model without one skips the upper bound
    // and keeps its stored level.
    const ModelManager* models = ModelManager::Of(*this);
    const ConfigManager* configs = models ? models->configs() : nullptr;
    const FactoryConfig* table = configs ? configs->factoryConfig : nullptr;
    // Every new food item takes this level, so a level no row knows would fill the board with food that
    // no table describes.
    if (table && table->Count() > 0 && _level > table->MaxLevel()) {
        std::string message = "FactoryModel: _level ";
        message.append(std::to_string(_level)).append(" in the record is past the top of ");
        message.append(table->FileName()).append("; it becomes ").append(std::to_string(table->MaxLevel()));
        engine::Log::Error(message);
        // With a top level of 30, a stored 45 becomes 30, while 30 itself stays.
        _level = table->MaxLevel();
    }
    if (_pieces < 0) {
        std::string message = "FactoryModel: _pieces ";
        message.append(std::to_string(_pieces)).append(" in the record is negative; it starts at 0");
        engine::Log::Error(message);
        _pieces = 0;
    }
}

}  // namespace Zorvale
