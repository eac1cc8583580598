// The game's colours, named for what they colour, so the look is kept in one place. They are steps of
// the art direction's families: ink (#3A2A40, the outline colour), night (#2B2D42), cream (#FFF4E0) and
// sky (#6EC6FF). Plain white (an image drawn as it is) and clear (nothing drawn) stay engine colours.
#pragma once

#include "engine/core/Color.h"

namespace Zorvale::Palette {

// Text
// Dark text straight on a cream panel, where an outline would blur it.
inline constexpr engine::Color kInkText = engine::Color::FromRGBA8(0x3A, 0x2A, 0x40);
// The desktop ad cards' captions, on night.
inline constexpr engine::Color kAdCardText = engine::Color::FromRGBA8(0xFF, 0xF4, 0xE0);
// The "+exp" label over a feeding pet. It is asked for as red 0, green 81, blue 255 on a scale where 1 is
// full intensity; green and blue are beyond full and clamp to it, so what shows is cyan.
inline constexpr engine::Color kExpGainText{0.f, 1.f, 1.f, 1.f};

// The battle panel's "x4 BONUS!" at full power: the gold of the gauge's full steps.
inline constexpr engine::Color kBonusText = engine::Color::FromRGBA8(0xFF, 0xD2, 0x3F);
// The red screen flash when the player's pet is hit starts clear.
inline constexpr engine::Color kDamageOverlayClear{1.f, 1.f, 1.f, 0.f};

// Buttons
// A tint that leaves a button's sprite as drawn: the pet choice's Confirm says "not yet" by its grey
// sprite, with no fading on top.
inline constexpr engine::Color kButtonPlainTint = engine::Color::White();
// A button that is there but cannot do its job now (buying food onto a full board): it still takes the
// tap, which says why. Darker, not see-through, so it does not read as faded out.
inline constexpr engine::Color kButtonDimmed = engine::Color::FromRGBA8(0xA8, 0xA8, 0xB0);

// Panels
// The level tag of a stat panel, a little see-through.
inline constexpr engine::Color kLevelTag = engine::Color::FromRGBA8(0x3A, 0x2A, 0x40, 220);
// The desktop interstitial card and the banner strip.
inline constexpr engine::Color kAdCard = engine::Color::FromRGBA8(0x2B, 0x2D, 0x42);

// Backgrounds
// Camera clears behind each scene.
inline constexpr engine::Color kStartBackground = engine::Color::FromRGBA8(0x2B, 0x2A, 0x40);
inline constexpr engine::Color kTrainingSky = engine::Color::FromRGBA8(0x6E, 0xC6, 0xFF);
inline constexpr engine::Color kBattleBackground = engine::Color::FromRGBA8(0x3B, 0x4A, 0x7A);
// The dimming behind a popup's panel, which also takes the taps outside it.
inline constexpr engine::Color kPopupBackdrop = engine::Color::FromRGBA8(0x2B, 0x2D, 0x42, 0xC0);
// The loading popup hides the scene change almost entirely.
inline constexpr engine::Color kLoadingBackdrop = engine::Color::FromRGBA8(0x2B, 0x2A, 0x40, 240);

// Effects
// The soft glow behind a floating label (damage over a pet in battle, experience over the training pet)
// as it pops in; its alpha is set apart. Light like the game's other glows (the sun family's palest
// step), so it lifts the outlined label off the pet without darkening what it covers.
inline constexpr engine::Color kFloatingTextGlow = engine::Color::FromRGBA8(0xFF, 0xF3, 0xA0);

}  // namespace Zorvale::Palette
