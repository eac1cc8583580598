// What an ad button shows while no rewarded video is ready: for a moment the spinner over its play disc
// (a network often has one a second later), then, if there is still none, a short note that says so in
// place of the spinner. Both go the moment a video is ready. It lives on the ad button.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Zorvale {

class AdWaitIndicator : public engine::Component {
public:
    static constexpr float kNoteDelay = 1.5f;
    static constexpr const char* kNoteText = "No video right now - try again later";

    // The spinner over the disc and the note's label; either may be missing.
    void Bind(engine::GameObject* spinner, engine::Text* note);

    // Told every frame by the popup: whether a rewarded video is ready now.
    void SetReady(bool ready);
    bool IsWaiting() const { return waiting_; }
    // Unscaled seconds since the last time a video was ready (0 while one is).
    float WaitedSeconds() const { return waited_; }
    bool ShowsNote() const { return waiting_ && waited_ >= kNoteDelay; }

protected:
    // Counts the wait on the frame's unscaled step, so a paused game still tells the player.
    void Update() override;

private:
    void Show();

    engine::Ref<engine::GameObject> spinner_;
    engine::Ref<engine::Text> note_;
    bool waiting_ = false;
    float waited_ = 0.f;
};

}  // namespace Zorvale
