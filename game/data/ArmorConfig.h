// The Armor stat table: per level, the experience to the next level and the stat's value.
#pragma once

#include <string>

#include "game/data/ExpConfig.h"

namespace Zorvale {

class ArmorConfig : public ExpConfig {
public:
    std::string FileName() const override { return "Export_Armor"; }
};

}  // namespace Zorvale
