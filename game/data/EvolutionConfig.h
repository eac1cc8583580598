// The evolution table: each pet's forms, found by pet id and HP level or by a form's model id.
#pragma once

#include <string>
#include <string_view>

#include "framework/config/Configs.h"
#include "game/data/EvolutionConfigItem.h"

namespace Zorvale {

class EvolutionConfig : public KLOFramework::Config::Configs<EvolutionConfigItem> {
public:
    using Stat = EvolutionConfigItem::EvolutionStat;

    std::string FileName() const override { return "Export_Evolution"; }

    // The pet's form at an HP level: the last form whose lv is at most petLv, else the first form.
    // nullptr for an unknown pet (exact, case-sensitive) or a pet without forms.
    const Stat* GetStat(const std::string& petId, int petLv) const;

    // The row of the pet a model id belongs to: the text before the first underscore is the pet id.
    const EvolutionConfigItem* GetConfigByModel(std::string_view modelId) const;

    // The form with exactly this model id, among the forms of its pet; nullptr when none matches.
    const Stat* GetStat(const std::string& modelId) const;

private:
    const EvolutionConfigItem* FindPet(std::string_view petId) const;
};

}  // namespace Zorvale
