// The per-frame tween step: index-based so callbacks may add tweens, removal deferred to the end.
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

TweenManager::~TweenManager() { KillAll(); }

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (!tween) {
        Log::Error("TweenManager: no tween to add");
        return {};
    }
    TweenHandle handle(tween);
    tweens_.push_back(std::move(tween));
    return handle;
}

SequenceHandle TweenManager::CreateSequence() {
    auto sequence = std::make_shared<Sequence>();
    SequenceHandle handle(sequence);
    tweens_.push_back(std::move(sequence));
    return handle;
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    ++updating_;
    // Tweens added by callbacks land past `count` and wait for the next update. Elements may move when
    // the vector grows, but each tween object stays put, held by its shared pointer.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = tweens_[i].get();
        if (t->killed_ || t->complete_ || t->nested_ || t->paused_) continue;
        t->Advance(t->realtime_ ? unscaledDeltaTime : deltaTime);
    }
    --updating_;
    if (updating_ == 0) Compact();
}

void TweenManager::Compact() {
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) {
        return t->killed_ || t->complete_ || t->nested_ || !t->Alive();
    });
}

int TweenManager::KillTarget(const TweenTarget& target, bool complete) {
    if (!target.IsBound()) return 0;
    int killed = 0;
    ++updating_;
    // Completions may add tweens: those are new and not the ones asked for.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = tweens_[i].get();
        if (t->killed_ || t->complete_ || t->nested_ || !t->Target().Matches(target)) continue;
        t->Kill(complete);
        ++killed;
    }
    --updating_;
    if (updating_ == 0) Compact();
    return killed;
}

void TweenManager::KillAll(bool complete) {
    ++updating_;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = tweens_[i].get();
        if (!t->nested_) t->Kill(complete);
    }
    --updating_;
    if (updating_ == 0) Compact();
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const auto& t : tweens_)
        if (!t->nested_ && t->IsActive()) ++n;
    return n;
}

bool TweenManager::IsTweening(const TweenTarget& target) const {
    if (!target.IsBound()) return false;
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<Tween>& t) {
        return !t->nested_ && t->IsActive() && t->Target().Matches(target);
    });
}

}  // namespace engine
