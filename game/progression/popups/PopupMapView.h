// The stage map popup: every stage of the stage table as a node in one horizontal row that the finger
// scrolls, the current stage brought to the middle of the view a moment after the popup opens and again
// whenever the compass is tapped. It slides in and out with the PopupOpen and PopupClose sounds.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/mvc/IPopup.h"
#include "framework/mvc/View.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class StageMapView;

class PopupMapView : public KLOFramework::MVC::View<ZVGame>, public KLOFramework::MVC::IPopup {
public:
    // The centring waits this long after the popup opens (real time), then takes this long.
    static constexpr float kCentreDelay = 0.25f;
    static constexpr float kScrollSeconds = 0.25f;
    // The compass's way back is longer than the opening's few nodes, so it takes a little longer.
    static constexpr float kCompassScrollSeconds = 0.5f;
    // The row's own layout: the distance between node centres and the margin before the first and after
    // the last.
    static constexpr float kNodeSpacing = 140.f;
    static constexpr float kRowMargin = 40.f;

    // Set by the template.
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::CanvasGroup> cvgContent;
    engine::Ref<engine::RectTransform> parentMap;
    engine::Ref<engine::RectTransform> viewPortMap;
    engine::Ref<engine::ScrollRect> scrollMap;
    engine::Ref<engine::Button> btnClose;
    // Brings the row back to the current stage.
    engine::Ref<engine::Button> btnCompass;

    // One node per stage row, in table order.
    const std::vector<engine::Ref<StageMapView>>& Nodes() const { return _nodes; }

    // Slide pattern with the open sound.
    void Open() override;
    // Slide pattern with the close sound, then the popup is destroyed. Once closing, taps do nothing.
    void Close() override;
    bool IsClosing() const { return closing_; }

    // Scrolls the focus stage's node to the middle of the view; nothing when every stage is won.
    void ScrollInCenter();
    // The compass: the Button sound, then the row glides to the focus stage's node, or to the last
    // stage's when every stage is won (the furthest the player has come).
    void OnCompass();
    // Moves the row so the node stands at the viewport's centre, clamped to the row's ends, in `seconds`.
    void ScrollToNode(const StageMapView& node, float seconds = kScrollSeconds);

    // The template the popup manager opens for PopupType::Map.
    static engine::Template BuildTemplate();

protected:
    // Builds the nodes, schedules the centring, wires the close button, then opens.
    void OnViewInit() override;
    // A finger on the row takes it from the centring.
    void Update() override;

private:
    void LoadNodes();
    engine::Routine RunCentre();
    StageMapView* FocusNode() const;

    std::vector<engine::Ref<StageMapView>> _nodes;
    bool closing_ = false;
};

}  // namespace Zorvale
