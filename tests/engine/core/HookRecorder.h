// Test helper: a component that writes every hook it receives into a shared journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace enginetest {

// Turns component lifecycle calls into plain strings, so that a test can compare their order. A
// recorder appends its tag and the hook's name to a Journal held by reference; recorders that
// share one journal give a single interleaved sequence, and the journal must outlive them.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    void Clear() { lines.clear(); }
};

class HookRecorder : public engine::Component {
public:
    HookRecorder(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    std::function<void()> onUpdate;
    std::function<void()> onStart;
    std::function<void()> onDestroy;
    int updates = 0;

protected:
    void Awake() override { journal_.Add(tag_ + ".Awake"); }
    void OnEnable() override { journal_.Add(tag_ + ".OnEnable"); }
    void Start() override {
        journal_.Add(tag_ + ".Start");
        // The line is already journaled here, so whatever the callback triggers is recorded after
        // it.
        if (onStart) onStart();
    }
    void Update() override {
        ++updates;
        journal_.Add(tag_ + ".Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { journal_.Add(tag_ + ".OnDisable"); }
    void OnDestroy() override {
        journal_.Add(tag_ + ".OnDestroy");
        if (onDestroy) onDestroy();
    }

private:
    Journal& journal_;
    std::string tag_;
};

}  // namespace enginetest
