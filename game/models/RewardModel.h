// One line of a stage reward (what and how much); made by the win popup, never registered or stored.
#pragma once

#include "framework/mvc/Model.h"
#include "game/models/RewardType.h"

namespace Zorvale {

class ZVGame;

class RewardModel : public KLOFramework::MVC::Model<ZVGame> {
public:
    inline static const KLOFramework::MVC::EventTypeBase dataChangedEvent{"RewardModel.dataChanged"};

    RewardModel(RewardType type, double amount);
    ~RewardModel() override;

    RewardType Type() const { return _type; }
    // Announces "Type" only when the type changes.
    void SetType(RewardType value);
    double Amount() const { return _amount; }
    // Announces "Amount" on every set, even of the same value, so bound views refresh each time.
    void SetAmount(double value);

protected:
    void DeclareSavedFields(KLOFramework::MVC::SavedFields&) override {}

private:
    double _amount;
    RewardType _type;
};

}  // namespace Zorvale
