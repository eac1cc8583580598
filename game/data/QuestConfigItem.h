// One quest: what it counts, the target count and the food credits it pays when claimed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/config/ConfigColumns.h"
#include "framework/config/IConfigItem.h"
#include "game/data/QuestType.h"

namespace Zorvale {

class QuestConfigItem : public KLOFramework::Config::IConfigItem {
public:
    int32_t id = 0;
    QuestType questType = QuestType::Undefined;
    int32_t value = 0;
    int32_t reward = 0;

    // The member whose name is exactly the text; anything else (a number included) is Undefined.
    static QuestType ParseQuestType(std::string_view text) {
        for (const auto& [type, name] : KLOFramework::EnumNames<QuestType>::entries)
            if (name == text) return type;
        return QuestType::Undefined;
    }

    static const KLOFramework::Config::ConfigColumns<QuestConfigItem>& Columns() {
        using C = KLOFramework::Config::ConfigColumns<QuestConfigItem>;
        static const C columns{
            C::Field("id", &QuestConfigItem::id),
            C::Custom("questType",
                      [](QuestConfigItem& item, KLOFramework::Config::IConfigReader& r) {
                          item.questType = ParseQuestType(r.ReadString());
                      }),
            C::Field("value", &QuestConfigItem::value),
            C::Field("reward", &QuestConfigItem::reward),
        };
        return columns;
    }
    void OnReadImpl(KLOFramework::Config::IConfigReader& reader) override { Columns().Read(*this, reader); }
    std::string GetId() const override { return std::to_string(id); }
};

}  // namespace Zorvale
