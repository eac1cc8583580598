// Every template of the training folder, with the popup manager's slots that reach them.
#include "game/training/TrainingFeature.h"

#include "game/shell/GameRegistry.h"
#include "game/training/Food.h"
#include "game/training/TrainingMap.h"
#include "game/training/TrainingScene.h"

namespace Zorvale {

void TrainingFeature::Register(GameRegistry& registry) {
    registry.AddTemplate(&PopupAssets::foodTemplate, Food::kPath, Food::BuildTemplate());
    registry.AddTemplate(&PopupAssets::mergeEffectTemplate, TrainingMap::kMergeEffectPath, TrainingMap::MergeEffectTemplate());
    registry.AddTemplate(&PopupAssets::evolutionEffectTemplate, TrainingScene::kEvolutionEffectPath,
                         TrainingScene::EvolutionEffectTemplate());
}

}  // namespace Zorvale
