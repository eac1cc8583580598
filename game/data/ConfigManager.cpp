// Registration order, the stat-table dispatch and the quest texts.
#include "game/data/ConfigManager.h"

namespace Zorvale {

// The constructor fills the quest text maps, so quest texts can be looked up before any table is
// loaded, whereas the stat lookups find nothing until Init has set the table pointers. Both stat
// lookups go through GetStatTable and leave the row search or level-up arithmetic to the table it
// returns.
ConfigManager::ConfigManager() {
    // Each description reads for any target; where its noun has a number, the one-form reads for a
    // target of 1 ("Watch 1 ad", "Watch 3 ads").
    questNameDic[QuestType::PetLevel] = "Monster Level";
    questDescDic[QuestType::PetLevel] = "Reach monster HP level {0}";
    questNameDic[QuestType::PlayBattle] = "Play Battle";
    questDescDic[QuestType::PlayBattle] = "Play {0} battles";
    questDescOneDic[QuestType::PlayBattle] = "Play {0} battle";
    questNameDic[QuestType::Roll12] = "Roll Dice 12";
    questDescDic[QuestType::Roll12] = "Roll the dice to reach 12";
    // The 12 is fixed text without a {0}, so the quest's target does not show in this description.
    questNameDic[QuestType::WatchAds] = "Watch Ads";
    questDescDic[QuestType::WatchAds] = "Watch {0} ads";
    questDescOneDic[QuestType::WatchAds] = "Watch {0} ad";
    questNameDic[QuestType::WinBattle] = "Win stage";
    questDescDic[QuestType::WinBattle] = "Win stage {0}";
    questNameDic[QuestType::Feed] = "Feed";
    questDescDic[QuestType::Feed] = "Feed {0} times";
    questDescOneDic[QuestType::Feed] = "Feed {0} time";
}

void ConfigManager::Init() {
    Register(foodConfig);
    Register(evolutionConfig);
    Register(stageConfig);
    Register(factoryConfig);
    Register(attackConfig);
    Register(armorConfig);
    Register(hpConfig);
    Register(questConfig);
    // Loading comes last, once all eight tables are registered.
    LoadConfigs();
}

const ExpConfig* ConfigManager::GetStatTable(StatType statType) const {
    switch (statType) {
        case StatType::HP: return hpConfig;
        case StatType::Attack: return attackConfig;
        case StatType::Armor: return armorConfig;
        default: return nullptr;
    }
}

const ExpConfigItem* ConfigManager::GetStatConfig(StatType statType, int level) const {
    const ExpConfig* table = GetStatTable(statType);
    // The caller gets nullptr both for a stat without a table and for a level without a row.
    return table == nullptr ? nullptr : table->GetConfig(level);
}

StatProgress ConfigManager::ApplyStatExp(StatType statType, int level, double exp,
                                         const std::function<void(int)>& onLevelUp) const {
    const ExpConfig* table = GetStatTable(statType);
    // Without a table onLevelUp is not called: Undefined at level 3 with 50 experience returns {3,
    // 50}.
    return table == nullptr ? StatProgress{level, exp} : table->ApplyExp(level, exp, onLevelUp);
}

std::string ConfigManager::GetQuestName(QuestType questType) const {
    auto it = questNameDic.find(questType);
    return it == questNameDic.end() ? std::string() : it->second;
}

std::string ConfigManager::GetQuestDesc(QuestType questType) const {
    auto it = questDescDic.find(questType);
    return it == questDescDic.end() ? std::string() : it->second;
}

std::string ConfigManager::GetQuestDesc(QuestType questType, int target) const {
    // PetLevel, Roll12 and WinBattle have no one-form, so a target of 1 falls through to the
    // general text. Feed gives "Feed {0} time" for 1 and "Feed {0} times" for 0 or 2; the {0} is
    // still left for the caller to fill.
    if (target == 1) {
        auto it = questDescOneDic.find(questType);
        if (it != questDescOneDic.end()) return it->second;
    }
    return GetQuestDesc(questType);
}

}  // namespace Zorvale
