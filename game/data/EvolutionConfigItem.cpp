// Reads the five array columns of an evolution record into one form per line.
#include "game/data/EvolutionConfigItem.h"

#include <algorithm>

namespace Zorvale {
namespace {

using C = KLOFramework::Config::ConfigColumns<EvolutionConfigItem>;
using Reader = KLOFramework::Config::IConfigReader;

// Form i takes element i of each array; the lv array decides how many forms there are.
void FillTexts(EvolutionConfigItem& item, std::vector<std::string> texts,
               std::string EvolutionConfigItem::EvolutionStat::*member) {
    // The shorter length wins: with three forms and two texts the third form keeps its empty
    // string, and with four texts the last is dropped.
    const size_t n = std::min(texts.size(), item.evolutionStats.size());
    for (size_t i = 0; i < n; ++i) item.evolutionStats[i].*member = std::move(texts[i]);
}

}  // namespace

// The lv column stands before the text columns because its reader creates the forms; a text column
// read ahead of it would find none, and FillTexts would store nothing.
const C& EvolutionConfigItem::Columns() {
    static const C columns{
        C::Field("petId", &EvolutionConfigItem::petId),
        C::Custom("lv",
                  [](EvolutionConfigItem& item, Reader& r) {
                      std::vector<int32_t> levels = r.ReadIntArr();
                      // Replaces the whole list, so forms left from an earlier read cannot mix
                      // with the new ones.
                      item.evolutionStats.assign(levels.size(), EvolutionStat{});
                      // Levels are stored in the order read, without sorting, while
                      // EvolutionConfig::GetStat relies on ascending order: with 1, 10, 20 a pet
                      // at level 15 gets the second form.
                      for (size_t i = 0; i < levels.size(); ++i) item.evolutionStats[i].lv = levels[i];
                  }),
        C::Custom("modelId",
                  [](EvolutionConfigItem& item, Reader& r) {
                      FillTexts(item, r.ReadStringArr(), &EvolutionStat::modelId);
                  }),
        C::Custom("name",
                  [](EvolutionConfigItem& item, Reader& r) { FillTexts(item, r.ReadStringArr(), &EvolutionStat::name); }),
        C::Custom("bulletId",
                  [](EvolutionConfigItem& item, Reader& r) {
                      FillTexts(item, r.ReadStringArr(), &EvolutionStat::bulletId);
                  }),
        C::Custom("exploseId",
                  [](EvolutionConfigItem& item, Reader& r) {
                      FillTexts(item, r.ReadStringArr(), &EvolutionStat::exploseId);
                  }),
    };
    return columns;
}

void EvolutionConfigItem::OnReadImpl(Reader& reader) { Columns().Read(*this, reader); }

}  // namespace Zorvale
