// The guide's hand and hint: layout, the tap bob and the drag slide, and where the bubble goes.
#include "game/progression/GuideView.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/shell/Palette.h"
#include "game/shell/UiBuild.h"

namespace Zorvale {

using engine::Vec2;

namespace {

// The hand sprite is 120 x 150 with its fingertip 38 px from the left and 8 px from the top.
constexpr Vec2 kHandSize{120.f, 150.f};
constexpr Vec2 kFingertipPivot{38.f / 120.f, 1.f - 8.f / 150.f};
// The turned hand (guideHandDown) is the same drawing mirrored top to bottom.
constexpr Vec2 kFingertipPivotDown{38.f / 120.f, 8.f / 150.f};
constexpr const char* kHandSprite = "Sprites/UI/guideHand";
constexpr const char* kHandDownSprite = "Sprites/UI/guideHandDown";
constexpr Vec2 kHintSize{560.f, 96.f};
constexpr Vec2 kHintTextInset{48.f, 16.f};
constexpr int kHintFont = 26;

engine::Image* Picture(engine::GameObject& go, const char* sprite) {
    engine::Image* image = UiBuild::Image(go, sprite);
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace

GuideView* GuideView::Create(engine::Engine& e) {
    engine::GameObject* root = e.CreateGameObject(kObjectName);
    engine::RectTransform::Ensure(*root);
    root->AddComponent<engine::Canvas>()->SetSortingOrder(kCanvasOrder);
    // Every piece also has its raycast flag off; the group makes sure a piece added later cannot catch a tap.
    root->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);

    engine::GameObject& pointer = UiBuild::Fill(e, *root, "goPointer")->gameObject();
    engine::RectTransform* hint = UiBuild::Node(e, pointer, "guideHint", UiAnchor::kCentre, {}, kHintSize);
    Picture(hint->gameObject(), "Sprites/UI/guideBubble");
    engine::RectTransform* textNode = UiBuild::Fill(e, hint->gameObject(), "txtGuideHint");
    textNode->SetSizeDelta(Vec2{-kHintTextInset.x, -kHintTextInset.y});
    engine::Text* text = UiBuild::Label(textNode->gameObject(), "", kHintFont);
    text->SetOutline(false);
    text->SetColor(Palette::kInkText);

    engine::RectTransform* hand = UiBuild::Node(e, pointer, "guideHand", UiAnchor::kCentre, {}, kHandSize);
    hand->SetPivot(kFingertipPivot);
    engine::RectTransform* image = UiBuild::Fill(e, hand->gameObject(), "imgHand");
    Picture(image->gameObject(), kHandSprite);

    auto* view = root->AddComponent<GuideView>();
    view->goPointer = engine::Ref<engine::GameObject>(&pointer);
    view->guideHand = engine::Ref<engine::RectTransform>(hand);
    view->imgHand = engine::Ref<engine::RectTransform>(image);
    view->guideHint = engine::Ref<engine::RectTransform>(hint);
    view->txtGuideHint = engine::Ref<engine::Text>(text);

    // The tap: a dip away from the target and back, whichever way the hand points. Bound to the view's
    // own object, so it ends with the view.
    engine::DoTo(
        engine::TweenTarget(view->transform()), [view] { return view->bob_; },
        [view](float amount) {
            view->bob_ = amount;
            view->ApplyBob();
        },
        1.f, kBobSeconds)
        .SetEase(engine::EaseType::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    pointer.SetActive(false);
    return view;
}

void GuideView::Show(Vec2 at, std::optional<Vec2> dragTo, const std::string& hint) {
    engine::GameObject* pointer = goPointer.Get();
    if (!pointer) return;
    if (!pointer->ActiveInHierarchy()) slideTime_ = 0.f;
    // A different gesture starts its slide from the beginning.
    if (dragTo.has_value() != dragTo_.has_value()) slideTime_ = 0.f;
    at_ = at;
    dragTo_ = dragTo;
    if (engine::Text* text = txtGuideHint.Get(); text && text->GetText() != hint) text->SetText(hint);
    pointer->SetActive(true);
    // A target too low for the hand to hang below it gets the hand from above, pointing down.
    const float lowest = dragTo ? std::min(at.y, dragTo->y) : at.y;
    const bool flip = lowest < kHandSize.y + kScreenMargin;
    engine::RectTransform* hand = guideHand.Get();
    if (hand && flip != flipped_) {
        hand->SetPivot(flip ? kFingertipPivotDown : kFingertipPivot);
        if (engine::RectTransform* image = imgHand.Get())
            if (auto* picture = image->gameObject().GetComponent<engine::Image>())
                picture->SetSprite(flip ? kHandDownSprite : kHandSprite);
    }
    flipped_ = flip;
    ApplyBob();
    if (hand) hand->SetScreenPosition(FingertipPosition());
    PlaceHint(dragTo ? Vec2::Lerp(at, *dragTo, 0.5f) : at);
}

void GuideView::ApplyBob() {
    if (engine::RectTransform* image = imgHand.Get())
        image->SetAnchoredPosition(Vec2{0.f, (flipped_ ? kBobPixels : -kBobPixels) * bob_});
}

void GuideView::Hide() {
    if (engine::GameObject* pointer = goPointer.Get()) pointer->SetActive(false);
}

bool GuideView::IsShown() const {
    const engine::GameObject* pointer = goPointer.Get();
    return pointer && pointer->ActiveInHierarchy();
}

Vec2 GuideView::FingertipPosition() const {
    if (!dragTo_) return at_;
    const float t = std::min(slideTime_ / kSlideSeconds, 1.f);
    return Vec2::Lerp(at_, *dragTo_, engine::Ease(engine::EaseType::InOutSine, t));
}

void GuideView::Update() {
    if (!IsShown() || !dragTo_) return;
    slideTime_ += engine().time().deltaTime;
    if (slideTime_ >= kSlideSeconds + kRestSeconds) slideTime_ = 0.f;
    if (engine::RectTransform* hand = guideHand.Get()) hand->SetScreenPosition(FingertipPosition());
}

void GuideView::PlaceHint(Vec2 target) {
    engine::RectTransform* hint = guideHint.Get();
    const auto* root = gameObject().GetComponent<engine::RectTransform>();
    if (!hint || !root) return;
    const Vec2 screen = root->Size();
    // Above a target in the lower half, below one in the upper half, always whole on the screen.
    const float half = kHintSize.x / 2.f + kScreenMargin;
    const float x = std::clamp(target.x, half, std::max(half, screen.x - half));
    float y = target.y < screen.y / 2.f ? target.y + kHintGap : target.y - kHintGap - kHandSize.y;
    if (flipped_) y = target.y + kHandSize.y + kHintGap / 2.f;
    const float halfHeight = kHintSize.y / 2.f + kScreenMargin;
    hint->SetScreenPosition(Vec2{x, std::clamp(y, halfHeight, std::max(halfHeight, screen.y - halfHeight))});
}

}  // namespace Zorvale
