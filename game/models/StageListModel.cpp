// Stored stages whose row left the table stay in the list; the merge only ever appends.
#include "game/models/StageListModel.h"

#include <string>
#include <unordered_set>

#include "engine/core/Log.h"
#include "game/data/ConfigManager.h"
#include "game/models/ModelManager.h"

namespace Zorvale {

namespace {

const StageConfig* StageTable(const KLOFramework::MVC::ModelBase& model) {
    const ModelManager* models = ModelManager::Of(model);
    const ConfigManager* configs = models ? models->configs() : nullptr;
    return configs ? configs->stageConfig : nullptr;
}

}  // namespace

StageListModel::StageListModel() : Model(dataChangedEvent) {}
StageListModel::~StageListModel() {
    ReleaseAll(stageList_);
    ReleaseAll(_models);
}

void StageListModel::DeclareSavedFields(KLOFramework::MVC::SavedFields& fields) { fields.Field("_models", _models); }

StageModel* StageListModel::GetStage(int mapId) const {
    for (const auto& stage : stageList_)
        if (stage->Id() == mapId) return stage.get();
    return nullptr;
}

StageModel* StageListModel::FocusStage() const {
    // A stage the table no longer has cannot be played; offering it would centre the map on nothing and
    // count every stage below its number as won.
    const StageConfig* table = StageTable(*this);
    const bool checkRows = table && table->Count() > 0;
    for (const auto& stage : stageList_)
        if (!stage->IsWin() && (!checkRows || table->GetConfig(stage->Id()))) return stage.get();
    return nullptr;
}

int StageListModel::WinCount() const {
    int count = 0;
    for (const auto& stage : stageList_)
        if (stage->IsWin()) ++count;
    return count;
}

void StageListModel::InitBaseData() {
    const StageConfig* table = StageTable(*this);
    if (!table) {
        engine::Log::Error("StageListModel: the stage table is not loaded; the ladder starts empty");
        return;
    }
    for (const StageConfigItem& row : table->ItemList()) _models.push_back(std::make_shared<StageModel>(row.mapId));
}

void StageListModel::OnBeforeSerializing() { _models = stageList_; }

void StageListModel::OnAfterDeserialized() {
    stageList_.clear();
    const StageConfig* table = StageTable(*this);
    for (const auto& stage : _models) {
        if (!stage) {
            engine::Log::Error("StageListModel: the record holds an empty stage entry; it is skipped");
            continue;
        }
        // Stages count from 1: an entry without a usable id (a repaired record gives it 0) names no stage
        // and holds nothing that could be shown, so it goes.
        if (stage->Id() < 1) {
            std::string message = "StageListModel: stage _id ";
            message.append(std::to_string(stage->Id())).append(" is not a stage; the entry is dropped");
            engine::Log::Error(message);
            continue;
        }
        if (StageModel* first = GetStage(stage->Id())) {
            // A win is kept whichever entry holds it.
            std::string message = "StageListModel: stage _id ";
            message.append(std::to_string(stage->Id())).append(" is in the record twice; the later entry is merged");
            message.append(" into the first and dropped");
            engine::Log::Error(message);
            first->SetIsWin(first->IsWin() || stage->IsWin());
            continue;
        }
        if (table && table->Count() > 0 && !table->GetConfig(stage->Id())) {
            std::string message = "StageListModel: stage _id ";
            message.append(std::to_string(stage->Id())).append(" has no row in ").append(table->FileName());
            message.append("; it is kept but never offered");
            engine::Log::Error(message);
        }
        Adopt(*stage);
        stageList_.push_back(stage);
    }
    if (!table) return;
    std::unordered_set<int> ids;
    for (const auto& stage : stageList_) ids.insert(stage->Id());
    for (const StageConfigItem& row : table->ItemList())
        if (ids.insert(row.mapId).second) {
            stageList_.push_back(std::make_shared<StageModel>(row.mapId));
            Adopt(*stageList_.back());
        }
}

}  // namespace Zorvale
