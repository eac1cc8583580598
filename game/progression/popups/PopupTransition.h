// How the game's popups come and go: the scale pattern (the panel grows from half size, and shrinks back
// before the popup is destroyed) and the slide pattern (the panel fades in while sliding to its place,
// and out to the left). Popups choose their pattern and their sounds; this class only moves the panel.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Vec2.h"

#include "game/shell/AudioType.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Zorvale {

class PopupTransition {
public:
    static constexpr float kSeconds = 0.25f;
    static constexpr float kClosedScale = 0.5f;

    // Scale open: the content jumps to (0.5, 0.5, 0) and grows to 1 on every axis with an out-back ease.
    // realtime: on real time, so it runs while the game's time stands still (the battle's pause menu).
    static void ScaleOpen(engine::RectTransform* content, bool realtime = false);
    // Scale close: the content shrinks to 0.5 with an in-back ease; at the end onClosed runs (when given)
    // and the popup object is destroyed. Without a content the same happens at once.
    static void ScaleClose(engine::GameObject& popup, engine::RectTransform* content,
                           std::function<void()> onClosed = nullptr, bool realtime = false);
    // Slide open: the group fades from 0 to 1 while the content's anchored x goes to 0 (out-flash), from
    // wherever the template put it.
    static void SlideOpen(engine::CanvasGroup* group, engine::RectTransform* content);
    // Slide close: the group fades to 0 while the content's anchored x goes to minus its own width
    // (in-flash); at the end onClosed runs and the popup object is destroyed.
    static void SlideClose(engine::GameObject& popup, engine::CanvasGroup* group, engine::RectTransform* content,
                           std::function<void()> onClosed = nullptr);

    // The scale pattern with the PopupOpen and PopupClose sounds, as the game's popups use it. `closing` is
    // the popup's own flag: a second close while the first runs does nothing.
    static void OpenScaled(engine::RectTransform* content, bool realtime = false);
    static void CloseScaled(engine::GameObject& popup, engine::RectTransform* content, bool& closing,
                            std::function<void()> onClosed = nullptr, bool realtime = false);

    // The skeleton of a scaled popup's template: a full-screen canvas, a dimming backdrop that takes every
    // tap outside the panel, and the panel (named after the view's field that holds it) with its sprite,
    // drawn small until the popup opens so the first frame shows no full-size flash. Returns the panel.
    static engine::RectTransform* BuildScaledFrame(engine::GameObject& root, const std::string& panelName,
                                                   const std::string& panelSprite, engine::Vec2 panelSize);

    // The skeleton of a sliding popup's template: the canvas and backdrop as above, the panel (contentName)
    // waiting off to the right, and under it the fading group (groupName) with the frame sprite, clear until
    // the popup opens. Returns the group's object, where the popup's contents go.
    static engine::GameObject& BuildSlidingFrame(engine::GameObject& root, const std::string& contentName,
                                                 const std::string& groupName, const std::string& frameSprite,
                                                 engine::Vec2 panelSize);

    // An effect through the game's audio manager, when there is one (it honours the sound setting).
    static void PlayEffect(AudioType type);
};

}  // namespace Zorvale
