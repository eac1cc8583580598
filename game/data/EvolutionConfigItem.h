// One pet's evolution forms: a record of one line per form, the pet id on the first line only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/config/ConfigColumns.h"
#include "framework/config/IConfigItem.h"

namespace Zorvale {

class EvolutionConfigItem : public KLOFramework::Config::IConfigItem {
public:
    // One evolution form; not a row of its own.
    class EvolutionStat {
    public:
        // The HP level from which the form applies.
        int32_t lv = 0;
        // "Pet1_2": pet id, underscore, form number.
        std::string modelId;
        // Display name.
        std::string name;
        // The projectile fired in battle and the explosion where it hits.
        std::string bulletId;
        std::string exploseId;
    };

    std::string petId;
    // Forms in ascending order of lv.
    std::vector<EvolutionStat> evolutionStats;

    static const KLOFramework::Config::ConfigColumns<EvolutionConfigItem>& Columns();
    void OnReadImpl(KLOFramework::Config::IConfigReader& reader) override;
    std::string GetId() const override { return petId; }
};

}  // namespace Zorvale
