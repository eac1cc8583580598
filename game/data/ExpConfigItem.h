// One level of a stat table (HP, Attack or Armor): the experience to the next level and the stat's value.
#pragma once

#include <cstdint>
#include <string>

#include "framework/config/ConfigColumns.h"
#include "framework/config/IConfigItem.h"

namespace Zorvale {

class ExpConfigItem : public KLOFramework::Config::IConfigItem {
public:
    int32_t level = 0;
    // Experience needed to go from this level to the next.
    double exp = 0;
    // Hit points, attack or armor at this level.
    int32_t value = 0;

    static const KLOFramework::Config::ConfigColumns<ExpConfigItem>& Columns() {
        using C = KLOFramework::Config::ConfigColumns<ExpConfigItem>;
        static const C columns{C::Field("level", &ExpConfigItem::level), C::Field("exp", &ExpConfigItem::exp),
                               C::Field("value", &ExpConfigItem::value)};
        return columns;
    }
    void OnReadImpl(KLOFramework::Config::IConfigReader& reader) override { Columns().Read(*this, reader); }
    std::string GetId() const override { return std::to_string(level); }
};

}  // namespace Zorvale
