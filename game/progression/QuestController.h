// Quest progress: counts the events of the countable quest types (battles played, twelves rolled, ads
// watched, meals), derives the others (pet level, stages won) and pays claimed quests in food credits.
#pragma once

#include <optional>
#include <vector>

#include "engine/ui/UiEvent.h"
#include "framework/mvc/MVCBase.h"
#include "game/data/QuestType.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class Pet;
class QuestConfigItem;
class QuestModel;

class QuestController : public KLOFramework::MVC::MVCBase<ZVGame> {
public:
    // Fills the countable types: PlayBattle, Roll12, WatchAds, Feed.
    QuestController();
    ~QuestController() override;

    // Adds amount to every open quest of that type and writes the quest list (also when none matched).
    // A type that is not counted is ignored. The count is not capped at the target.
    void Counter(QuestType questType, int amount);
    // The quest's progress: the stored count for counted types, the stages won for WinBattle, the current
    // pet's HP level for PetLevel, 0 otherwise. A quest without a row (or without a model) is logged, 0.
    int GetCounter(int questId) const;
    // Not claimed yet and the progress has reached the target. False for a quest without a row.
    bool IsCanClaim(int questId) const;
    // Pays the row's reward in food credits and marks the quest claimed, then writes the quest list and
    // the currency; does nothing when the quest cannot be claimed.
    void ClaimQuest(QuestModel& questModel);
    // At least one quest of the list can be claimed.
    bool IsCanClaimQuest() const;

    // Whether the four notifications are being heard (from the start hook to the destroy hook).
    bool IsSubscribed() const { return subscribed_; }
    const std::vector<QuestType>& QuestCanCounts() const { return _questCanCounts; }

protected:
    // Registers the single instance and hands the quest list this controller's progress rule.
    void Awake() override;
    // Subscribes to the battle, ads and training notifications.
    void Start() override;
    // The bus listeners, then the single instance and the progress rule, then the notifications.
    void OnDestroy() override;

private:
    void CountPlayBattle();
    void CountRoll12(Pet& pet);
    void CountWatchAds();
    void CountFeed(Pet& pet);

    void Subscribe();
    void Unsubscribe();
    // Clears the progress rule and the single instance (when they are this one's), then unsubscribes.
    void Release();

    bool IsCountable(QuestType questType) const;
    // The progress of a quest whose row is known; the model may be missing (then a counted type is 0).
    int CounterOf(const QuestConfigItem& row, const QuestModel* model) const;

    std::vector<QuestType> _questCanCounts;
    bool subscribed_ = false;
    std::optional<engine::UiEvent<>::Token> mapLoadedToken_;
    std::optional<engine::UiEvent<Pet&>::Token> roll12Token_;
    std::optional<engine::UiEvent<Pet&>::Token> petEatToken_;
};

}  // namespace Zorvale
