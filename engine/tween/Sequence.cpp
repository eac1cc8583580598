// Sequences: items placed on one timeline, driven by the sequence's own (eased, looping) playhead.
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

Sequence::Sequence() : Tween(0.f) {
    ease_ = EaseType::Linear;
    easeParam_ = 0.f;
}

// Items are sorted once, in OnBegin, and a parent sequence copies this one's total duration when
// it adopts it, so additions after either point are refused.
bool Sequence::CanAdd(const char* what) const {
    if (killed_) {
        Log::Error(std::string("Sequence: ") + what + " on a killed sequence");
        return false;
    }
    if (HasBegun() || IsNested()) {
        Log::Error(std::string("Sequence: ") + what + " after the sequence " +
                   (IsNested() ? "joined another sequence" : "started"));
        return false;
    }
    return true;
}

// Every check runs before the tween is marked, so a refused tween is left unchanged.
bool Sequence::Adopt(const std::shared_ptr<Tween>& tween, const char* what) {
    if (!CanAdd(what)) return false;
    if (!tween) {
        Log::Error(std::string("Sequence: ") + what + " with no tween");
        return false;
    }
    if (tween.get() == this) {
        Log::Error(std::string("Sequence: ") + what + " of the sequence into itself");
        return false;
    }
    if (tween->nested_) {
        Log::Error(std::string("Sequence: ") + what + " of a tween that is already in a sequence");
        return false;
    }
    if (tween->begun_ || tween->killed_ || tween->complete_) {
        Log::Error(std::string("Sequence: ") + what + " of a tween that already started or was killed");
        return false;
    }
    // An endless tween has no finite span to place on the timeline.
    if (tween->loops_ < 0) {
        Log::Error(std::string("Sequence: ") + what + " of an endless tween");
        return false;
    }
    // From here on the sequence drives it; the manager drops it from its top level.
    tween->nested_ = true;
    return true;
}

// Span and sort key are taken here, so later changes to the tween's delay or loops don't move the
// item. The delay counts for sorting only: a tween at 1 with delay 0.5 sorts at 1.5, yet its start
// stays 1.
void Sequence::AddTween(double at, const std::shared_ptr<Tween>& tween) {
    Item item;
    item.tween = tween;
    item.start = at;
    item.span = tween->TotalDuration();
    item.sortKey = at + tween->delay_;
    item.order = items_.size();
    length_ = std::max(length_, at + item.span);
    duration_ = static_cast<float>(length_);
    items_.push_back(std::move(item));
}

bool Sequence::Append(const std::shared_ptr<Tween>& tween) {
    if (!Adopt(tween, "Append")) return false;
    // Must be read before AddTween grows the length. After appending 2 s and then 1 s, a Join
    // starts at 2.
    lastStart_ = length_;
    AddTween(length_, tween);
    return true;
}

bool Sequence::Join(const std::shared_ptr<Tween>& tween) {
    if (!Adopt(tween, "Join")) return false;
    // lastStart_ stays put, so several joins in a row share one start.
    AddTween(lastStart_, tween);
    return true;
}

bool Sequence::Insert(float atSeconds, const std::shared_ptr<Tween>& tween) {
    if (!Adopt(tween, "Insert")) return false;
    double at = std::max(0.f, atSeconds);
    lastStart_ = at;
    AddTween(at, tween);
    return true;
}

bool Sequence::AppendInterval(float seconds) {
    if (!CanAdd("AppendInterval")) return false;
    // A Join after an interval starts together with the gap, not after it.
    lastStart_ = length_;
    length_ += std::max(0.f, seconds);
    duration_ = static_cast<float>(length_);
    return true;
}

bool Sequence::AppendCallback(std::function<void()> fn) { return AddCallback(length_, std::move(fn)); }

bool Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    return AddCallback(std::max(0.f, atSeconds), std::move(fn));
}

// Callbacks leave lastStart_ alone, so a Join after one still lines up with the previous tween or
// interval. One placed past the end lengthens the sequence.
bool Sequence::AddCallback(double at, std::function<void()> fn) {
    if (!CanAdd("a callback")) return false;
    if (!fn) {
        Log::Error("Sequence: a callback with no function");
        return false;
    }
    Item item;
    item.callback = std::move(fn);
    item.start = at;
    item.sortKey = at;
    item.order = items_.size();
    length_ = std::max(length_, at);
    duration_ = static_cast<float>(length_);
    items_.push_back(std::move(item));
    return true;
}

void Sequence::OnBegin() {
    // SeekTo walks the items by index, so this order decides which one is applied last; the stable
    // sort keeps insertion order for equal keys.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.sortKey < b.sortKey; });
}

double Sequence::TimelineAt(long long cycle, double raw) const {
    double d = duration_;
    if (d <= 0.0) return length_;
    double u = std::clamp(raw / d, 0.0, 1.0);
    // Yoyo mirrors time before easing: with d = 4 and a linear ease, raw = 1 in cycle 1 lands at
    // 3.
    bool backwards = loopType_ == LoopType::Yoyo && cycle % 2 == 1;
    float t = static_cast<float>(backwards ? 1.0 - u : u);
    // The end of the timeline is D itself, so every item that ends there is forced to its end.
    if (t >= 1.f) return std::max(d, length_);
    if (t <= 0.f) return 0.0;
    return d * EaseValue(t);
}

void Sequence::SeekTo(double head) {
    const double prev = head_;
    const bool fresh = headFresh_;
    // A fresh head has no previous position, so the move counts as forward and callbacks at 0 can
    // fire.
    const bool forward = fresh || head >= prev;
    head_ = head;
    headFresh_ = false;

    auto visit = [&](Item& it) {
        if (it.tween) {
            Tween& tw = *it.tween;
            if (tw.killed_) return;
            bool touched = it.local >= 0.0;
            // A negative local marks a tween not reached since the last rewind. One already
            // reached is still driven when the head moves back before its start, which clamps it
            // to 0.
            if (!touched && head < it.start) return;
            double local = std::clamp(head - it.start, 0.0, it.span);
            // A finished tween is not applied again, so it can't overwrite a later item on the
            // same property.
            if (touched && local == it.local) return;
            it.local = local;
            tw.Goto(local);
            return;
        }
        // The range excludes the old head and includes the new one: a callback at 2 fires on 1 to
        // 2 but not again on 2 to 3.
        bool crossed = forward ? ((fresh || prev < it.start) && it.start <= head)
                               : (head <= it.start && it.start < prev);
        if (crossed) it.callback();
    };

    // Later items win on a shared property: in start order going forward, reversed going back.
    if (forward) {
        for (size_t i = 0; i < items_.size(); ++i) {
            visit(items_[i]);
            if (!Running()) return;
        }
    } else {
        for (size_t i = items_.size(); i-- > 0;) {
            visit(items_[i]);
            if (!Running()) return;
        }
    }
}

void Sequence::RewindItems() {
    // Going last to first gives the earliest tween the final say on a shared property.
    for (size_t i = items_.size(); i-- > 0;) {
        Item& it = items_[i];
        if (it.tween && it.local >= 0.0) it.tween->Rewind();
        it.local = -1.0;
    }
}

void Sequence::Render(double played) {
    double d = duration_;
    if (d <= 0.0) {
        // Nothing but zero-length items: they all happen once, at the first render.
        if (cycle_ < 0) {
            cycle_ = 0;
            headFresh_ = true;
            SeekTo(length_);
        }
        return;
    }
    long long k = static_cast<long long>(std::floor(played / d));
    double raw = played - static_cast<double>(k) * d;
    // Past the last cycle the head stays at that cycle's end: with d = 2 and 3 loops, played = 6
    // becomes k = 2, raw = 2.
    if (loops_ >= 0 && k >= loops_) {
        k = loops_ - 1;
        raw = d;
    }
    // On the first render, or after a jump to an earlier cycle, playback is rebuilt from cycle 0,
    // so callbacks on the way fire again.
    if (cycle_ < 0 || k < cycle_) {
        if (cycle_ >= 0) RewindItems();
        cycle_ = 0;
        headFresh_ = true;
    }
    // Each cycle skipped by a long step is run to its end, so its callbacks still fire. Yoyo keeps
    // the head there and plays back from it; Restart rewinds first.
    while (cycle_ < k) {
        SeekTo(TimelineAt(cycle_, d));
        if (!Running()) return;
        ++cycle_;
        if (loopType_ == LoopType::Restart) {
            RewindItems();
            headFresh_ = true;
        }
        if (!Running()) return;
    }
    SeekTo(TimelineAt(k, raw));
}

void Sequence::Rewind() {
    if (killed_ || !HasBegun()) return;
    RewindItems();
    // Cycle -1 makes the next Render start over, including the single pass of a zero-length
    // sequence.
    cycle_ = -1;
    headFresh_ = true;
    complete_ = false;
    position_ = 0.0;
}

void Sequence::OnKilled() {
    // Adopted tweens are driven by this sequence alone, so they end with it.
    for (auto& it : items_)
        if (it.tween) it.tween->DieSilently();
}

}  // namespace engine
