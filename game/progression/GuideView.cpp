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

using engine::Rect;
using engine::Vec2;

namespace {

// The hand sprite is 120 x 150 with its fingertip 38 px from the left and 8 px from the top.
constexpr Vec2 kHandSize{120.f, 150.f};
// Pivots are fractions of the rect measured from its lower left corner, so 8 px from the top
// becomes 1 - 8/150, about 0.947. With the pivot on the fingertip, setting the hand's screen
// position puts the fingertip itself on the target.
constexpr Vec2 kFingertipPivot{38.f / 120.f, 1.f - 8.f / 150.f};
// The turned hand (guideHandDown) is the same drawing mirrored top to bottom.
constexpr Vec2 kFingertipPivotDown{38.f / 120.f, 8.f / 150.f};
constexpr const char* kHandSprite = "Sprites/UI/guideHand";
constexpr const char* kHandDownSprite = "Sprites/UI/guideHandDown";
constexpr Vec2 kHintSize{560.f, 96.f};
constexpr Vec2 kHintTextInset{48.f, 16.f};
constexpr int kHintFont = 26;
constexpr Vec2 kMarkSize{8.f, 8.f};

engine::Image* Picture(engine::GameObject& go, const char* sprite) {
    engine::Image* image = UiBuild::Image(go, sprite);
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace

// Everything visible hangs under goPointer, so Show and Hide switch one object while the root,
// which carries this component and the tween's target, stays active.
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
    // The picture is a child of the hand node because two movements are kept apart: the slide
    // moves the node, the dip moves the picture inside it. On one node each would overwrite the
    // other's position.
    engine::RectTransform* image = UiBuild::Fill(e, hand->gameObject(), "imgHand");
    Picture(image->gameObject(), kHandSprite);

    // The marks: no picture, so they neither draw nor catch a tap.
    auto mark = [&](const char* name) {
        engine::RectTransform* node = UiBuild::Node(e, pointer, name, UiAnchor::kCentre, {}, kMarkSize);
        node->gameObject().SetActive(false);
        return engine::Ref<engine::RectTransform>(node);
    };

    auto* view = root->AddComponent<GuideView>();
    view->guideTap = mark("guideTap");
    view->guideDragFrom = mark("guideDragFrom");
    view->guideDragTo = mark("guideDragTo");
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
            // The value runs from 0 to 1 and back, 0.45 s each way, so a full dip takes 0.9 s.
            view->bob_ = amount;
            view->ApplyBob();
        },
        1.f, kBobSeconds)
        .SetEase(engine::EaseType::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    pointer.SetActive(false);
    return view;
}

// Meant to be called again each frame: the slide keeps its time while targets merely move. The
// fields must be stored before the helpers at the end run, since they read them instead of taking
// everything as arguments.
void GuideView::Show(Vec2 at, std::optional<Vec2> dragTo, const std::string& hint, const Placement& placement) {
    engine::GameObject* pointer = goPointer.Get();
    if (!pointer) return;
    // Has to be tested before the pointer is activated below; afterwards a fresh appearance could
    // not be told from a continuing one.
    if (!pointer->ActiveInHierarchy()) slideTime_ = 0.f;
    // A different gesture starts its slide from the beginning.
    if (dragTo.has_value() != dragTo_.has_value()) slideTime_ = 0.f;
    // Stored only after the comparison above, which needs the previous call's gesture.
    at_ = at;
    dragTo_ = dragTo;
    if (engine::Text* text = txtGuideHint.Get(); text && text->GetText() != hint) text->SetText(hint);
    pointer->SetActive(true);
    if (engine::RectTransform* hand = guideHand.Get()) hand->gameObject().SetActive(placement.hand);
    // A target too low for the hand to hang below it gets the hand from above, pointing down.
    const float lowest = dragTo ? std::min(at.y, dragTo->y) : at.y;
    // The lower end decides for the whole drag, so the hand does not turn over midway. A drag from
    // y 300 to y 80 is flipped throughout; a tap at exactly 100 stays upright.
    const bool flip = lowest < kUprightFrom;
    engine::RectTransform* hand = guideHand.Get();
    // Pivot and sprite change together, or the drawn fingertip would leave the target. The flag
    // starts false, which matches the pivot and sprite set in Create.
    if (hand && flip != flipped_) {
        hand->SetPivot(flip ? kFingertipPivotDown : kFingertipPivot);
        if (engine::RectTransform* image = imgHand.Get())
            if (auto* picture = image->gameObject().GetComponent<engine::Image>())
                picture->SetSprite(flip ? kHandDownSprite : kHandSprite);
    }
    flipped_ = flip;
    // The dip's direction depends on the flag just set, so the picture is moved now instead of
    // waiting for the next tween step.
    ApplyBob();
    if (hand) hand->SetScreenPosition(FingertipPosition());
    // A drag's bubble is placed by the midpoint: from (100, 200) to (500, 400) it aims at (300,
    // 300).
    PlaceHint(dragTo ? Vec2::Lerp(at, *dragTo, 0.5f) : at, placement);
    PlaceMarks(placement.hand);
}

// The cases exclude each other: a tap activates one mark, a drag the other two, a bubble alone
// none. The marks sit on the fixed targets, not on the sliding fingertip.
void GuideView::PlaceMarks(bool hand) {
    const bool drag = hand && dragTo_.has_value();
    if (engine::RectTransform* tap = guideTap.Get()) {
        tap->gameObject().SetActive(hand && !drag);
        if (hand && !drag) tap->SetScreenPosition(at_);
    }
    if (engine::RectTransform* from = guideDragFrom.Get()) {
        from->gameObject().SetActive(drag);
        if (drag) from->SetScreenPosition(at_);
    }
    if (engine::RectTransform* to = guideDragTo.Get()) {
        to->gameObject().SetActive(drag);
        if (drag) to->SetScreenPosition(*dragTo_);
    }
}

// The dip leads away from the target: down for the upright hand, up for the turned one. At bob_
// 0.5 the upright picture sits 9 px low.
void GuideView::ApplyBob() {
    if (engine::RectTransform* image = imgHand.Get())
        image->SetAnchoredPosition(Vec2{0.f, (flipped_ ? kBobPixels : -kBobPixels) * bob_});
}

// The slide time is left as it is; the next Show finds the pointer inactive and resets it.
void GuideView::Hide() {
    if (engine::GameObject* pointer = goPointer.Get()) pointer->SetActive(false);
}

bool GuideView::IsHandShown() const {
    const engine::RectTransform* hand = guideHand.Get();
    return IsShown() && hand && hand->gameObject().ActiveInHierarchy();
}

bool GuideView::IsShown() const {
    const engine::GameObject* pointer = goPointer.Get();
    return pointer && pointer->ActiveInHierarchy();
}

// The cap at 1 holds the fingertip on the second point during the rest. At 0.55 s it is halfway,
// and from 1.1 s to 1.6 s it stays at the end.
Vec2 GuideView::FingertipPosition() const {
    if (!dragTo_) return at_;
    const float t = std::min(slideTime_ / kSlideSeconds, 1.f);
    return Vec2::Lerp(at_, *dragTo_, engine::Ease(engine::EaseType::InOutSine, t));
}

// Advances only a visible drag; a tap's hand is placed by Show alone.
void GuideView::Update() {
    if (!IsShown() || !dragTo_) return;
    slideTime_ += engine().time().deltaTime;
    if (slideTime_ >= kSlideSeconds + kRestSeconds) slideTime_ = 0.f;
    if (engine::RectTransform* hand = guideHand.Get()) hand->SetScreenPosition(FingertipPosition());
}

// Worked example: an upright tip at (300, 400) gives x 262 to 382 and y 240 to 408, the lowest 18
// px being the dip. Flipped, y runs from 392 to 560.
Rect GuideView::HandSweep(Vec2 at, std::optional<Vec2> dragTo, bool flipped) {
    // The picture around its fingertip, and the dip away from it.
    const Vec2 pivot = flipped ? kFingertipPivotDown : kFingertipPivot;
    auto around = [&](Vec2 tip) {
        Rect r{tip.x - pivot.x * kHandSize.x, tip.y - pivot.y * kHandSize.y, kHandSize.x, kHandSize.y};
        if (flipped) r.height += kBobPixels;
        else {
            r.y -= kBobPixels;
            r.height += kBobPixels;
        }
        return r;
    };
    Rect sweep = around(at);
    if (dragTo) {
        const Rect end = around(*dragTo);
        const float x0 = std::min(sweep.x, end.x), y0 = std::min(sweep.y, end.y);
        // The box around both ends also takes in corners that a diagonal slide does not touch, so
        // it errs on the large side.
        sweep = Rect{x0, y0, std::max(sweep.xMax(), end.xMax()) - x0, std::max(sweep.yMax(), end.yMax()) - y0};
    }
    return sweep;
}

// Works on the bubble's centre: tries the preferred spot, then rows ever further above and below
// it, and stops at the first place with no overlap.
Rect GuideView::PlaceBubble(Vec2 target, Vec2 size, const Rect& bounds, const std::vector<Rect>& avoid,
                            std::optional<Rect> hand, bool preferBelow) {
    const Vec2 half{size.x / 2.f, size.y / 2.f};
    // The max keeps each range valid when the bounds are smaller than the bubble; std::clamp below
    // requires its low limit not to exceed its high one.
    const float left = bounds.x + half.x, right = std::max(left, bounds.xMax() - half.x);
    const float bottom = bounds.y + half.y, top = std::max(bottom, bounds.yMax() - half.y);
    // Sums the overlap with each rect, so an area lying under two of them counts twice.
    auto covered = [&](Vec2 centre) {
        const Rect r{centre.x - half.x, centre.y - half.y, size.x, size.y};
        float area = 0.f;
        for (const Rect& a : avoid) {
            const Rect o = r.Intersection(a);
            area += o.width * o.height;
        }
        if (hand) {
            const Rect o = r.Intersection(*hand);
            area += o.width * o.height;
        }
        return area;
    };
    // Above a target in the lower half, below one in the upper half; from there outwards, nearer first.
    const bool lower = !preferBelow && target.y < bounds.y + bounds.height / 2.f;
    // The gap runs from target to bubble centre. With bounds from y 16 to 784 and a 96 px bubble,
    // a target at y 200 gives 350 and one at 700 gives 550.
    const float preferred = std::clamp(lower ? target.y + kHintGap : target.y - kHintGap, bottom, top);
    const float xs[] = {std::clamp(target.x, left, right), left, right};
    Vec2 best{xs[0], preferred};
    float bestArea = covered(best);
    // Distance 0 tries the preferred row again, this time with the left and right columns too. The
    // loop is skipped when the first spot is already free.
    for (float d = 0.f; bestArea > 0.f && d <= bounds.height; d += kPlaceStep) {
        // The preferred side first at each distance.
        const float ys[] = {lower ? preferred + d : preferred - d, lower ? preferred - d : preferred + d};
        for (const float y : ys) {
            // Rows outside the range are skipped, not clamped, so near an edge the search goes on
            // in one direction.
            if (y < bottom || y > top) continue;
            for (const float x : xs) {
                const float area = covered(Vec2{x, y});
                // Strictly less, so among equal places the one tried earlier, and thus no further
                // from the preferred row, wins.
                if (area < bestArea) {
                    bestArea = area;
                    best = Vec2{x, y};
                    if (area <= 0.f) break;
                }
            }
            if (bestArea <= 0.f) break;
        }
    }
    return Rect{best.x - half.x, best.y - half.y, size.x, size.y};
}

void GuideView::PlaceHint(Vec2 target, const Placement& placement) {
    engine::RectTransform* hint = guideHint.Get();
    const auto* root = gameObject().GetComponent<engine::RectTransform>();
    if (!hint || !root) return;
    const Vec2 screen = root->Size();
    Rect bounds = placement.within.value_or(Rect{0.f, 0.f, screen.x, screen.y});
    // The margin keeps the bubble off the edges; a frame narrower than the bubble keeps it centred.
    bounds = Rect{bounds.x + kScreenMargin, bounds.y + kScreenMargin, std::max(0.f, bounds.width - 2.f * kScreenMargin),
                  std::max(0.f, bounds.height - 2.f * kScreenMargin)};
    std::optional<Rect> hand;
    // The sweep depends on the targets and the flip, not on the slide or dip of the moment, so the
    // bubble stays still while the hand moves. Without a hand only keepClear is avoided.
    if (placement.hand) hand = HandSweep(at_, dragTo_, flipped_);
    const Rect place = PlaceBubble(target, kHintSize, bounds, placement.keepClear, hand, placement.preferBelow);
    hint->SetScreenPosition(place.Center());
}

}  // namespace Zorvale
