// The food shop popup and its layout.
#include "game/progression/popups/PopupBuyFoodView.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "framework/mvc/AppBase.h"
#include "game/data/ZVConfig.h"
#include "game/models/ModelManager.h"
#include "game/progression/popups/AdRewardLayout.h"
#include "game/progression/popups/AdWaitIndicator.h"
#include "game/progression/popups/PopupTransition.h"
#include "game/shell/AdsManager.h"
#include "game/shell/Palette.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

using KLOFramework::Singleton;
using KLOFramework::MVC::DataChangedEvent;
using KLOFramework::MVC::DataChangedListener;
using KLOFramework::MVC::EventBase;

namespace {

// Runs the food shop popup: a tap on the ad button plays a rewarded ad, a watched ad adds credits
// to the currency model, and the label follows the model. The payment never touches the view:
// Claim changes and writes the model, and the "FoodCreate" listener set up in OnViewInit starts
// CountUp, which animates the label and plays ticks beside it. shown_ ties the two refresh paths
// together, since ShowNumber records each number it puts on the label and the next count starts
// there. The currency model and the ads manager are looked up at each use and may be null, so
// callers test them.
CurrencyModel* Currency() {
    ModelManager* models = Singleton<ModelManager>::instance();
    return models ? models->currencyModel : nullptr;
}

AdsManager* Ads() { return Singleton<AdsManager>::instance(); }

using namespace UiAnchor;
// Offsets are taken from the anchor that BuildTemplate passes with them: a negative y lies below
// the centre, while the button's 108 is counted up from the panel's bottom edge.
constexpr engine::Vec2 kPanelSize{580.f, 700.f};
constexpr engine::Vec2 kArtOffset{0.f, 140.f};
constexpr engine::Vec2 kArtSize{260.f, 210.f};
constexpr engine::Vec2 kBalanceOffset{0.f, -10.f};
constexpr engine::Vec2 kBalanceSize{300.f, 88.f};
constexpr engine::Vec2 kBalanceIconOffset{46.f, 0.f};
constexpr engine::Vec2 kBalanceIconSize{76.f, 76.f};
// Moved 26 to the right of the pill's centre, because the credit icon takes up the left end.
constexpr engine::Vec2 kBalanceTextOffset{26.f, 0.f};
constexpr engine::Vec2 kBalanceTextSize{200.f, 76.f};
constexpr int kBalanceFontSize = 50;
constexpr engine::Vec2 kOfferOffset{0.f, -110.f};
constexpr engine::Vec2 kButtonOffset{0.f, 108.f};

}  // namespace

// The handlers are all in place before Open, the last step, starts the popup's opening. Button
// handlers hold a Ref and test it, so a late click on a destroyed view does nothing.
void PopupBuyFoodView::OnViewInit() {
    engine::Ref<PopupBuyFoodView> self(this);
    if (engine::Button* b = btnClose.Get())
        b->onClick().AddListener([self] {
            PopupBuyFoodView* view = self.Get();
            if (!view || view->closing_) return;
            PopupTransition::PlayEffect(AudioType::Button);
            view->Close();
        });
    if (engine::Button* b = btnWatchAds.Get())
        b->onClick().AddListener([self] {
            if (PopupBuyFoodView* view = self.Get()) view->OnWatchAds();
        });

    // Bound to UpdateEvent as well, because an ad can become ready while the popup is open and no
    // model change announces it. A missing AdsManager counts as not ready.
    AddDataKeyListen<engine::Button>(
        "btnClaimX2-btnWatchAds", btnWatchAds.Get(),
        [this](engine::Button& button, const EventBase&) {
            const AdsManager* ads = Ads();
            const bool ready = ads && ads->IsAdsReady(AdsManager::AdsType::Reward);
            button.SetInteractable(ready);
            // The same two faces as the automatic merge's ad button, so "no ad yet" looks the same in both.
            if (auto* face = dynamic_cast<engine::Image*>(button.TargetGraphic()))
                face->SetSprite(ready ? AdRewardLayout::kSprAdsOn : AdRewardLayout::kSprAdsOff);
            // The spinner for a moment, then the note that says why.
            if (auto* wait = button.GetComponent<AdWaitIndicator>()) wait->SetReady(ready);
            else if (engine::GameObject* spinner = goLoading.Get()) spinner->SetActive(!ready);
        },
        {KLOFramework::MVC::AppBase::UpdateEvent});
    // This refresh sets the number at once, without counting, and shows 0 when there is no
    // currency model. CountUp raises the same key when it ends.
    AddDataKeyListen<engine::Text>("txtFoodCreate-text", txtFoodCreate.Get(), [this](engine::Text&, const EventBase&) {
        const CurrencyModel* currency = Currency();
        _oldFoodCreate = currency ? currency->FoodCreate() : 0;
        ShowNumber(_oldFoodCreate);
    });
    AddDataKeyListen<engine::Text>("txtDesc-text", txtDesc.Get(), [](engine::Text& label, const EventBase&) {
        label.SetText(KLOFramework::KLOHelper::Format(kDescFormat, ZVConfig::CONST::ADS_FOOD_CREATE));
    });
    // A changed balance goes through CountUp instead of the text key, which would jump straight to
    // the new number.
    ListenDataChanged(CurrencyModel::dataChangedEvent, "FoodCreate",
                      DataChangedListener::Callback([this](const DataChangedEvent&) {
                          if (const CurrencyModel* currency = Currency()) CountUp(currency->FoodCreate());
                      }));

    // FullTurns makes 360 degrees a real turn, since the start and end angles are the same. Linear
    // easing hides the seam between loops, and -1 repeats without end.
    if (engine::GameObject* spinner = goLoading.Get())
        engine::DoLocalRotate(spinner->transform(), 360.f, kSpinSeconds, engine::RotateMode::FullTurns)
            .SetEase(engine::EaseType::Linear)
            .SetLoops(-1);
    Open();
}

void PopupBuyFoodView::OnWatchAds() {
    if (closing_) return;
    PopupTransition::PlayEffect(AudioType::Button);
    AdsManager* ads = Ads();
    if (!ads) {
        engine::Log::Error("PopupBuyFoodView: no AdsManager; no ad shown");
        return;
    }
    // Paid through the model, not the view: the reward stands even if the popup is gone by then.
    ads->ShowAds(AdsManager::AdsType::Reward, [](bool watched) {
        // Only a true result pays; false leaves the balance and the written model as they were.
        if (watched) Claim();
    });
}

void PopupBuyFoodView::Claim() {
    ModelManager* models = Singleton<ModelManager>::instance();
    CurrencyModel* currency = models ? models->currencyModel : nullptr;
    if (!currency) {
        engine::Log::Error("PopupBuyFoodView: no currency model; the watched ad's credits cannot be paid");
        return;
    }
    currency->SetFoodCreate(currency->FoodCreate() + ZVConfig::CONST::ADS_FOOD_CREATE);
    // Written after the new balance is set, so the stored model includes the reward. models cannot
    // be null here, because a null one would have left currency null above.
    models->WriteModel(*currency);
}

// Replaces any running count and its ticks, so two tweens never write the label in turn and two
// tick trains never overlap. With 40 shown and a target of 100, the label reads 70 after 0.6 of
// the 1.2 seconds; a change to 160 at that moment counts from 70 to 160.
void PopupBuyFoodView::CountUp(int to) {
    countUp_.Kill();
    StopRoutine(ticks_);
    ticks_ = StartRoutine(Ticks(kCountUpSeconds));
    engine::Ref<PopupBuyFoodView> self(this);
    // Read before the tween starts, because each step overwrites shown_.
    const float from = static_cast<float>(shown_);
    countUp_ = engine::DoNumber(from, static_cast<float>(to), kCountUpSeconds,
                                [self](float value) {
                                    if (PopupBuyFoodView* view = self.Get())
                                        view->ShowNumber(static_cast<int>(std::floor(value)));
                                })
                   .SetEase(engine::EaseType::Linear)
                   .SetTarget(engine::TweenTarget(*this))
                   .OnComplete([self] {
                       // Ends by reading the model again, so the label rests on the exact integer
                       // even above 16777216, where a float can no longer hold every whole number.
                       if (PopupBuyFoodView* view = self.Get()) view->NotifyDataChanged("txtFoodCreate-text");
                   });
}

// With 1.2 seconds the spacing is about 0.057: tick 0 is due at once and tick 19 at about 1.086,
// before the count ends.
engine::Routine PopupBuyFoodView::Ticks(float duration) {
    // Tick i is due at i * d / 21 after the start. Each is played in the first frame at or past its time,
    // so frame steps never add up to a tick train that outlasts the count-up.
    const double spacing = static_cast<double>(duration) / (kTickCount + 1);
    double elapsed = 0.0;
    int played = 0;
    while (true) {
        // A long frame catches up here: if the first step takes 0.2 seconds, ticks 1, 2 and 3 play
        // together and tick 4 waits for 0.229. The 1e-9 keeps rounding in the summed time from
        // delaying a tick by a frame.
        while (played < kTickCount && elapsed + 1e-9 >= played * spacing) {
            PopupTransition::PlayEffect(AudioType::Tick);
            ++played;
        }
        if (played >= kTickCount) co_return;
        co_await engine::NextFrame();
        elapsed += engine().time().deltaTime;
    }
}

void PopupBuyFoodView::ShowNumber(int value) {
    shown_ = value;
    if (engine::Text* label = txtFoodCreate.Get()) label->SetText(std::to_string(value));
}

void PopupBuyFoodView::Open() { PopupTransition::OpenScaled(content.Get()); }

// closing_ is handed over here and is the flag that both button handlers test before they act.
void PopupBuyFoodView::Close() { PopupTransition::CloseScaled(gameObject(), content.Get(), closing_); }

engine::Template PopupBuyFoodView::BuildTemplate() {
    return {"PopupBuyFood", [](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                UiFields<PopupBuyFoodView> fields;
                auto* panel = PopupTransition::BuildScaledFrame(root, ZV_FIELD(fields, content),
                                                                "Sprites/AdReward/frameFood", kPanelSize);
                engine::GameObject& p = panel->gameObject();
                AdRewardLayout::Title(e, p, "More food");

                auto* art = UiBuild::Node(e, p, "imgFoodPile", kCentre, kArtOffset, kArtSize);
                UiBuild::Image(art->gameObject(), "Sprites/AdReward/foodPile")->SetRaycastTarget(false);

                // The balance in its pill, with the credit icon that the HUD shows beside it.
                auto* pill = UiBuild::Node(e, p, "imgBalance", kCentre, kBalanceOffset, kBalanceSize);
                UiBuild::Image(pill->gameObject(), "Sprites/AdReward/balance")->SetRaycastTarget(false);
                auto* icon = UiBuild::Node(e, pill->gameObject(), "imgCredit", kLeft, kBalanceIconOffset,
                                           kBalanceIconSize);
                UiBuild::Image(icon->gameObject(), "Sprites/UI/foodCredit")->SetRaycastTarget(false);
                // Drawn as the balance stands: the popup is on screen a frame before its view initialises.
                const ModelManager* models = Singleton<ModelManager>::instance();
                // Read inside the builder, so it is the balance when the popup is built, not when
                // BuildTemplate was called.
                const int balance = models && models->currencyModel ? models->currencyModel->FoodCreate() : 0;
                auto* number = UiBuild::Node(e, pill->gameObject(), ZV_FIELD(fields, txtFoodCreate), kCentre,
                                             kBalanceTextOffset, kBalanceTextSize);
                // Only the label gets the number here; shown_ stays 0 until the
                // "txtFoodCreate-text" handler runs, and a count-up starts from shown_.
                UiBuild::Label(number->gameObject(), std::to_string(balance), kBalanceFontSize);

                // The same format and amount as the "txtDesc-text" handler, so that refresh does
                // not change the text on screen.
                AdRewardLayout::Offer(e, p, ZV_FIELD(fields, txtDesc), kOfferOffset,
                      KLOFramework::KLOHelper::Format(kDescFormat, ZVConfig::CONST::ADS_FOOD_CREATE));

                auto* button = UiBuild::Node(e, p, ZV_FIELD(fields, btnWatchAds), kBottom, kButtonOffset,
                                             AdRewardLayout::kAdButtonSize);
                AdRewardLayout::AdButtonFace(e, button->gameObject(), "imgAds", AdRewardLayout::kSprAdsOn, "Watch",
                             ZV_FIELD(fields, goLoading));

                AdRewardLayout::CloseButton(e, p, ZV_FIELD(fields, btnClose));
                // Comes last, when the nodes named through ZV_FIELD exist, and gives the new view
                // the references that OnViewInit reads.
                fields.Fill(*root.AddComponent<PopupBuyFoodView>());
            }};
}

}  // namespace Zorvale
