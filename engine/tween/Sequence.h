// A timeline of tweens and callbacks played as one tween: append, join, insert, intervals, callbacks.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// The sequence keeps its running duration D and the start L of the last inserted tween. Append inserts
// at D; Join at L; Insert at a given time (and moves L there); an interval sets L = D and then adds to D;
// a callback is a zero-length item at D that leaves L alone, so a Join after a callback still joins the
// tween before it. Items are fixed once added, and the sequence is fixed once it starts.
class Sequence final : public Tween {
public:
    Sequence();

    // Each returns false (with an error in the log) when the item cannot be added: no tween, a tween
    // that already started, sits in a sequence, loops forever or is this sequence, or a sequence that
    // has already started.
    bool Append(const std::shared_ptr<Tween>& tween);
    bool Join(const std::shared_ptr<Tween>& tween);
    bool Insert(float atSeconds, const std::shared_ptr<Tween>& tween);
    bool AppendInterval(float seconds);
    bool AppendCallback(std::function<void()> fn);
    bool InsertCallback(float atSeconds, std::function<void()> fn);

    size_t ItemCount() const { return items_.size(); }

protected:
    void OnBegin() override;
    void Render(double played) override;
    void Rewind() override;
    void OnKilled() override;

private:
    struct Item {
        std::shared_ptr<Tween> tween;   // or
        std::function<void()> callback;
        double start = 0.0;   // where it was inserted; a tween's own delay runs from here
        double span = 0.0;    // the tween's delay plus all its cycles
        double sortKey = 0.0; // when it starts to move
        size_t order = 0;
        double local = -1.0;  // the last position given to the tween; below 0 when untouched this cycle
    };

    bool CanAdd(const char* what) const;
    bool Adopt(const std::shared_ptr<Tween>& tween, const char* what);
    void AddTween(double at, const std::shared_ptr<Tween>& tween);
    bool AddCallback(double at, std::function<void()> fn);
    double TimelineAt(long long cycle, double raw) const;
    void SeekTo(double head);
    void RewindItems();

    std::vector<Item> items_;
    double length_ = 0.0;     // D, kept in double so item ends and D agree exactly
    double lastStart_ = 0.0;  // L
    long long cycle_ = -1;    // the cycle last rendered; -1 before the first render
    double head_ = 0.0;       // the eased timeline position last rendered
    bool headFresh_ = true;   // nothing rendered in this cycle yet: every item at 0 is ahead
};

}  // namespace engine
