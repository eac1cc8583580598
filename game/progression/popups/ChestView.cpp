// The dropped chest and its template: the chest grows in over the fallen enemy, bobs, and opens on a tap.
#include "game/progression/popups/ChestView.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/popups/PopupTransition.h"
#include "game/shell/Palette.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

namespace {

using namespace UiAnchor;
constexpr engine::Vec2 kContentSize{240.f, 240.f};
constexpr engine::Vec2 kRaysSize{360.f, 360.f};
constexpr float kRaysAlpha = 0.7f;
constexpr engine::Vec2 kChestSize{ChestView::kChestHeight, ChestView::kChestHeight};
// Where the ribbon waits until the chest opens; PlaceTitle then moves it beside the chest.
constexpr engine::Vec2 kRibbonOffset{0.f, 300.f};
constexpr engine::Vec2 kRibbonSize{480.f, 120.f};
constexpr int kTitleFontSize = 38;
constexpr const char* kSprClosed = "Sprites/UI/chestClosed";
constexpr const char* kSprOpen = "Sprites/UI/chestOpen";
constexpr int kPunchVibrato = 1;
constexpr float kPunchElasticity = 1.f;

}  // namespace

void ChestView::Set(engine::Vec3 startPos, std::function<void()> onClick) {
    _startPos = startPos;
    _onClick = std::move(onClick);
}

void ChestView::OnViewInit() {
    // Closed before it ever opened (all popups closed in its first frame): opening now would stop the close.
    if (closing_) return;
    engine::Ref<ChestView> self(this);
    if (engine::Button* b = btnConfirm.Get())
        b->onClick().AddListener([self] {
            ChestView* view = self.Get();
            if (!view || view->closing_) return;
            PopupTransition::PlayEffect(AudioType::GetItem);
            view->Close();
        });
    Open();
    if (engine::RectTransform* c = content.Get())
        engine::DoPunchPosition(c->transform(), {0.f, kPunchUp, 0.f}, kPunchSeconds, kPunchVibrato, kPunchElasticity)
            .SetLoops(-1, engine::LoopType::Restart);
}

void ChestView::Open() {
    engine::RectTransform* c = content.Get();
    if (!c) return;
    c->transform().SetPosition(_startPos);
    PlaceTitle();
    PopupTransition::ScaleOpen(c);
}

void ChestView::PlaceTitle() {
    engine::RectTransform* title = imgTitle.Get();
    const engine::RectTransform* screen = GetComponent<engine::RectTransform>();
    if (!title || !screen) return;
    const engine::Rect area = screen->GetWorldRect();
    const float half = title->Size().y / 2.f;
    const float chestTop = _startPos.y + kChestHeight / 2.f + kPunchUp;
    const float chestBottom = _startPos.y - kChestHeight / 2.f;
    float y = chestTop + kTitleGap + half;
    if (y + half > area.yMax() - kTitleMargin) y = chestBottom - kTitleGap - half;
    // A chest off the screen's ends still leaves the ribbon on screen.
    y = std::clamp(y, area.y + kTitleMargin + half, area.yMax() - kTitleMargin - half);
    title->transform().SetPosition({area.x + area.width / 2.f, y, 0.f});
}

void ChestView::Close() {
    if (closing_) return;
    closing_ = true;
    // The lid is up while the chest shrinks away.
    if (engine::Button* b = btnConfirm.Get())
        if (auto* image = b->gameObject().GetComponent<engine::Image>()) image->SetSprite(kSprOpen);
    engine::Ref<ChestView> self(this);
    PopupTransition::ScaleClose(gameObject(), content.Get(), [self] {
        ChestView* view = self.Get();
        if (!view) return;
        // Moved out first: the callback may open popups or destroy this one, and it runs once.
        std::function<void()> onClick = std::move(view->_onClick);
        view->_onClick = nullptr;
        if (onClick) onClick();
    });
}

engine::Template ChestView::BuildTemplate() {
    return {"Chest", [](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                UiFields<ChestView> fields;
                engine::RectTransform::Ensure(root)->Stretch();
                root.AddComponent<engine::Canvas>();
                UiBuild::Image(UiBuild::Fill(e, root, "backdrop")->gameObject(), "", Palette::kPopupBackdrop);

                // Placed over the fallen enemy when the chest opens; drawn small until then.
                auto* content = UiBuild::Node(e, root, ZV_FIELD(fields, content), kCentre, {}, kContentSize);
                content->transform().SetLocalScale({PopupTransition::kClosedScale, PopupTransition::kClosedScale, 0.f});
                auto* rays = UiBuild::Node(e, content->gameObject(), "imgRays", kCentre, {}, kRaysSize);
                engine::Image* raysImage = UiBuild::Image(rays->gameObject(), "Sprites/Board/evolution");
                raysImage->SetRaycastTarget(false);
                raysImage->SetColor(engine::Color::White().WithAlpha(kRaysAlpha));
                auto* chest = UiBuild::Node(e, content->gameObject(), ZV_FIELD(fields, btnConfirm), kCentre, {},
                                            kChestSize);
                UiBuild::Image(chest->gameObject(), kSprClosed);
                chest->gameObject().AddComponent<engine::Button>();

                // After the chest, so the rays never veil the words.
                UiBuild::TitleRibbon(e, root, "Sprites/Battle/ribbonChest", "Tap to open!", kTitleFontSize, kCentre,
                                     kRibbonOffset, kRibbonSize);
                // TitleRibbon names its ribbon after this field; Fill binds it (and logs if it ever differs).
                static_cast<void>(ZV_FIELD(fields, imgTitle));

                fields.Fill(*root.AddComponent<ChestView>());
            }};
}

}  // namespace Zorvale
