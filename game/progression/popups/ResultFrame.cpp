// The result popups' shared ribbon and star places.
#include "game/progression/popups/ResultFrame.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/UiBuild.h"

namespace Zorvale {

namespace {

using namespace UiAnchor;
using engine::Vec2;

// Lays out a title ribbon at the top edge of a panel and a row of star places about its centre,
// then hands the places back to the caller.
constexpr Vec2 kRibbonOffset{0.f, 10.f};
constexpr Vec2 kRibbonSize{480.f, 120.f};
constexpr int kTitleFontSize = 40;
constexpr float kStarY = 200.f;
constexpr float kStarSpacing = 150.f;
constexpr float kStarRaise = 20.f;
constexpr Vec2 kStarSize{120.f, 120.f};
constexpr Vec2 kMiddleStarSize{150.f, 150.f};

}  // namespace

std::vector<engine::RectTransform*> ResultFrame::Build(engine::GameObject& panel, const std::string& ribbonSprite,
                                                       const std::string& title) {
    engine::Engine& e = panel.engine();
    UiBuild::TitleRibbon(e, panel, ribbonSprite, title, kTitleFontSize, kTop, kRibbonOffset, kRibbonSize);

    std::vector<engine::RectTransform*> places;
    for (int i = 0; i < kStarCount; ++i) {
        const bool middle = i == kStarCount / 2;
        // Counting from the middle index centres the row: for three places x is -150, 0 and 150,
        // and y is 200, 220 and 200. An even count would sit off centre, since no index falls in
        // the middle.
        const Vec2 offset{kStarSpacing * static_cast<float>(i - kStarCount / 2), kStarY + (middle ? kStarRaise : 0.f)};
        auto* place = UiBuild::Node(e, panel, "starEmpty@" + std::to_string(i), kCentre, offset,
                                    middle ? kMiddleStarSize : kStarSize);
        // The empty place is only a picture, so it must not catch taps.
        UiBuild::Image(place->gameObject(), "Sprites/Board/starEmpty")->SetRaycastTarget(false);
        places.push_back(place);
    }
    return places;
}

}  // namespace Zorvale
