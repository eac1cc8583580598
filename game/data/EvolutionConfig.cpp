// Evolution form lookups, scanning the rows in file order.
#include "game/data/EvolutionConfig.h"

namespace Zorvale {

const EvolutionConfigItem* EvolutionConfig::FindPet(std::string_view petId) const {
    for (const EvolutionConfigItem& row : itemList)
        if (row.petId == petId) return &row;
    return nullptr;
}

const EvolutionConfig::Stat* EvolutionConfig::GetStat(const std::string& petId, int petLv) const {
    const EvolutionConfigItem* row = FindPet(petId);
    if (row == nullptr || row->evolutionStats.empty()) return nullptr;
    const auto& forms = row->evolutionStats;
    // From the last form down to the second; the first form is the answer for every lower level.
    for (size_t i = forms.size() - 1; i >= 1; --i)
        if (forms[i].lv <= petLv) return &forms[i];
    return &forms.front();
}

const EvolutionConfigItem* EvolutionConfig::GetConfigByModel(std::string_view modelId) const {
    return FindPet(modelId.substr(0, modelId.find('_')));
}

const EvolutionConfig::Stat* EvolutionConfig::GetStat(const std::string& modelId) const {
    const EvolutionConfigItem* row = GetConfigByModel(modelId);
    if (row == nullptr) return nullptr;
    for (const Stat& form : row->evolutionStats)
        if (form.modelId == modelId) return &form;
    return nullptr;
}

}  // namespace Zorvale
