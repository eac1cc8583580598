// Shared layout pieces of the ad-reward popups.
#include "game/progression/popups/AdRewardLayout.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/popups/AdWaitIndicator.h"
#include "game/shell/Palette.h"
#include "game/shell/UiBuild.h"

namespace Zorvale {

namespace {

using namespace UiAnchor;
constexpr engine::Vec2 kRibbonSize{420.f, 106.f};
constexpr int kTitleFontSize = 38;
constexpr engine::Vec2 kOfferSize{500.f, 76.f};
constexpr int kOfferFontSize = 30;
// Negative on both axes, so the button moves left and down from the panel's top right corner.
constexpr engine::Vec2 kCloseOffset{-18.f, -18.f};
constexpr engine::Vec2 kCloseSize{96.f, 96.f};
// The play disc of the button sprites sits at x 56 of 280, a little above the middle.
constexpr engine::Vec2 kDiscOffset{56.f, 4.f};
constexpr engine::Vec2 kSpinnerSize{62.f, 62.f};
constexpr engine::Vec2 kCaptionOffset{34.f, 4.f};
constexpr engine::Vec2 kCaptionSize{190.f, 80.f};
constexpr int kCaptionFontSize = 36;
// The note stands in the band above the button (the frames leave about 40 px there), across the band.
constexpr engine::Vec2 kNoteOffset{0.f, AdRewardLayout::kAdButtonSize.y / 2.f + 16.f};
constexpr engine::Vec2 kNoteSize{500.f, 34.f};
constexpr int kNoteFontSize = 24;

}  // namespace

void AdRewardLayout::Title(engine::Engine& e, engine::GameObject& panel, const std::string& title) {
    UiBuild::TitleRibbon(e, panel, "Sprites/AdReward/ribbon", title, kTitleFontSize, kTop, {}, kRibbonSize);
}

// The caller's name goes to the label, while the strip behind it is always imgOffer. The label is
// returned so that the caller can change the offer's text later.
engine::Text* AdRewardLayout::Offer(engine::Engine& e, engine::GameObject& panel, const std::string& name,
                                    engine::Vec2 offset, const std::string& text) {
    auto* strip = UiBuild::Node(e, panel, "imgOffer", kCentre, offset, kOfferSize);
    UiBuild::Image(strip->gameObject(), "Sprites/AdReward/offerStrip")->SetRaycastTarget(false);
    return UiBuild::Label(UiBuild::Fill(e, strip->gameObject(), name)->gameObject(), text, kOfferFontSize);
}

// Adds the Button component itself, so pass an object that does not have one yet. The returned
// image is the button's face, not the spinner.
engine::Image* AdRewardLayout::AdButtonFace(engine::Engine& e, engine::GameObject& button, const std::string& imageName,
                                            const std::string& sprite, const std::string& caption,
                                            const std::string& spinnerName) {
    auto* clickable = button.AddComponent<engine::Button>();
    engine::Image* image = UiBuild::Image(UiBuild::Fill(e, button, imageName)->gameObject(), sprite);
    // The Button sits on the parent while the face is a child, so the graphic it works with has to
    // be named explicitly.
    clickable->SetTargetGraphic(image);
    // Shifted 34 px right of centre to leave the left end to the play disc, where the spinner also
    // goes.
    UiBuild::Label(UiBuild::Node(e, button, "txtCaption", kCentre, kCaptionOffset, kCaptionSize)->gameObject(), caption,
                   kCaptionFontSize);
    auto* spinner = UiBuild::Node(e, button, spinnerName, kLeft, kDiscOffset, kSpinnerSize);
    UiBuild::Image(spinner->gameObject(), "Sprites/AdReward/spinner")->SetRaycastTarget(false);
    // Hidden until the first refresh says no ad is ready, so an ad that is ready never flashes it.
    spinner->gameObject().SetActive(false);
    auto* noteNode = UiBuild::Node(e, button, "txtNoVideo", kCentre, kNoteOffset, kNoteSize);
    engine::Text* note = UiBuild::Label(noteNode->gameObject(), AdWaitIndicator::kNoteText, kNoteFontSize);
    // The note is drawn above the button's face, not on it, and gets plain ink text without an
    // outline.
    note->SetOutline(false);
    note->SetColor(Palette::kInkText);
    noteNode->gameObject().SetActive(false);
    // Comes last because Bind needs both the spinner and the note to exist; it receives them
    // hidden.
    button.AddComponent<AdWaitIndicator>()->Bind(&spinner->gameObject(), note);
    return image;
}

// Nothing is returned, so the name is the caller's way to find the button and attach its action.
// Unlike the strip and the spinner, this image keeps its raycast setting, as it is what the player
// taps.
void AdRewardLayout::CloseButton(engine::Engine& e, engine::GameObject& panel, const std::string& name) {
    auto* close = UiBuild::Node(e, panel, name, kTopRight, kCloseOffset, kCloseSize);
    UiBuild::Image(close->gameObject(), "Sprites/UI/close");
    close->gameObject().AddComponent<engine::Button>();
}

}  // namespace Zorvale
