// The ad button's spinner, then its note, while no video is ready.
#include "game/progression/popups/AdWaitIndicator.h"

#include "engine/core/Engine.h"

namespace Zorvale {

// Drives an ad button's spinner and note: SetReady and Update keep the waiting state, and Show
// turns it into which of the two objects is active.
void AdWaitIndicator::Bind(engine::GameObject* spinner, engine::Text* note) {
    spinner_ = engine::Ref<engine::GameObject>(spinner);
    note_ = engine::Ref<engine::Text>(note);
    Show();
}

void AdWaitIndicator::SetReady(bool ready) {
    // Only a ready video clears the count, so repeated not-ready calls don't restart the wait.
    if (ready) waited_ = 0.f;
    waiting_ = !ready;
    Show();
}

void AdWaitIndicator::Update() {
    if (!waiting_) return;
    waited_ += engine().time().unscaledDeltaTime;
    Show();
}

void AdWaitIndicator::Show() {
    const bool note = ShowsNote();
    if (engine::GameObject* spinner = spinner_.Get()) spinner->SetActive(waiting_ && !note);
    if (engine::Text* label = note_.Get()) label->gameObject().SetActive(note);
}

}  // namespace Zorvale
