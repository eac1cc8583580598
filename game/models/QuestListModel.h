// The quests: counters and claims, one per quest row. Completes itself from the quest table on every load.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/mvc/Model.h"
#include "game/models/QuestModel.h"

namespace Zorvale {

class ZVGame;

class QuestListModel : public KLOFramework::MVC::Model<ZVGame> {
public:
    inline static const KLOFramework::MVC::EventTypeBase dataChangedEvent{"QuestListModel.dataChanged"};

    // A quest's current count by quest id: stored for the counted types, derived from other state for the
    // others. The quest controller owns that rule and hands it in while it exists.
    using CounterFunction = std::function<int(int questId)>;

    QuestListModel();
    ~QuestListModel() override;

    const std::vector<std::shared_ptr<QuestModel>>& QuestList() const { return questList_; }

    // The first quest with that id, or nullptr.
    QuestModel* GetQuest(int questId) const;
    // The quests whose id is among questIds, in list order.
    std::vector<QuestModel*> GetQuests(const std::vector<int>& questIds) const;
    // The quests whose IsClaim equals isClaim, by Progress from highest to lowest; ties keep list order.
    std::vector<QuestModel*> GetQuestsClaimed(bool isClaim) const;

    void SetCounterSource(CounterFunction source) { counterSource_ = std::move(source); }
    const CounterFunction& CounterSource() const { return counterSource_; }

    // One quest per quest row, in file order.
    void InitBaseData() override;
    void OnBeforeSerializing() override;
    // The stored quests in order (a repeated id merged into its first entry, a negative counter at 0; a
    // counter past its target is what counting until the claim leaves, and stays), then a new quest for
    // every table row that none of them has.
    void OnAfterDeserialized() override;

protected:
    void DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) override;

private:
    std::vector<std::shared_ptr<QuestModel>> _models;
    std::vector<std::shared_ptr<QuestModel>> questList_;
    CounterFunction counterSource_;
};

}  // namespace Zorvale
