// The stage ladder: which stages are won. Completes itself from the stage table on every load, so stages
// added to the table reach players who already have a record.
#pragma once

#include <memory>
#include <vector>

#include "framework/mvc/Model.h"
#include "game/models/StageModel.h"

namespace Zorvale {

class ZVGame;

class StageListModel : public KLOFramework::MVC::Model<ZVGame> {
public:
    inline static const KLOFramework::MVC::EventTypeBase dataChangedEvent{"StageListModel.dataChanged"};

    StageListModel();
    ~StageListModel() override;

    // In ladder order.
    const std::vector<std::shared_ptr<StageModel>>& StageList() const { return stageList_; }

    // The first stage with that id, or nullptr.
    StageModel* GetStage(int mapId) const;
    // The first stage not won yet that the stage table has (the one the player plays next), or nullptr
    // when every such stage is won.
    StageModel* FocusStage() const;
    // How many stages of the list are won.
    int WinCount() const;

    // One stage per stage row, in file order.
    void InitBaseData() override;
    void OnBeforeSerializing() override;
    // The stored stages in order (a repeated id merged into its first entry, a stage without a row kept and
    // logged), then a new stage for every table row that none of them has.
    void OnAfterDeserialized() override;

protected:
    void DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) override;

private:
    std::vector<std::shared_ptr<StageModel>> _models;
    std::vector<std::shared_ptr<StageModel>> stageList_;
};

}  // namespace Zorvale
