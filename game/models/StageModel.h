// One stage of the ladder and whether it has been won.
#pragma once

#include "framework/mvc/Model.h"

namespace Zorvale {

class ZVGame;

class StageModel : public KLOFramework::MVC::Model<ZVGame> {
public:
    inline static const KLOFramework::MVC::EventTypeBase dataChangedEvent{"StageModel.dataChanged"};

    // Not won. Records make their stages with id 0 and then fill them.
    explicit StageModel(int id = 0);
    ~StageModel() override;

    // The mapId of the stage's row.
    int Id() const { return _id; }
    bool IsWin() const { return _isWin; }
    void SetIsWin(bool value);

protected:
    void DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) override;

private:
    int _id;
    bool _isWin = false;
};

}  // namespace Zorvale
