// One factory level: the pieces that the upgrade from this level to the next costs.
#pragma once

#include <cstdint>
#include <string>

#include "framework/config/ConfigColumns.h"
#include "framework/config/IConfigItem.h"

namespace Zorvale {

class FactoryConfigItem : public KLOFramework::Config::IConfigItem {
public:
    int32_t lv = 0;
    int32_t pieces = 0;

    static const KLOFramework::Config::ConfigColumns<FactoryConfigItem>& Columns() {
        using C = KLOFramework::Config::ConfigColumns<FactoryConfigItem>;
        static const C columns{C::Field("lv", &FactoryConfigItem::lv), C::Field("pieces", &FactoryConfigItem::pieces)};
        return columns;
    }
    void OnReadImpl(KLOFramework::Config::IConfigReader& reader) override { Columns().Read(*this, reader); }
    std::string GetId() const override { return std::to_string(lv); }
};

}  // namespace Zorvale
