// The food table: the experience that one item of each level gives.
#pragma once

#include <string>

#include "framework/config/Configs.h"
#include "game/data/FoodConfigItem.h"

namespace Zorvale {

class FoodConfig : public KLOFramework::Config::Configs<FoodConfigItem> {
public:
    using KLOFramework::Config::Configs<FoodConfigItem>::GetConfig;

    std::string FileName() const override { return "Export_Food"; }

    // The first row whose lv equals the argument, or nullptr.
    const FoodConfigItem* GetConfig(int level) const {
        for (const FoodConfigItem& row : itemList)
            if (row.lv == level) return &row;
        return nullptr;
    }
};

}  // namespace Zorvale
