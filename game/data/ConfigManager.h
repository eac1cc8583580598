// The game's registry of its eight tables, loaded once at start, with the lookups several screens share.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "framework/config/ConfigManagerBase.h"
#include "game/data/ArmorConfig.h"
#include "game/data/AttackConfig.h"
#include "game/data/EvolutionConfig.h"
#include "game/data/FactoryConfig.h"
#include "game/data/FoodConfig.h"
#include "game/data/HpConfig.h"
#include "game/data/QuestConfig.h"
#include "game/data/QuestType.h"
#include "game/data/StageConfig.h"
#include "game/data/StatProgress.h"
#include "game/data/StatType.h"

namespace Zorvale {

class ConfigManager : public KLOFramework::Config::ConfigManagerBase {
public:
    ConfigManager();

    // The tables, set by Init (nullptr before it); owned by the registry.
    FoodConfig* foodConfig = nullptr;
    EvolutionConfig* evolutionConfig = nullptr;
    StageConfig* stageConfig = nullptr;
    FactoryConfig* factoryConfig = nullptr;
    AttackConfig* attackConfig = nullptr;
    ArmorConfig* armorConfig = nullptr;
    HpConfig* hpConfig = nullptr;
    QuestConfig* questConfig = nullptr;

    // Registers the eight tables and loads them, in the order of the fields above. A missing or broken
    // table is logged and left empty (or cut at the broken row); the others still load.
    void Init();

    // The table of a stat; nullptr for Undefined, COUNT or before Init.
    const ExpConfig* GetStatTable(StatType statType) const;
    // The row of that stat at that level, or nullptr.
    const ExpConfigItem* GetStatConfig(StatType statType, int level) const;

    // Level-ups of one stat against its table, capped at the table's last row (see ExpConfig::ApplyExp).
    // A stat type without a table leaves the level and experience as they are.
    StatProgress ApplyStatExp(StatType statType, int level, double exp,
                              const std::function<void(int newLevel)>& onLevelUp = {}) const;

    // The quest board's title and description ("{0}" is the quest's target); "" for Undefined. The
    // description without a target reads for any target but 1 ("Watch {0} ads").
    std::string GetQuestName(QuestType questType) const;
    std::string GetQuestDesc(QuestType questType) const;
    // The description whose noun agrees with that target: "Watch {0} ad" for 1, "Watch {0} ads" else.
    std::string GetQuestDesc(QuestType questType, int target) const;

private:
    std::map<QuestType, std::string> questNameDic;
    std::map<QuestType, std::string> questDescDic;
    // The descriptions for a target of 1, where the noun's number differs.
    std::map<QuestType, std::string> questDescOneDic;
};

}  // namespace Zorvale
