// The Hp stat table: per level, the experience to the next level and the stat's value.
#pragma once

#include <string>

#include "game/data/ExpConfig.h"

namespace Zorvale {

class HpConfig : public ExpConfig {
public:
    std::string FileName() const override { return "Export_Hp"; }
};

}  // namespace Zorvale
