// Test helper: an engine with a UI system, builders for canvases and rects, pointer steps at 60 Hz and a
// component that journals every pointer event it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

// Drives a UiSystem through an Engine by editing the engine's pointer state and ticking one frame
// per step, so a test reads as a series of gestures. The builders create canvases, rects and
// receivers; a receiver's PointerRecorder appends each event to the fixture's journal, which the
// test then compares. A name and its event data are pushed together, so lines[i] and data[i]
// describe the same event until a test clears just one of them.
struct EventJournal {
    std::vector<std::string> lines;
    std::vector<engine::PointerEventData> data;
};

class PointerRecorder : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    // Keeps a reference, so the journal has to be alive whenever an event is delivered.
    explicit PointerRecorder(EventJournal& j) : j_(j) {}
    void OnPointerDown(const engine::PointerEventData& d) override { Add("Down", d); }
    void OnPointerUp(const engine::PointerEventData& d) override { Add("Up", d); }
    void OnPointerClick(const engine::PointerEventData& d) override { Add("Click", d); }
    void OnBeginDrag(const engine::PointerEventData& d) override { Add("BeginDrag", d); }
    void OnDrag(const engine::PointerEventData& d) override { Add("Drag", d); }
    void OnEndDrag(const engine::PointerEventData& d) override { Add("EndDrag", d); }

private:
    // Prefixes the owner's name, giving lines such as "receiver.Down", so recorders sharing one
    // journal still show who got what and in which order.
    void Add(const char* what, const engine::PointerEventData& d) {
        j_.lines.push_back(gameObject().Name() + "." + what);
        j_.data.push_back(d);
    }
    EventJournal& j_;
};

class UiFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    // Declared before ui, which is built from it; reverse destruction then drops ui first.
    engine::Engine engine;
    engine::UiSystem ui{engine};
    EventJournal journal;

    engine::GameObject* MakeCanvas(const std::string& name, int order = 0, engine::Transform* parent = nullptr) {
        auto* go = engine.CreateGameObject(name, parent);
        auto* c = go->AddComponent<engine::Canvas>();
        c->SetSortingOrder(order);
        // A nested canvas needs the override for its own order to count; without it, it sorts with
        // its parent canvas.
        if (parent) {
            c->SetOverrideSorting(true);
            go->AddComponent<engine::RectTransform>()->Stretch();
        }
        return go;
    }
    // A rect at a screen rect (x, y from the bottom-left), pivot bottom-left under a full-screen parent.
    engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent, engine::Rect screen) {
        auto* go = engine.CreateGameObject(name, &parent->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->Set({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {screen.width, screen.height});
        // Set supplies only the size, with zeros elsewhere; the place is given here, in screen
        // coordinates.
        rt->SetScreenPosition({screen.x, screen.y});
        return go;
    }
    // A rect with an Image raycast target and a journalling recorder.
    engine::GameObject* MakeReceiver(const std::string& name, engine::GameObject* parent, engine::Rect screen) {
        auto* go = MakeRect(name, parent, screen);
        go->AddComponent<engine::Image>();
        go->AddComponent<PointerRecorder>(journal);
        return go;
    }

    // The tick must come first, so that the systems see this frame's flags. Only those one-frame
    // flags are reset; position and isDown persist, which keeps a press held across frames.
    void Frame() {
        engine.Tick(kDt);
        auto& p = engine.pointer();
        p.pressedThisFrame = p.releasedThisFrame = p.movedThisFrame = false;
    }
    void Press(engine::Vec2 at) {
        auto& p = engine.pointer();
        p.position = at;
        p.isDown = true;
        p.pressedThisFrame = true;
        Frame();
    }
    void MoveTo(engine::Vec2 at) {
        auto& p = engine.pointer();
        // Compared before the position is overwritten. Passing the current position therefore
        // gives a frame in which the pointer is held still.
        p.movedThisFrame = !(p.position == at);
        p.position = at;
        Frame();
    }
    // Leaves the position alone; a test that releases elsewhere without a move writes the position
    // itself first.
    void Release() {
        auto& p = engine.pointer();
        p.isDown = false;
        p.releasedThisFrame = true;
        Frame();
    }
    // Takes two frames: down in the first, up in the second.
    void Tap(engine::Vec2 at) {
        Press(at);
        Release();
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : journal.lines) n += l == line;
        return n;
    }
};

}  // namespace uitest
