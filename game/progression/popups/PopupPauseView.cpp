// The battle's pause menu and its template.
#include "game/progression/popups/PopupPauseView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Singleton.h"
#include "game/battle/BattleController.h"
#include "game/progression/popups/PopupLoseView.h"
#include "game/progression/popups/PopupTransition.h"
#include "game/shell/Palette.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

using KLOFramework::Singleton;

namespace {

using namespace UiAnchor;
using engine::Vec2;

// Everything below is measured inside this panel. The message box, 120 high and centred 30 above
// the middle, spans y 90 down to -30. The buttons, 104 high and centred at -130, span -78 to -182,
// so 48 stays free between message and buttons.
constexpr Vec2 kPanelSize{560.f, 460.f};
constexpr Vec2 kRibbonSize{400.f, 104.f};
constexpr int kTitleFontSize = 38;
constexpr Vec2 kMessageOffset{0.f, 30.f};
constexpr Vec2 kMessageSize{480.f, 120.f};
constexpr int kMessageFontSize = 30;
constexpr float kButtonY = -130.f;
// Used with both signs, so the two buttons mirror each other about the middle: their centres are
// 256 apart and each is 232 wide, which leaves a gap of 24. A wider button needs a larger value
// here.
constexpr float kButtonX = 128.f;
constexpr Vec2 kButtonSize{232.f, 104.f};
constexpr int kButtonFontSize = 34;

}  // namespace

void PopupPauseView::OnViewInit() {
    // Closed before it ever opened (all popups closed in its first frame): opening now would stop the close.
    if (closing_) return;
    // The listeners hold a Ref, not a bare pointer, and look it up on each tap, so a tap that
    // comes after the view is gone does nothing.
    engine::Ref<PopupPauseView> self(this);
    if (engine::Button* b = btnGoOn.Get())
        b->onClick().AddListener([self] {
            PopupPauseView* view = self.Get();
            // Two flags, because the popup lives on while its close animation runs: closing_
            // covers that time, _hasLeft the time from the moment the player chose to leave.
            if (!view || view->closing_ || view->_hasLeft) return;
            PopupTransition::PlayEffect(AudioType::Button);
            view->Close();
        });
    if (engine::Button* b = btnLeave.Get())
        b->onClick().AddListener([self] {
            PopupPauseView* view = self.Get();
            if (!view || view->closing_ || view->_hasLeft) return;
            view->Leave();
        });
    Open();
}

// Without a battle controller it returns before _hasLeft is set, so the menu stays open and both
// buttons still answer.
void PopupPauseView::Leave() {
    BattleController* battle = Singleton<BattleController>::instance();
    if (!battle) {
        engine::Log::Error("PopupPauseView: no BattleController; cannot leave the stage");
        return;
    }
    // Set before LeaveStage, which closes this popup too, and not taken back when leaving fails:
    // the menu is closing by then, and a second tap must not start another leave.
    _hasLeft = true;
    PopupTransition::PlayEffect(AudioType::Button);
    // Read before LeaveStage, because that call closes this popup; afterwards the successful path
    // uses only this local and no member of the view.
    ZVGame* game = app();
    // Closes every popup, this one too, and starts the way back to training.
    if (!battle->LeaveStage()) {
        engine::Log::Error("PopupPauseView: the stage could not be left; the battle goes on");
        // The failed leave ends like "Go on": the popup closes and OnDestroy resumes the battle.
        // The interstitial rule is skipped, since the player has not left the stage.
        Close();
        return;
    }
    PopupLoseView::InterstitialRule(game);
}

// Resuming here and not in Close keeps the battle still through the quarter second of the closing
// animation. The controller is looked up again and may be missing, for example when the scene goes
// with the menu.
void PopupPauseView::OnDestroy() {
    if (BattleController* battle = Singleton<BattleController>::instance()) battle->Resume();
    ViewBase::OnDestroy();
}

void PopupPauseView::Open() { PopupTransition::OpenScaled(content.Get(), true); }

// CloseScaled takes closing_ by reference and sets it, so a repeated Close does nothing. No last
// callback is passed, because the resume hangs on OnDestroy.
void PopupPauseView::Close() { PopupTransition::CloseScaled(gameObject(), content.Get(), closing_, nullptr, true); }

engine::Template PopupPauseView::BuildTemplate() {
    return {"PopupPause", [](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                UiFields<PopupPauseView> fields;
                auto* panel =
                    PopupTransition::BuildScaledFrame(root, ZV_FIELD(fields, content), "Sprites/UI/panel", kPanelSize);
                engine::GameObject& p = panel->gameObject();
                UiBuild::TitleRibbon(e, p, "Sprites/UI/ribbon", kTitle, kTitleFontSize, kTop, {}, kRibbonSize);

                auto* message = UiBuild::Node(e, p, "txtMessage", kCentre, kMessageOffset, kMessageSize);
                engine::Text* text = UiBuild::Label(message->gameObject(), kMessage, kMessageFontSize);
                text->SetOutline(false);
                text->SetColor(Palette::kInkText);
                text->SetWordWrap(true);

                UiBuild::CaptionButton(e, p, ZV_FIELD(fields, btnLeave), "Sprites/UI/btnBlue", {-kButtonX, kButtonY}, kButtonSize,
                                       "Leave", kButtonFontSize);
                UiBuild::CaptionButton(e, p, ZV_FIELD(fields, btnGoOn), "Sprites/UI/btnGreen", {kButtonX, kButtonY}, kButtonSize,
                                       "Go on", kButtonFontSize);

                // The view is added and filled last, when the nodes named through ZV_FIELD have
                // been built.
                fields.Fill(*root.AddComponent<PopupPauseView>());
            }};
}

}  // namespace Zorvale
