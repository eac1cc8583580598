// Quest counting, derived progress and claims.
#include "game/progression/QuestController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "framework/mvc/Delegate.h"
#include "framework/mvc/SaveBatch.h"
#include "game/battle/BattleController.h"
#include "game/battle/Pet.h"
#include "game/data/ConfigManager.h"
#include "game/models/ModelManager.h"
#include "game/shell/AdsManager.h"
#include "game/training/PetController.h"

namespace Zorvale {

using KLOFramework::KLOHelper;
using KLOFramework::Singleton;

namespace {

// Null when there is no game, so callers test one pointer instead of two.
ModelManager* Models(const ZVGame* game) { return game ? game->models() : nullptr; }

// Null when the game, its configs or the quest table is missing; the three cases look the same to
// callers.
const QuestConfig* Table(const ZVGame* game) {
    const ConfigManager* configs = game ? game->configs() : nullptr;
    return configs ? configs->questConfig : nullptr;
}

}  // namespace

// This list splits the quest types in two. A type in it has a stored count that Counter raises;
// CounterOf has to derive the progress of a type outside it from other models, or it stays 0.
QuestController::QuestController()
    : _questCanCounts{QuestType::PlayBattle, QuestType::Roll12, QuestType::WatchAds, QuestType::Feed} {}

// An engine torn down skips the destroy hook; nothing may point here afterwards either way.
QuestController::~QuestController() { Release(); }

void QuestController::Awake() {
    Singleton<QuestController>::Set(this);
    if (ModelManager* models = Models(app()); models && models->questListModel) {
        engine::Ref<QuestController> self(this);
        // The quest list holds this callback, so it goes through a Ref and answers 0 once the
        // controller can no longer be reached.
        models->questListModel->SetCounterSource([self](int questId) {
            const QuestController* controller = self.Get();
            return controller ? controller->GetCounter(questId) : 0;
        });
    }
}

void QuestController::Start() { Subscribe(); }

void QuestController::OnDestroy() {
    MVCBase<ZVGame>::OnDestroy();
    Release();
}

// Runs from the destroy hook and again from the destructor, so it must be harmless the second
// time: by then the instance is no longer this one and subscribed_ is false.
void QuestController::Release() {
    // A newer controller keeps its own rule and registration.
    if (Singleton<QuestController>::instance() == this) {
        if (ModelManager* models = Models(app()); models && models->questListModel)
            models->questListModel->SetCounterSource(nullptr);
    }
    // Has to follow the check above. Unregistering first would make that comparison fail and leave
    // the progress rule in the quest list.
    Singleton<QuestController>::Unset(this);
    Unsubscribe();
}

void QuestController::Subscribe() {
    // A second round of listeners would count every event twice. Unsubscribe clears the flag, so
    // subscribing again later works.
    if (subscribed_) return;
    subscribed_ = true;
    engine::Ref<QuestController> self(this);
    // A lambda cannot be found again by value, so the token is kept for Unsubscribe to remove it
    // with.
    mapLoadedToken_ = BattleController::onMapLoaded.AddListener([self] {
        if (QuestController* controller = self.Get()) controller->CountPlayBattle();
    });
    roll12Token_ = BattleController::onPetRoll12.AddListener([self](Pet& pet) {
        if (QuestController* controller = self.Get()) controller->CountRoll12(pet);
    });
    // The one listener without a token. Unsubscribe removes it by building a delegate from the
    // same object and method, so the two places must change together.
    AdsManager::onShowRewardVideo.AddListener(
        KLOFramework::MVC::Delegate<>(this, &QuestController::CountWatchAds));
    petEatToken_ = PetController::onPetEat.AddListener([self](Pet& pet) {
        if (QuestController* controller = self.Get()) controller->CountFeed(pet);
    });
}

void QuestController::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (mapLoadedToken_) BattleController::onMapLoaded.RemoveListener(*mapLoadedToken_);
    if (roll12Token_) BattleController::onPetRoll12.RemoveListener(*roll12Token_);
    AdsManager::onShowRewardVideo.RemoveListener(
        KLOFramework::MVC::Delegate<>(this, &QuestController::CountWatchAds));
    if (petEatToken_) PetController::onPetEat.RemoveListener(*petEatToken_);
    mapLoadedToken_.reset();
    roll12Token_.reset();
    petEatToken_.reset();
}

// The count rises when the map loads, so the outcome of the battle plays no part.
void QuestController::CountPlayBattle() { Counter(QuestType::PlayBattle, 1); }

void QuestController::CountRoll12(Pet& pet) {
    if (!pet.IsEnemy()) Counter(QuestType::Roll12, 1);
}

void QuestController::CountWatchAds() { Counter(QuestType::WatchAds, 1); }

// Only the training pet eats, so in play every meal counts.
void QuestController::CountFeed(Pet& pet) {
    if (!pet.IsEnemy()) Counter(QuestType::Feed, 1);
}

bool QuestController::IsCountable(QuestType questType) const {
    return std::find(_questCanCounts.begin(), _questCanCounts.end(), questType) != _questCanCounts.end();
}

// Goes from type to table rows, from rows to quest ids, and from ids to the stored quests. With
// two open quests at 3 and 5 and an amount of 1, they end at 4 and 6, followed by a single write.
void QuestController::Counter(QuestType questType, int amount) {
    if (!IsCountable(questType)) return;
    ModelManager* models = Models(app());
    const QuestConfig* table = Table(app());
    if (!models || !models->questListModel || !table) {
        engine::Log::Error(KLOHelper::Format("QuestController.Counter({0}) before the game has started: ignored",
                                             questType));
        return;
    }
    std::vector<int> ids;
    for (const QuestConfigItem* row : table->GetQuests(questType)) ids.push_back(row->id);
    for (QuestModel* quest : models->questListModel->GetQuests(ids)) {
        // A claimed quest keeps the count it had when it was paid.
        if (quest->IsClaim()) continue;
        quest->SetCounter(quest->Counter() + amount);
    }
    models->WriteModel<QuestListModel>();
}

int QuestController::CounterOf(const QuestConfigItem& row, const QuestModel* model) const {
    // Only counted types need the model. The switch below therefore sees derived types alone, and
    // those give an answer even when the model is null.
    if (IsCountable(row.questType)) return model ? model->Counter() : 0;
    const ModelManager* models = Models(app());
    if (!models) return 0;
    switch (row.questType) {
        case QuestType::WinBattle: {
            // With every stage won there is no next stage; the number of stages won is the sound answer.
            const StageListModel* stages = models->stageListModel;
            if (!stages) return 0;
            const StageModel* focus = stages->FocusStage();
            // The stage in focus is not won yet, so a focus id of 5 means 4 stages won. This
            // relies on stage ids running from 1 without gaps.
            return focus ? focus->Id() - 1 : stages->WinCount();
        }
        case QuestType::PetLevel: {
            // Read afresh on each call and stored nowhere, so the progress can fall when a pet
            // with a lower HP level becomes the current one.
            const PetModel* pet = models->petListModel ? models->petListModel->CurrentPet() : nullptr;
            return pet ? pet->LvHp() : 0;
        }
        // A new quest type shows no progress until it is either added to the countable list or
        // given a case here.
        default:
            return 0;
    }
}

int QuestController::GetCounter(int questId) const {
    // The row comes first because its type decides whether a stored quest is needed at all.
    const QuestConfig* table = Table(app());
    const QuestConfigItem* row = table ? table->GetConfig(questId) : nullptr;
    if (!row) {
        engine::Log::Error("Quest " + std::to_string(questId) + " has no row in the quest table; its progress is 0");
        return 0;
    }
    const ModelManager* models = Models(app());
    const QuestModel* model = models && models->questListModel ? models->questListModel->GetQuest(questId) : nullptr;
    // Logged only for counted types: a derived type never reads the stored quest, so its absence
    // does not change the result.
    if (!model && IsCountable(row->questType))
        engine::Log::Error("Quest " + std::to_string(questId) + " is not in the quest list; its progress is 0");
    return CounterOf(*row, model);
}

// Does the same lookups as GetCounter but logs nothing, as IsCanClaimQuest calls it for one quest
// after another.
bool QuestController::IsCanClaim(int questId) const {
    const QuestConfig* table = Table(app());
    const ModelManager* models = Models(app());
    const QuestConfigItem* row = table ? table->GetConfig(questId) : nullptr;
    const QuestModel* model = models && models->questListModel ? models->questListModel->GetQuest(questId) : nullptr;
    // A stored quest the table no longer has is left in the list but can never be claimed.
    if (!row || !model) return false;
    // Counts are not capped, so the test is "at least": with a target of 10, a count of 12 can
    // still be claimed. The claimed flag is what stops a second payment.
    return !model->IsClaim() && CounterOf(*row, model) >= row->value;
}

void QuestController::ClaimQuest(QuestModel& questModel) {
    // Besides refusing an early or repeated claim, this proves that the game, the models, the
    // table and the row exist, which is why the next two lines use them without a test.
    if (!IsCanClaim(questModel.Id())) return;
    ModelManager* models = Models(app());
    const QuestConfigItem* row = Table(app())->GetConfig(questModel.Id());
    // Not covered by the check above. It is tested before anything changes, so a quest is never
    // marked claimed with nowhere to pay the reward.
    if (!models->currencyModel) return;
    // Claimed and paid in one commit: a kill never keeps the claim without its credits, or the reverse.
    KLOFramework::MVC::SaveBatch batch(*models);
    models->currencyModel->SetFoodCreate(models->currencyModel->FoodCreate() + row->reward);
    questModel.SetIsClaim(true);
    // Both writes must stay within the lifetime of the batch declared above to land in its one
    // commit.
    models->WriteModel<QuestListModel>();
    models->WriteModel<CurrencyModel>();
}

bool QuestController::IsCanClaimQuest() const {
    const ModelManager* models = Models(app());
    if (!models || !models->questListModel) return false;
    // A copy: nothing below changes the list, but callers may refresh views that do.
    const std::vector<std::shared_ptr<QuestModel>> quests = models->questListModel->QuestList();
    // Stops at the first quest that can be claimed; an empty list gives false.
    for (const auto& quest : quests)
        if (IsCanClaim(quest->Id())) return true;
    return false;
}

}  // namespace Zorvale
