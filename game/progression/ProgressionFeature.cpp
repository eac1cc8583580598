// Every popup of the progression folder, each under its type's path, and the templates they use.
#include "game/progression/ProgressionFeature.h"

#include "game/progression/popups/ChestView.h"
#include "game/progression/popups/PetChooseView.h"
#include "game/progression/popups/PopupAdsView.h"
#include "game/progression/popups/PopupAutoMerge.h"
#include "game/progression/popups/PopupBuyFoodView.h"
#include "game/progression/popups/PopupChoosePet.h"
#include "game/progression/popups/PopupFactoryView.h"
#include "game/progression/popups/PopupLoadingView.h"
#include "game/progression/popups/PopupLoseView.h"
#include "game/progression/popups/PopupMapView.h"
#include "game/progression/popups/PopupPauseView.h"
#include "game/progression/popups/PopupQuestView.h"
#include "game/progression/popups/PopupSettingView.h"
#include "game/progression/popups/PopupWinView.h"
#include "game/progression/popups/QuestItemView.h"
#include "game/progression/popups/StageMapView.h"
#include "game/shell/GameRegistry.h"

namespace Zorvale {

// Builds each template on the spot and hands it to the registry, which is the only thing this code
// changes. Popups are filed under their PopupType; the pieces that are not popups of their own go
// in through AddTemplate under a path. No line uses another's result, but a popup and the template
// it needs should both be registered here.
void ProgressionFeature::Register(GameRegistry& registry) {
    registry.AddPopup(PopupType::Loading, PopupLoadingView::BuildTemplate());
    registry.AddPopup(PopupType::Ads, PopupAdsView::BuildTemplate());
    registry.AddPopup(PopupType::ChoosePet, PopupChoosePet::BuildTemplate());
    registry.AddPopup(PopupType::Setting, PopupSettingView::BuildTemplate());
    registry.AddPopup(PopupType::Chest, ChestView::BuildTemplate());
    registry.AddPopup(PopupType::Win, PopupWinView::BuildTemplate());
    registry.AddPopup(PopupType::Lose, PopupLoseView::BuildTemplate());
    registry.AddPopup(PopupType::Pause, PopupPauseView::BuildTemplate());
    registry.AddPopup(PopupType::BuyFood, PopupBuyFoodView::BuildTemplate());
    registry.AddPopup(PopupType::AutoMerge, PopupAutoMerge::BuildTemplate());
    registry.AddPopup(PopupType::Quest, PopupQuestView::BuildTemplate());
    // A quest row has no PopupType, so its path is the only key given here; it must stay the same
    // constant that users of the row look up.
    registry.AddTemplate(QuestItemView::kPath, QuestItemView::BuildTemplate());
    registry.AddPopup(PopupType::Factory, PopupFactoryView::BuildTemplate());
    // This form also names a PopupAssets member for the template, besides its path. The stage node
    // below is registered the same way, and each member must be paired with its own view's
    // template.
    registry.AddTemplate(&PopupAssets::petChooseTemplate, PetChooseView::kTemplatePath, PetChooseView::BuildTemplate());
    registry.AddPopup(PopupType::Map, PopupMapView::BuildTemplate());
    registry.AddTemplate(&PopupAssets::stageNodeTemplate, StageMapView::kPath, StageMapView::BuildTemplate());
}

}  // namespace Zorvale
