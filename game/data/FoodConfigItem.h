// One food level: the experience one item of that level adds to the stat it is fed to.
#pragma once

#include <cstdint>
#include <string>

#include "framework/config/ConfigColumns.h"
#include "framework/config/IConfigItem.h"

namespace Zorvale {

class FoodConfigItem : public KLOFramework::Config::IConfigItem {
public:
    int32_t lv = 0;
    double exp = 0;

    static const KLOFramework::Config::ConfigColumns<FoodConfigItem>& Columns() {
        using C = KLOFramework::Config::ConfigColumns<FoodConfigItem>;
        static const C columns{C::Field("lv", &FoodConfigItem::lv), C::Field("exp", &FoodConfigItem::exp)};
        return columns;
    }
    void OnReadImpl(KLOFramework::Config::IConfigReader& reader) override { Columns().Read(*this, reader); }
    std::string GetId() const override { return std::to_string(lv); }
};

}  // namespace Zorvale
