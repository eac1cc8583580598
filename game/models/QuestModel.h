// One quest's state: the count gathered so far and whether its reward has been claimed.
#pragma once

#include "framework/mvc/Model.h"

namespace Zorvale {

class ZVGame;

class QuestModel : public KLOFramework::MVC::Model<ZVGame> {
public:
    inline static const KLOFramework::MVC::EventTypeBase dataChangedEvent{"QuestModel.dataChanged"};

    // Counter 0, not claimed. Records make their quests with id 0 and then fill them.
    explicit QuestModel(int questId = 0);
    ~QuestModel() override;

    int Id() const { return _id; }
    int Counter() const { return _counter; }
    bool IsClaim() const { return _isClaim; }
    void SetId(int value);
    void SetCounter(int value);
    void SetIsClaim(bool value);

    // The quest's current count over its row's target, as a 32-bit float clamped to 0..1. The count comes
    // from the quest list's counter source (the quest controller's rule); without one it is Counter().
    // A quest without a row is logged and gives 0; a row whose target is not positive gives 1.
    float Progress() const;

protected:
    void DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) override;

private:
    int _id;
    int _counter = 0;
    bool _isClaim = false;
};

}  // namespace Zorvale
