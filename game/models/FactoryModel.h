// The factory: its level is the level of every newly bought food item; pieces pay for the next upgrade.
#pragma once

#include "framework/mvc/Model.h"

namespace Zorvale {

class ZVGame;

class FactoryModel : public KLOFramework::MVC::Model<ZVGame> {
public:
    inline static const KLOFramework::MVC::EventTypeBase dataChangedEvent{"FactoryModel.dataChanged"};

    FactoryModel();
    ~FactoryModel() override;

    int Level() const { return _level; }
    int Pieces() const { return _pieces; }
    void SetLevel(int value);
    void SetPieces(int value);

    // Level 1, no pieces.
    void InitBaseData() override;
    // A stored level below 1 is logged and put back to 1, since new food takes this level; a level past the
    // factory table's top becomes the top, and negative pieces start at 0.
    void OnAfterDeserialized() override;

protected:
    void DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) override;

private:
    int _level = 0;
    int _pieces = 0;
};

}  // namespace Zorvale
