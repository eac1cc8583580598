// The popup open and close animations.
#include "game/progression/popups/PopupTransition.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/Singleton.h"
#include "game/shell/AudioManager.h"
#include "game/shell/Palette.h"
#include "game/shell/UiBuild.h"

namespace Zorvale {

namespace {

using namespace UiAnchor;

// Runs the popup's last words, then destroys it, unless something else destroyed it first.
std::function<void()> Finisher(engine::GameObject& popup, std::function<void()> onClosed) {
    engine::Ref<engine::GameObject> self(&popup);
    return [self, onClosed = std::move(onClosed)] {
        // The callback goes first, and the handle is read only after it, because the callback may
        // itself have destroyed the popup.
        if (onClosed) onClosed();
        if (engine::GameObject* go = self.Get()) go->engine().Destroy(go);
    };
}

// The tween belongs to the RectTransform, which is what DoKill is given to stop it. Each step
// reads y afresh, so only x is moved.
engine::TweenHandle TweenAnchoredX(engine::RectTransform& rect, float endX) {
    engine::RectTransform* r = &rect;
    return engine::DoTo(
        rect, [r] { return r->AnchoredPosition().x; },
        [r](float x) { r->SetAnchoredPosition({x, r->AnchoredPosition().y}); }, endX, PopupTransition::kSeconds);
}

// This one belongs to the group, so the fade and the slide can be stopped separately.
engine::TweenHandle TweenAlpha(engine::CanvasGroup& group, float endAlpha) {
    engine::CanvasGroup* g = &group;
    return engine::DoFade(
        group, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, endAlpha, PopupTransition::kSeconds);
}

}  // namespace

void PopupTransition::ScaleOpen(engine::RectTransform* content, bool realtime) {
    if (!content) return;
    engine::Transform& t = content->transform();
    // Also stops a close that is still running, and with it the completion that would have
    // destroyed the popup. A caller must therefore not open a popup that is already closing.
    engine::DoKill(t);
    t.SetLocalScale({kClosedScale, kClosedScale, 0.f});
    // Out-back runs a little past full size before it settles at 1.
    engine::DoScale(t, 1.f, kSeconds).SetEase(engine::EaseType::OutBack).SetUpdate(realtime);
}

void PopupTransition::ScaleClose(engine::GameObject& popup, engine::RectTransform* content,
                                 std::function<void()> onClosed, bool realtime) {
    // Made before the content is checked, so both ways out run the same ending: the callback, then
    // the destruction.
    std::function<void()> finish = Finisher(popup, std::move(onClosed));
    if (!content) {
        finish();
        return;
    }
    engine::Transform& t = content->transform();
    // Ends an opening still under way. The shrink then starts from the scale reached, so closing
    // early shows no jump.
    engine::DoKill(t);
    engine::DoScale(t, kClosedScale, kSeconds)
        .SetEase(engine::EaseType::InBack)
        .SetUpdate(realtime)
        .OnComplete(std::move(finish));
}

void PopupTransition::SlideOpen(engine::CanvasGroup* group, engine::RectTransform* content) {
    if (group) {
        engine::DoKill(*group);
        // The fade restarts from clear, but the content's x is not reset: the slide begins where
        // the panel stands, one panel width to the right in a frame from BuildSlidingFrame.
        group->SetAlpha(0.f);
        TweenAlpha(*group, 1.f);
    }
    if (content) {
        engine::DoKill(*content);
        TweenAnchoredX(*content, 0.f).SetEase(engine::EaseType::OutFlash);
    }
}

void PopupTransition::SlideClose(engine::GameObject& popup, engine::CanvasGroup* group,
                                 engine::RectTransform* content, std::function<void()> onClosed) {
    std::function<void()> finish = Finisher(popup, std::move(onClosed));
    // Both are stopped before either new tween starts, so an opening cut short cannot pull the
    // panel back while it leaves.
    if (group) engine::DoKill(*group);
    if (content) engine::DoKill(*content);
    if (content) {
        if (group) TweenAlpha(*group, 0.f);
        // A panel 660 wide ends at x -660, having opened from +660, so it crosses the screen in
        // one direction. Only the slide carries the ending, which therefore runs once; the fade
        // takes the same time.
        TweenAnchoredX(*content, -content->Size().x)
            .SetEase(engine::EaseType::InFlash)
            .OnComplete(std::move(finish));
    } else if (group) {
        // Without a panel the fade, as long as the slide, times the close.
        TweenAlpha(*group, 0.f).OnComplete(std::move(finish));
    } else {
        // With neither panel nor group there is nothing to time the close by, so the popup goes at
        // once.
        finish();
    }
}

void PopupTransition::PlayEffect(AudioType type) {
    if (AudioManager* audio = KLOFramework::Singleton<AudioManager>::instance()) audio->PlayEffect(type);
}

void PopupTransition::OpenScaled(engine::RectTransform* content, bool realtime) {
    PlayEffect(AudioType::PopupOpen);
    ScaleOpen(content, realtime);
}

void PopupTransition::CloseScaled(engine::GameObject& popup, engine::RectTransform* content, bool& closing,
                                  std::function<void()> onClosed, bool realtime) {
    // A second close is dropped whole: no sound, no new tween, and its onClosed is never called.
    // Only the first caller's callback runs.
    if (closing) return;
    closing = true;
    PlayEffect(AudioType::PopupClose);
    ScaleClose(popup, content, std::move(onClosed), realtime);
}

engine::GameObject& PopupTransition::BuildSlidingFrame(engine::GameObject& root, const std::string& contentName,
                                                      const std::string& groupName, const std::string& frameSprite,
                                                      engine::Vec2 panelSize) {
    engine::Engine& e = root.engine();
    engine::RectTransform::Ensure(root)->Stretch();
    root.AddComponent<engine::Canvas>();
    UiBuild::Image(UiBuild::Fill(e, root, "backdrop")->gameObject(), "", Palette::kPopupBackdrop);
    // The panel waits off to the right, unseen, and slides to the middle as the popup opens. Everything on
    // it sits under the group, so the fade takes the whole panel.
    engine::RectTransform* panel = UiBuild::Node(e, root, contentName, kCentre, {panelSize.x, 0.f}, panelSize);
    // The group is a child filling the panel, so the slide moves the outer object while the fade
    // works on the inner one.
    engine::GameObject& group = UiBuild::Fill(e, panel->gameObject(), groupName)->gameObject();
    UiBuild::Image(group, frameSprite);
    // Clear from the start, the same value SlideOpen sets, so nothing of the panel shows before it
    // opens.
    group.AddComponent<engine::CanvasGroup>()->SetAlpha(0.f);
    return group;
}

engine::RectTransform* PopupTransition::BuildScaledFrame(engine::GameObject& root, const std::string& panelName,
                                                         const std::string& panelSprite, engine::Vec2 panelSize) {
    engine::Engine& e = root.engine();
    engine::RectTransform::Ensure(root)->Stretch();
    root.AddComponent<engine::Canvas>();
    UiBuild::Image(UiBuild::Fill(e, root, "backdrop")->gameObject(), "", Palette::kPopupBackdrop);
    engine::RectTransform* panel = UiBuild::Node(e, root, panelName, kCentre, {}, panelSize);
    UiBuild::Image(panel->gameObject(), panelSprite);
    // The same scale ScaleOpen starts from, so the panel does not jump when the opening begins.
    panel->transform().SetLocalScale({kClosedScale, kClosedScale, 0.f});
    return panel;
}

}  // namespace Zorvale
