// Layout of the desktop banner and interstitial cards.
#include "game/shell/DesktopAdCard.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/Palette.h"

namespace Zorvale {
namespace {

using engine::Vec2;

// Builds the two desktop ad cards as canvas trees and closes the timed one. Both begin with
// CardRoot, which gives them the same sorting order and keeps them across scene loads. The
// interstitial's component is given a duration, which Start turns into a routine that destroys the
// card; the banner's is added without one. The component sits on the root object, so destroying
// its own game object removes the whole card.
constexpr int kInterstitialFontSize = 56;
constexpr int kInterstitialNoteFontSize = 32;
constexpr int kBannerFontSize = 32;
constexpr Vec2 kInterstitialTitleSize{600.f, 120.f};
constexpr Vec2 kInterstitialNoteSize{600.f, 80.f};
// Puts the note just under the title: the title is 120 high and centred at 0, so it ends at -60,
// while the note is 80 high and centred at -110, so it begins at -70.
constexpr float kInterstitialNoteOffset = -110.f;

engine::GameObject* CardRoot(engine::Engine& e, const std::string& name) {
    engine::GameObject* root = e.CreateGameObject(name);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(DesktopAdCard::kSortingOrder);
    // A scene switch does not remove the card, so it has to be destroyed explicitly.
    e.DontDestroyOnLoad(root);
    return root;
}

engine::Text* Label(engine::Engine& e, engine::GameObject& parent, const char* name, const std::string& text,
                    int fontSize, Vec2 offset, Vec2 size) {
    engine::GameObject* go = e.CreateGameObject(name, &parent.transform());
    // Anchors and pivot are all at the centre, so offset is measured from the middle of the parent
    // and size is the label's full size.
    engine::RectTransform::Ensure(*go)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(Palette::kAdCardText);
    // Taps pass through the text to the card image behind it, which is the part meant to catch
    // them.
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace

engine::GameObject* DesktopAdCard::CreateInterstitial(engine::Engine& e) {
    engine::GameObject* root = CardRoot(e, "AdsInterstitial");
    engine::GameObject* card = e.CreateGameObject("card", &root->transform());
    engine::RectTransform::Ensure(*card)->Stretch();
    // A raycast target over the whole screen: nothing underneath can be tapped while the ad plays.
    card->AddComponent<engine::Image>()->SetColor(Palette::kAdCard);
    Label(e, *card, "txtTitle", "Advertisement", kInterstitialFontSize, {0.f, 0.f}, kInterstitialTitleSize);
    Label(e, *card, "txtNote", "The game goes on in a moment", kInterstitialNoteFontSize,
          {0.f, kInterstitialNoteOffset}, kInterstitialNoteSize);
    root->AddComponent<DesktopAdCard>(kInterstitialSeconds);
    return root;
}

engine::GameObject* DesktopAdCard::CreateBanner(engine::Engine& e) {
    engine::GameObject* root = CardRoot(e, "AdsBanner");
    engine::GameObject* strip = e.CreateGameObject("strip", &root->transform());
    // The anchors span the parent's bottom edge, so a width of 0 means exactly as wide as the
    // parent. With the pivot at the bottom, the strip grows upwards from the edge by
    // kBannerHeight.
    engine::RectTransform::Ensure(*strip)->Set({0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 0.f},
                                               {0.f, kBannerHeight});
    strip->AddComponent<engine::Image>()->SetColor(Palette::kAdCard);
    engine::GameObject* text = e.CreateGameObject("txtBanner", &strip->transform());
    engine::RectTransform::Ensure(*text)->Stretch();
    auto* label = text->AddComponent<engine::Text>();
    label->SetText("Advertisement");
    label->SetFontSize(kBannerFontSize);
    label->SetColor(Palette::kAdCardText);
    label->SetRaycastTarget(false);
    root->AddComponent<DesktopAdCard>();
    return root;
}

void DesktopAdCard::Start() {
    // A duration of zero or less starts no timer, and the card then stays until other code
    // destroys it.
    if (seconds_ > 0.f) StartRoutine(CloseAfter(seconds_));
}

engine::Routine DesktopAdCard::CloseAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    engine().Destroy(&gameObject());
}

}  // namespace Zorvale
