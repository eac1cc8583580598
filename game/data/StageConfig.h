// The stage table: one row per stage of the ladder; every tenth stage is a boss.
#pragma once

#include <string>

#include "framework/config/Configs.h"
#include "game/data/StageConfigItem.h"

namespace Zorvale {

class StageConfig : public KLOFramework::Config::Configs<StageConfigItem> {
public:
    using KLOFramework::Config::Configs<StageConfigItem>::GetConfig;

    std::string FileName() const override { return "Export_Stage"; }

    // The first row whose mapId equals the argument, or nullptr.
    const StageConfigItem* GetConfig(int mapId) const {
        for (const StageConfigItem& row : itemList)
            if (row.mapId == mapId) return &row;
        return nullptr;
    }

    // 10, 20, 30, ... (and 0): the remainder by 10 is 0.
    static bool IsBossStage(int stage) { return stage % 10 == 0; }
};

}  // namespace Zorvale
