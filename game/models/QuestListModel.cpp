// Stored quests whose row left the table stay in the list; the merge only ever appends.
#include "game/models/QuestListModel.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

#include "engine/core/Log.h"
#include "game/data/ConfigManager.h"
#include "game/models/ModelManager.h"

namespace Zorvale {

namespace {

// Keeps the player's quests in two lists: _models is what the record is read into and written
// from, questList_ is what the queries search. OnAfterDeserialized rebuilds questList_ from
// _models, merging repeats and appending a quest for each table row still missing;
// OnBeforeSerializing copies it back the other way. The quest table is reached through the model
// registry and may be null, in which case the stored quests are kept but not completed.
const QuestConfig* QuestTable(const KLOFramework::MVC::ModelBase& model) {
    const ModelManager* models = ModelManager::Of(model);
    const ConfigManager* configs = models ? models->configs() : nullptr;
    return configs ? configs->questConfig : nullptr;
}

}  // namespace

QuestListModel::QuestListModel() : Model(dataChangedEvent) {}
QuestListModel::~QuestListModel() {
    ReleaseAll(questList_);
    ReleaseAll(_models);
}

void QuestListModel::DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) { fields.Field("_models", _models); }

// OnAfterDeserialized also calls this while questList_ is still being filled; it then finds only
// entries already accepted, which makes the earliest one the first.
QuestModel* QuestListModel::GetQuest(int questId) const {
    for (const auto& quest : questList_)
        if (quest->Id() == questId) return quest.get();
    return nullptr;
}

std::vector<QuestModel*> QuestListModel::GetQuests(const std::vector<int>& questIds) const {
    std::vector<QuestModel*> quests;
    // The loop runs over the quests, not the ids, so an id given twice yields its quest once and
    // an unknown id yields nothing.
    for (const auto& quest : questList_)
        if (std::find(questIds.begin(), questIds.end(), quest->Id()) != questIds.end()) quests.push_back(quest.get());
    return quests;
}

std::vector<QuestModel*> QuestListModel::GetQuestsClaimed(bool isClaim) const {
    // Each progress is read once, so the order cannot shift while it is being sorted.
    std::vector<std::pair<float, QuestModel*>> ranked;
    for (const auto& quest : questList_)
        if (quest->IsClaim() == isClaim) ranked.emplace_back(quest->Progress(), quest.get());
    // Progress stops at 1, so a quest at 12 of 10 ties with one at 10 of 10; a plain sort could
    // swap them.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<QuestModel*> quests;
    quests.reserve(ranked.size());
    for (const auto& [progress, quest] : ranked) quests.push_back(quest);
    return quests;
}

void QuestListModel::InitBaseData() {
    const QuestConfig* table = QuestTable(*this);
    if (!table) {
        engine::Log::Error("QuestListModel: the quest table is not loaded; the quest list starts empty");
        return;
    }
    // Fills _models only; the queries see these quests after OnAfterDeserialized has carried them
    // into questList_.
    for (const QuestConfigItem& row : table->ItemList()) _models.push_back(std::make_shared<QuestModel>(row.id));
}

void QuestListModel::OnBeforeSerializing() { _models = questList_; }

void QuestListModel::OnAfterDeserialized() {
    // Emptied first, or GetQuest below would take quests left from an earlier load for first
    // entries.
    questList_.clear();
    const QuestConfig* table = QuestTable(*this);
    for (const auto& quest : _models) {
        if (!quest) {
            engine::Log::Error("QuestListModel: the record holds an empty quest entry; it is skipped");
            continue;
        }
        // A second entry would be counted and could be claimed again; what it holds is merged into the
        // first, so a claim or a count the player made is not lost either way.
        if (QuestModel* first = GetQuest(quest->Id())) {
            std::string message = "QuestListModel: quest _id ";
            message.append(std::to_string(quest->Id())).append(" is in the record twice; the later entry is merged");
            message.append(" into the first and dropped");
            engine::Log::Error(message);
            // The larger count wins, not the sum: 3 and 5 give 5. The first entry was already
            // raised to at least 0, so a negative count in the later one cannot come through.
            first->SetCounter(std::max(first->Counter(), quest->Counter()));
            first->SetIsClaim(first->IsClaim() || quest->IsClaim());
            continue;
        }
        if (quest->Counter() < 0) {
            std::string message = "QuestListModel: quest ";
            message.append(std::to_string(quest->Id())).append(" has _counter ").append(std::to_string(quest->Counter()));
            message.append("; it starts at 0");
            engine::Log::Error(message);
            quest->SetCounter(0);
        }
        Adopt(*quest);
        questList_.push_back(quest);
    }
    if (!table) return;
    std::unordered_set<int> ids;
    for (const auto& quest : questList_) ids.insert(quest->Id());
    // insert reports true only for an id not seen before, so with stored quests 1 and 2 and rows
    // 1, 2, 3, 3 a single quest 3 is added.
    for (const QuestConfigItem& row : table->ItemList())
        if (ids.insert(row.id).second) {
            questList_.push_back(std::make_shared<QuestModel>(row.id));
            Adopt(*questList_.back());
        }
}

}  // namespace Zorvale
