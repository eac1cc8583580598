// One stage of the ladder: the enemy's form, levels and charging rule, the rewards and the enemy's factors.
#pragma once

#include <cstdint>
#include <string>

#include "framework/config/ConfigColumns.h"
#include "framework/config/IConfigItem.h"

namespace Zorvale {

class StageConfigItem : public KLOFramework::Config::IConfigItem {
public:
    int32_t mapId = 0;
    // The enemy's evolution form.
    std::string modelId;
    int32_t lvHp = 0;
    int32_t lvAttack = 0;
    int32_t lvArmor = 0;
    // The enemy gets ready above powerDesire, or at it when a draw from 1..100 is above risky.
    int32_t powerDesire = 0;
    int32_t risky = 0;
    // Paid on the first win only; the rest on every win.
    int32_t factoryPieces = 0;
    double expAttack = 0;
    double expArmor = 0;
    int32_t foodCreate = 0;
    // Factors on the enemy's HP, attack and armor values, each product rounded up.
    float rHp = 0;
    float rAttack = 0;
    float rArmor = 0;

    static const KLOFramework::Config::ConfigColumns<StageConfigItem>& Columns() {
        using C = KLOFramework::Config::ConfigColumns<StageConfigItem>;
        using S = StageConfigItem;
        static const C columns{
            C::Field("mapId", &S::mapId),           C::Field("modelId", &S::modelId),
            C::Field("lvHp", &S::lvHp),             C::Field("lvAttack", &S::lvAttack),
            C::Field("lvArmor", &S::lvArmor),       C::Field("powerDesire", &S::powerDesire),
            C::Field("risky", &S::risky),           C::Field("factoryPieces", &S::factoryPieces),
            C::Field("expAttack", &S::expAttack),   C::Field("expArmor", &S::expArmor),
            C::Field("foodCreate", &S::foodCreate), C::Field("rHp", &S::rHp),
            C::Field("rAttack", &S::rAttack),       C::Field("rArmor", &S::rArmor),
        };
        return columns;
    }
    void OnReadImpl(KLOFramework::Config::IConfigReader& reader) override { Columns().Read(*this, reader); }
    std::string GetId() const override { return std::to_string(mapId); }
};

}  // namespace Zorvale
