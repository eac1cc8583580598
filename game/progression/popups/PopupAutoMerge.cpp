// The automatic-merge popup and its layout.
#include "game/progression/popups/PopupAutoMerge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "framework/mvc/AppBase.h"
#include "framework/mvc/SaveBatch.h"
#include "game/data/ZVConfig.h"
#include "game/models/ModelManager.h"
#include "game/progression/popups/AdRewardLayout.h"
#include "game/progression/popups/AdWaitIndicator.h"
#include "game/progression/popups/PopupTransition.h"
#include "game/shell/AdsManager.h"
#include "game/shell/Palette.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"
#include "game/training/TrainingController.h"

namespace Zorvale {

using KLOFramework::Singleton;
using KLOFramework::MVC::EventBase;

namespace {

// Offers a timed automatic-merge run, free until the free start is spent and for a rewarded video
// after that, and shows how much of the run is left. OnViewInit wires the buttons and registers
// listeners that redraw the view from the shared UserModel, where the run is kept. Both starts end
// in StartAutoMerge, which records the run, writes the model and tells the training board if there
// is one.
constexpr double kRunSeconds = ZVConfig::CONST::AUTO_MERGE * 60.0;

UserModel* User() {
    ModelManager* models = Singleton<ModelManager>::instance();
    return models ? models->userModel : nullptr;
}

AdsManager* Ads() { return Singleton<AdsManager>::instance(); }

using namespace UiAnchor;
constexpr engine::Vec2 kPanelSize{580.f, 740.f};
constexpr engine::Vec2 kArtOffset{0.f, 160.f};
constexpr engine::Vec2 kArtSize{240.f, 200.f};
constexpr engine::Vec2 kBarOffset{0.f, 12.f};
constexpr engine::Vec2 kBarSize{460.f, 64.f};
constexpr engine::Vec2 kClockOffset{28.f, 0.f};
// Taller than the bar (76 against 64), so the stopwatch stands out past its edge.
constexpr engine::Vec2 kClockSize{76.f, 76.f};
constexpr engine::Vec2 kTimeSize{300.f, 60.f};
constexpr int kTimeFontSize = 34;
constexpr engine::Vec2 kOfferOffset{0.f, -96.f};
constexpr engine::Vec2 kButtonOffset{0.f, 108.f};
constexpr engine::Vec2 kFreeCaptionSize{260.f, 80.f};
constexpr engine::Vec2 kFreeCaptionOffset{0.f, 4.f};
constexpr int kFreeFontSize = 36;

}  // namespace

// Goes negative once the run is over, and far negative for the MinValue start used without a user;
// both callers treat anything not above zero as finished.
double PopupAutoMerge::SecondsLeft(const engine::DateTime& start, const engine::DateTime& now) {
    const double left = start.AddMinutes(ZVConfig::CONST::AUTO_MERGE).SecondsSince(now);
    // A clock set back would put the end further off than a whole run, so the result is capped: 30
    // s back on a run just begun still gives kRunSeconds, and the bar can't pass 1.
    return std::min(left, kRunSeconds);
}

std::string PopupAutoMerge::RemainTimeText(const engine::DateTime& start, const engine::DateTime& now) {
    const double left = SecondsLeft(start, now);
    if (!(left > 0)) return "00 : 00";
    // Rounds down, so in the last second the text is already at zero while the bar still has a
    // sliver: 0.4 s left gives "00 : 00".
    const long long whole = static_cast<long long>(std::floor(left));
    char text[24];
    // With 125.9 s left, whole is 125, 125 / 60 % 60 is 2 and 125 % 60 is 5, so the label reads
    // "02 : 05".
    std::snprintf(text, sizeof text, "%02lld : %02lld", whole / 60 % 60, whole % 60);
    return text;
}

float PopupAutoMerge::RemainTimeValue(const engine::DateTime& start, const engine::DateTime& now) {
    const double left = SecondsLeft(start, now);
    return left > 0 ? static_cast<float>(left / kRunSeconds) : 0.f;
}

std::string PopupAutoMerge::DescText(bool freeOffered) {
    return KLOFramework::KLOHelper::Format(freeOffered ? kFreeDescFormat : kDescFormat, ZVConfig::CONST::AUTO_MERGE);
}

// Each tap listener reaches the view through a Ref and checks it, so a tap after the popup is gone
// does nothing. Open comes last, when the listeners are in place.
void PopupAutoMerge::OnViewInit() {
    engine::Ref<PopupAutoMerge> self(this);
    if (engine::Button* b = btnClose.Get())
        b->onClick().AddListener([self] {
            PopupAutoMerge* view = self.Get();
            if (!view || view->closing_) return;
            PopupTransition::PlayEffect(AudioType::Button);
            view->Close();
        });
    if (engine::Button* b = btnWatchFree.Get())
        b->onClick().AddListener([self] {
            if (PopupAutoMerge* view = self.Get()) view->OnWatchFree();
        });
    if (engine::Button* b = btnWatchAds.Get())
        b->onClick().AddListener([self] {
            if (PopupAutoMerge* view = self.Get()) view->OnWatchAds();
        });

    // Ad readiness is asked for again on each update event, so the button turns on or off while
    // the popup stays open.
    AddDataKeyListen<engine::Button>(
        "btnClaimX2-btnWatchAds", btnWatchAds.Get(),
        [this](engine::Button& button, const EventBase&) {
            const AdsManager* ads = Ads();
            const UserModel* user = User();
            const bool ready = ads && ads->IsAdsReady(AdsManager::AdsType::Reward);
            // Needs both an ad and no run in progress. With an ad loaded during a run, ready is
            // true but can is false: the button shows its off face with neither spinner nor note.
            const bool can = ready && user && !user->IsAutoMerge();
            button.SetInteractable(can);
            if (engine::Image* image = imgWatchAds.Get()) image->SetSprite(can ? sprOn : sprOff);
            // The spinner for a moment, then the note that says why (not while only a run is the reason).
            if (auto* wait = button.GetComponent<AdWaitIndicator>()) wait->SetReady(ready);
            else if (engine::GameObject* spinner = goLoading.Get()) spinner->SetActive(!ready);
        },
        {KLOFramework::MVC::AppBase::UpdateEvent});
    AddDataKeyListen<engine::Button>(
        "btnWatchFree-active", btnWatchFree.Get(),
        [this](engine::Button& button, const EventBase&) {
            const UserModel* user = User();
            // Without the record the free start is not offered: it could not be remembered as taken.
            const bool taken = !user || user->IsGetFreeAutoMerge();
            // The two start buttons are switched as opposites: the free one shows while the free
            // start is unspent, otherwise the ad one.
            button.gameObject().SetActive(!taken);
            if (engine::Button* ads = btnWatchAds.Get()) ads->gameObject().SetActive(taken);
        },
        {UserModel::dataChangedEvent});
    AddDataKeyListen<engine::Text>(
        "txtRemainTime-text", txtRemainTime.Get(),
        [this](engine::Text& label, const EventBase&) {
            const UserModel* user = User();
            // Without a user the start is the earliest date, so the run counts as long over: the
            // label reads "00 : 00" and the bar is empty.
            const engine::DateTime start = user ? user->StartAutoMerge() : engine::DateTime::MinValue();
            const engine::DateTime now = engine::LocalClock::Global().Now();
            label.SetText(RemainTimeText(start, now));
            if (engine::Slider* slider = sldRemainTime.Get()) slider->SetValueWithoutNotify(RemainTimeValue(start, now));
        },
        {KLOFramework::MVC::AppBase::UpdateEvent});
    // Follows the free start, as the buttons do.
    AddDataKeyListen<engine::Text>(
        "txtDesc-text", txtDesc.Get(),
        [](engine::Text& label, const EventBase&) {
            const UserModel* user = User();
            // No user gives the ad wording, matching the button listener, which also counts a
            // missing record as taken.
            label.SetText(DescText(user && !user->IsGetFreeAutoMerge()));
        },
        {UserModel::dataChangedEvent});

    // The turn loops endlessly from here on; the ad button's listener only shows or hides the
    // spinner. Linear easing keeps the speed even from one loop to the next.
    if (engine::GameObject* spinner = goLoading.Get())
        engine::DoLocalRotate(spinner->transform(), 360.f, kSpinSeconds, engine::RotateMode::FullTurns)
            .SetEase(engine::EaseType::Linear)
            .SetLoops(-1);
    Open();
}

void PopupAutoMerge::OnWatchFree() {
    if (closing_) return;
    PopupTransition::PlayEffect(AudioType::Button);
    UserModel* user = User();
    if (!user) {
        engine::Log::Error("PopupAutoMerge: no user model; the free automatic merge cannot start");
        return;
    }
    // A second tap before the button has gone must not take a second free run.
    if (user->IsGetFreeAutoMerge()) return;
    // The run and the spent free start are one commit: a kill never leaves a run with the free start
    // still offered.
    ModelManager* models = Singleton<ModelManager>::instance();
    // The batch lasts until the end of the method, so it has to be made before StartAutoMerge to
    // cover the write in there as well as the one below.
    KLOFramework::MVC::SaveBatch batch(models);
    StartAutoMerge();
    user->SetIsGetFreeAutoMerge(true);
    // StartAutoMerge wrote the record before the flag was set, so the record is written again to
    // include it.
    if (models) models->WriteModel(*user);
}

void PopupAutoMerge::OnWatchAds() {
    if (closing_) return;
    PopupTransition::PlayEffect(AudioType::Button);
    AdsManager* ads = Ads();
    if (!ads) {
        engine::Log::Error("PopupAutoMerge: no AdsManager; no ad shown");
        return;
    }
    // The callback holds no pointer to the popup and StartAutoMerge is static, so the run begins
    // even if the popup closed while the ad played. An ad reported as not watched starts nothing.
    ads->ShowAds(AdsManager::AdsType::Reward, [](bool watched) {
        if (watched) StartAutoMerge();
    });
}

// Looks the models up itself instead of taking them from the caller, since the ad's callback may
// come long after the tap.
void PopupAutoMerge::StartAutoMerge() {
    ModelManager* models = Singleton<ModelManager>::instance();
    UserModel* user = models ? models->userModel : nullptr;
    if (!user) {
        engine::Log::Error("PopupAutoMerge: no user model; no automatic merge started");
        return;
    }
    user->BeginAutoMerge();
    models->WriteModel(*user);
    // Outside the training scene the timer runs on; its items start merging as they settle when it loads.
    if (TrainingController* board = Singleton<TrainingController>::instance()) board->AutoMerge();
}

void PopupAutoMerge::Open() { PopupTransition::OpenScaled(content.Get()); }

void PopupAutoMerge::Close() { PopupTransition::CloseScaled(gameObject(), content.Get(), closing_); }

// Nodes are named through ZV_FIELD and bound to the view by Fill, so each field has to be named
// before that call near the end.
engine::Template PopupAutoMerge::BuildTemplate() {
    return {"PopupAutoMerge", [](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                UiFields<PopupAutoMerge> fields;
                auto* panel = PopupTransition::BuildScaledFrame(root, ZV_FIELD(fields, content),
                                                                "Sprites/AdReward/frameAutoMerge", kPanelSize);
                engine::GameObject& p = panel->gameObject();
                AdRewardLayout::Title(e, p, "Auto merge");

                auto* art = UiBuild::Node(e, p, "imgAutoMerge", kCentre, kArtOffset, kArtSize);
                UiBuild::Image(art->gameObject(), "Sprites/AdReward/autoMerge")->SetRaycastTarget(false);

                // The timer bar: a filled image the slider drives, a stopwatch at its left, the time on top.
                auto* bar = UiBuild::Node(e, p, ZV_FIELD(fields, sldRemainTime), kCentre, kBarOffset, kBarSize);
                UiBuild::Bar(e, bar->gameObject(), "Sprites/AdReward/timeBarBg", "fill", "Sprites/AdReward/timeBarFill", 0.f);
                auto* clock = UiBuild::Node(e, bar->gameObject(), "imgClock", kLeft, kClockOffset, kClockSize);
                UiBuild::Image(clock->gameObject(), "Sprites/AdReward/stopwatch")->SetRaycastTarget(false);
                UiBuild::Label(UiBuild::Node(e, bar->gameObject(), ZV_FIELD(fields, txtRemainTime), kCentre, {},
                                             kTimeSize)
                                   ->gameObject(),
                               "00 : 00", kTimeFontSize);

                // The two starts share their place: the free one until it is taken, the ad one after.
                const ModelManager* models = Singleton<ModelManager>::instance();
                // Follows the same rule as the listener in OnViewInit, so the offer text and both
                // buttons are built in their right state. It is worked out each time the template
                // is built, not when it is registered.
                const bool taken = !models || !models->userModel || models->userModel->IsGetFreeAutoMerge();
                AdRewardLayout::Offer(e, p, ZV_FIELD(fields, txtDesc), kOfferOffset, DescText(!taken));

                auto* freeNode = UiBuild::Node(e, p, ZV_FIELD(fields, btnWatchFree), kBottom, kButtonOffset,
                                           AdRewardLayout::kAdButtonSize);
                auto* freeButton = freeNode->gameObject().AddComponent<engine::Button>();
                // The image sits on a child that fills the button's node, so the button has to be
                // told which graphic is its own.
                freeButton->SetTargetGraphic(
                    UiBuild::Image(UiBuild::Fill(e, freeNode->gameObject(), "imgWatchFree")->gameObject(),
                                   "Sprites/AdReward/btnFree"));
                UiBuild::Label(UiBuild::Node(e, freeNode->gameObject(), "txtCaption", kCentre, kFreeCaptionOffset,
                                             kFreeCaptionSize)
                                   ->gameObject(),
                               "Free", kFreeFontSize);
                freeNode->gameObject().SetActive(!taken);

                auto* adsNode = UiBuild::Node(e, p, ZV_FIELD(fields, btnWatchAds), kBottom, kButtonOffset,
                                          AdRewardLayout::kAdButtonSize);
                // Built with the off face; the listener in OnViewInit switches it when an ad can
                // be watched. This call also adds the Button, so the GetComponent below has to
                // come after it.
                AdRewardLayout::AdButtonFace(e, adsNode->gameObject(), ZV_FIELD(fields, imgWatchAds),
                                             AdRewardLayout::kSprAdsOff, "Watch", ZV_FIELD(fields, goLoading));
                // The sprite tells available from not; a faded tint on top would say it twice.
                if (auto* adsButton = adsNode->gameObject().GetComponent<engine::Button>())
                    adsButton->SetTints(Palette::kButtonPlainTint, adsButton->PressedTint(), Palette::kButtonPlainTint);
                adsNode->gameObject().SetActive(taken);

                AdRewardLayout::CloseButton(e, p, ZV_FIELD(fields, btnClose));
                auto* view = root.AddComponent<PopupAutoMerge>();
                fields.Fill(*view);
                view->sprOn = AdRewardLayout::kSprAdsOn;
                view->sprOff = AdRewardLayout::kSprAdsOff;
            }};
}

}  // namespace Zorvale
