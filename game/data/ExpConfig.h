// The shared half of the three stat tables: rows by level, and level-ups paid by experience.
#pragma once

#include <functional>

#include "framework/config/Configs.h"
#include "game/data/ExpConfigItem.h"
#include "game/data/StatProgress.h"

namespace Zorvale {

class ExpConfig : public KLOFramework::Config::Configs<ExpConfigItem> {
public:
    using KLOFramework::Config::Configs<ExpConfigItem>::GetConfig;

    // The first row whose level equals the argument, or nullptr.
    const ExpConfigItem* GetConfig(int level) const;

    // The highest level that level-ups from 1 reach without a gap in the rows; 0 without a row for level 1.
    int MaxLevel() const;

    // Raises `level` while `exp` covers the current row's exp, subtracting each step's need, and calls
    // onLevelUp with every new level in turn. A level-up needs the row of the new level: at the last
    // level the table has, the level stays and the rest is kept, capped at that row's exp, so experience
    // never runs past the table. A level without a row is logged and returned unchanged.
    StatProgress ApplyExp(int level, double exp, const std::function<void(int newLevel)>& onLevelUp = {}) const;
};

}  // namespace Zorvale
