// The factory table: the pieces each upgrade costs; the largest level is the top.
#pragma once

#include <algorithm>
#include <string>

#include "framework/config/Configs.h"
#include "game/data/FactoryConfigItem.h"

namespace Zorvale {

class FactoryConfig : public KLOFramework::Config::Configs<FactoryConfigItem> {
public:
    using KLOFramework::Config::Configs<FactoryConfigItem>::GetConfig;

    std::string FileName() const override { return "Export_Factory"; }

    // The first row whose lv equals the argument, or nullptr.
    const FactoryConfigItem* GetConfig(int level) const {
        for (const FactoryConfigItem& row : itemList)
            if (row.lv == level) return &row;
        return nullptr;
    }

    // The largest lv of the table; 0 when it is empty.
    int MaxLevel() const {
        int top = 0;
        for (const FactoryConfigItem& row : itemList) top = std::max(top, row.lv);
        return top;
    }

    // True at or above the largest lv. An empty table has no upgrade, so every level is the top.
    bool IsMaxLevel(int level) const { return itemList.empty() || level >= MaxLevel(); }
};

}  // namespace Zorvale
