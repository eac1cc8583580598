// The quest table: the quests in file order, by id and by type.
#pragma once

#include <string>
#include <vector>

#include "framework/config/Configs.h"
#include "game/data/QuestConfigItem.h"

namespace Zorvale {

class QuestConfig : public KLOFramework::Config::Configs<QuestConfigItem> {
public:
    using KLOFramework::Config::Configs<QuestConfigItem>::GetConfig;

    std::string FileName() const override { return "Export_Quest"; }

    // The first row whose id equals the argument, or nullptr.
    const QuestConfigItem* GetConfig(int questId) const {
        for (const QuestConfigItem& row : itemList)
            if (row.id == questId) return &row;
        return nullptr;
    }

    // Every row of that type, in file order (a new list; empty when there is none).
    std::vector<const QuestConfigItem*> GetQuests(QuestType questType) const {
        std::vector<const QuestConfigItem*> rows;
        for (const QuestConfigItem& row : itemList)
            if (row.questType == questType) rows.push_back(&row);
        return rows;
    }
};

}  // namespace Zorvale
