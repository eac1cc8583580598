// Sound and music switches.
#include "game/models/SettingModel.h"

namespace Zorvale {

// Keeps the sound and music switches, saves both, and announces a switch only when its value
// changes.
SettingModel::SettingModel() : Model(dataChangedEvent) {}
SettingModel::~SettingModel() = default;

void SettingModel::DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) {
    fields.Field("_isSound", _isSound);
    fields.Field("_isMusic", _isMusic);
}

void SettingModel::SetIsSound(bool value) {
    if (value == _isSound) return;
    _isSound = value;
    RaiseDataChanged("IsSound");
}

void SettingModel::SetIsMusic(bool value) {
    if (value == _isMusic) return;
    _isMusic = value;
    RaiseDataChanged("IsMusic");
}

// Sets the fields directly, so no event is raised; without this both would keep their false
// defaults.
void SettingModel::InitBaseData() {
    _isSound = true;
    _isMusic = true;
}

}  // namespace Zorvale
