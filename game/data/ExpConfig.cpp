// Row lookup and the capped level-up loop of the stat tables.
#include "game/data/ExpConfig.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Zorvale {

const ExpConfigItem* ExpConfig::GetConfig(int level) const {
    for (const ExpConfigItem& row : itemList)
        if (row.level == level) return &row;
    return nullptr;
}

int ExpConfig::MaxLevel() const {
    int level = 0;
    while (GetConfig(level + 1) != nullptr) ++level;
    return level;
}

StatProgress ExpConfig::ApplyExp(int level, double exp, const std::function<void(int)>& onLevelUp) const {
    const ExpConfigItem* row = GetConfig(level);
    if (row == nullptr) {
        engine::Log::Error("Config " + FileName() + " has no row for level " + std::to_string(level));
        return {level, exp};
    }
    while (exp >= row->exp) {
        const ExpConfigItem* next = GetConfig(level + 1);
        if (next == nullptr) {
            // The last level: keep what was gathered, but never more than this row asks for.
            exp = std::min(exp, row->exp);
            break;
        }
        exp -= row->exp;
        ++level;
        row = next;
        if (onLevelUp) onLevelUp(level);
    }
    return {level, exp};
}

}  // namespace Zorvale
