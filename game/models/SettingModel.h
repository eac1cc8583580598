// The player's sound settings: effects and music, both on for a new player.
#pragma once

#include "framework/mvc/Model.h"

namespace Zorvale {

class ZVGame;

class SettingModel : public KLOFramework::MVC::Model<ZVGame> {
public:
    inline static const KLOFramework::MVC::EventTypeBase dataChangedEvent{"SettingModel.dataChanged"};

    SettingModel();
    ~SettingModel() override;

    bool IsSound() const { return _isSound; }
    bool IsMusic() const { return _isMusic; }
    void SetIsSound(bool value);
    void SetIsMusic(bool value);

    void InitBaseData() override;

protected:
    void DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) override;

private:
    bool _isSound = false;
    bool _isMusic = false;
};

}  // namespace Zorvale
