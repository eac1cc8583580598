// The lost stage's popup and its template.
#include "game/progression/popups/PopupLoseView.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Singleton.h"
#include "game/battle/BattleController.h"
#include "game/data/ZVConfig.h"
#include "game/models/ModelManager.h"
#include "game/models/UserModel.h"
#include "game/progression/popups/PopupTransition.h"
#include "game/progression/popups/ResultFrame.h"
#include "game/shell/AdsManager.h"
#include "game/shell/Palette.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

using KLOFramework::Singleton;

namespace {

using namespace UiAnchor;
using engine::Vec2;

constexpr Vec2 kMessageOffset{0.f, -10.f};
constexpr Vec2 kMessageSize{480.f, 200.f};
constexpr int kMessageFontSize = 32;
constexpr float kButtonY = -300.f;
// Half the distance between the two buttons: Home stands at -130 and Retry at 130, so their
// centres are 260 apart. With a width of 240 each, a gap of 20 remains. Widening kButtonSize past
// 260 without raising this would make them overlap.
constexpr float kButtonX = 130.f;
constexpr Vec2 kButtonSize{240.f, 104.f};
constexpr int kButtonFontSize = 34;

}  // namespace

void PopupLoseView::OnViewInit() {
    // Closed before it ever opened (all popups closed in its first frame): opening now would stop the close.
    if (closing_) return;
    // Both handlers capture this Ref instead of the raw pointer and test it at each tap, so a tap
    // that finds no view ends quietly.
    engine::Ref<PopupLoseView> self(this);
    if (engine::Button* b = btnClose.Get())
        b->onClick().AddListener([self] {
            PopupLoseView* view = self.Get();
            // One choice per popup: once it is closing or either button has been accepted, further
            // taps are dropped. Without this a double tap would count two interstitial chances and
            // end the battle twice.
            if (!view || view->closing_ || view->_hasLeft) return;
            BattleController* battle = Singleton<BattleController>::instance();
            // Looked up before _hasLeft is set, so a missing controller leaves both buttons usable
            // and nothing is played or counted.
            if (!battle) {
                engine::Log::Error("PopupLoseView: no BattleController; cannot go home");
                return;
            }
            // Set before the calls below, so a tap arriving while they run is already refused. It
            // is not reset anywhere in this class.
            view->_hasLeft = true;
            view->BeforeLeaving();
            battle->EndBattleAndBackTrainingScene();
        });
    if (engine::Button* b = btnRetry.Get())
        b->onClick().AddListener([self] {
            PopupLoseView* view = self.Get();
            if (!view || view->closing_ || view->_hasLeft) return;
            BattleController* battle = Singleton<BattleController>::instance();
            if (!battle) {
                engine::Log::Error("PopupLoseView: no BattleController; cannot retry");
                return;
            }
            // The same flag as Home uses, so Retry also rules out a later Home, and the other way
            // round.
            view->_hasLeft = true;
            view->BeforeLeaving();
            battle->RetryBattle();
        });
    Open();
}

void PopupLoseView::BeforeLeaving() {
    PopupTransition::PlayEffect(AudioType::Button);
    InterstitialRule(app());
}

// A missing game, model manager or user model ends the rule with a log entry, yet the caller still
// goes on to leave the stage: an ad problem does not hold the player here.
void PopupLoseView::InterstitialRule(ZVGame* game) {
    ModelManager* models = game ? game->models() : nullptr;
    UserModel* user = models ? models->userModel : nullptr;
    if (!user) {
        engine::Log::Error("PopupLoseView: no user model; no interstitial and nothing counted");
        return;
    }
    // A count equal to the limit already returns, so at the limit there is neither an ad nor a
    // further increase.
    if (user->AdsAmount() >= ZVConfig::CONST::ADS_DAILY_LIMIT) return;
    if (user->IsCanShowAds()) {
        if (AdsManager* ads = Singleton<AdsManager>::instance())
            ads->ShowAds(AdsManager::AdsType::FullScreen);
        else
            engine::Log::Error("PopupLoseView: no AdsManager; the interstitial is skipped");
    }
    // Counted whether or not an ad was shown, so only every few taps bring one.
    user->IncreaseAdsAmount();
}

void PopupLoseView::Open() { PopupTransition::ScaleOpen(content.Get()); }

// Nothing in this class assigns closing_ itself; the guards in OnViewInit and in both handlers
// depend on CloseScaled setting it.
void PopupLoseView::Close() { PopupTransition::CloseScaled(gameObject(), content.Get(), closing_); }

engine::Template PopupLoseView::BuildTemplate() {
    return {"PopupLose", [](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                UiFields<PopupLoseView> fields;
                auto* panel = PopupTransition::BuildScaledFrame(root, ZV_FIELD(fields, content),
                                                                "Sprites/Battle/popupLose", ResultFrame::kPanelSize);
                engine::GameObject& p = panel->gameObject();
                // No star earned: only the empty places where the win popup grows its stars.
                ResultFrame::Build(p, "Sprites/Battle/ribbonLose", "Defeat");

                // Named by a plain string and not through ZV_FIELD, because the view keeps no
                // reference to it: the message is fixed once built.
                auto* message = UiBuild::Node(e, p, "txtMessage", kCentre, kMessageOffset, kMessageSize);
                engine::Text* text =
                    UiBuild::Label(message->gameObject(), "Not this time!\nFeed your pet and retry.",
                                   kMessageFontSize);
                text->SetOutline(false);
                text->SetColor(Palette::kInkText);
                text->SetWordWrap(true);

                UiBuild::CaptionButton(e, p, ZV_FIELD(fields, btnClose), "Sprites/UI/btnBlue", {-kButtonX, kButtonY}, kButtonSize,
                                       "Home", kButtonFontSize);
                UiBuild::CaptionButton(e, p, ZV_FIELD(fields, btnRetry), "Sprites/UI/btnGreen", {kButtonX, kButtonY}, kButtonSize,
                                       "Retry", kButtonFontSize);

                // Added last, when the nodes whose names were taken through ZV_FIELD exist, so
                // that Fill can connect them to the view's fields.
                fields.Fill(*root.AddComponent<PopupLoseView>());
            }};
}

}  // namespace Zorvale
