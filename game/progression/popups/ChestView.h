// The chest that a won stage drops: it grows where the enemy fell, bobs until tapped, and on the tap
// shrinks away and hands over to whoever opened it (the battle HUD opens the win popup from there). Its
// "Tap to open!" ribbon stands just above the chest, or below it when the chest fell too high.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vec3.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/mvc/IPopup.h"
#include "framework/mvc/View.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class ChestView : public KLOFramework::MVC::View<ZVGame>, public KLOFramework::MVC::IPopup {
public:
    // The endless bob of the waiting chest: a punch upward, restarted after each loop.
    static constexpr float kPunchUp = 20.f;
    static constexpr float kPunchSeconds = 1.f;

    // The chest's size, and the space kept between it (at the top of its bob) and the ribbon.
    static constexpr float kChestHeight = 192.f;
    static constexpr float kTitleGap = 12.f;
    // The ribbon stays this far inside the screen's top and bottom edges.
    static constexpr float kTitleMargin = 24.f;

    // Set by the template.
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::Button> btnConfirm;
    // The ribbon with "Tap to open!", drawn over the chest's rays.
    engine::Ref<engine::RectTransform> imgTitle;

    // startPos is a world position (the fallen enemy's body on screen); onClick may be empty and runs
    // once, after the chest has shrunk away.
    void Set(engine::Vec3 startPos, std::function<void()> onClick);

    // The content jumps to the start position and grows in (scale pattern), without a sound; the ribbon
    // takes its place beside it.
    void Open() override;
    // Scale pattern close without a sound, then the click callback, then the popup is destroyed. A second
    // call while closing does nothing.
    void Close() override;
    bool IsClosing() const { return closing_; }

    // The template the popup manager opens for PopupType::Chest.
    static engine::Template BuildTemplate();

protected:
    // Wires the chest (GetItem, then Close), opens, then starts the bob.
    void OnViewInit() override;

private:
    // Above the chest's highest point when the ribbon fits there inside the screen, else below the chest;
    // centred across the screen either way.
    void PlaceTitle();

    std::function<void()> _onClick;
    engine::Vec3 _startPos{};
    bool closing_ = false;
};

}  // namespace Zorvale
