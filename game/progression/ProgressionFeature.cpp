// Every popup of the progression folder, each under its type's path, and the templates they use.
#include "game/progression/ProgressionFeature.h"

#include "game/progression/popups/PetChooseView.h"
#include "game/progression/popups/PopupAdsView.h"
#include "game/progression/popups/PopupChoosePet.h"
#include "game/progression/popups/PopupFactoryView.h"
#include "game/progression/popups/PopupLoadingView.h"
#include "game/progression/popups/PopupMapView.h"
#include "game/progression/popups/PopupSettingView.h"
#include "game/progression/popups/StageMapView.h"
#include "game/shell/GameRegistry.h"

namespace Zorvale {

void ProgressionFeature::Register(GameRegistry& registry) {
    registry.AddPopup(PopupType::Loading, PopupLoadingView::BuildTemplate());
    registry.AddPopup(PopupType::Ads, PopupAdsView::BuildTemplate());
    registry.AddPopup(PopupType::ChoosePet, PopupChoosePet::BuildTemplate());
    registry.AddPopup(PopupType::Setting, PopupSettingView::BuildTemplate());
    registry.AddPopup(PopupType::Factory, PopupFactoryView::BuildTemplate());
    registry.AddTemplate(&PopupAssets::petChooseTemplate, PetChooseView::kTemplatePath, PetChooseView::BuildTemplate());
    // The stage map joins once the battle scene has its HUD and result popups: until then a tap on a
    // stage would leave the player in a battle they cannot play or leave.
}

void ProgressionFeature::RegisterStageMap(GameRegistry& registry) {
    registry.AddPopup(PopupType::Map, PopupMapView::BuildTemplate());
    registry.AddTemplate(&PopupAssets::stageNodeTemplate, StageMapView::kPath, StageMapView::BuildTemplate());
}

}  // namespace Zorvale
