// The stage map popup and its template.
#include "game/progression/popups/PopupMapView.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "framework/Singleton.h"
#include "game/data/ConfigManager.h"
#include "game/data/StageConfig.h"
#include "game/models/ModelManager.h"
#include "game/models/StageListModel.h"
#include "game/progression/popups/PopupTransition.h"
#include "game/progression/popups/StageMapView.h"
#include "game/shell/Palette.h"
#include "game/shell/PopupManager.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

using KLOFramework::Singleton;

namespace {

using namespace UiAnchor;
// The frame's art: 680 x 600 with its window for the scroll view centred 32 px below the middle.
constexpr engine::Vec2 kPanelSize{680.f, 600.f};
// Moves the window down to make room for the ribbon and compass. With a height of 380 it reaches
// from 158 above the panel's middle to 222 below, which leaves 142 of the 600 high panel above it
// and 78 under it.
constexpr engine::Vec2 kViewOffset{0.f, -32.f};
constexpr engine::Vec2 kViewSize{600.f, 380.f};
constexpr engine::Vec2 kRibbonOffset{0.f, 10.f};
constexpr engine::Vec2 kRibbonSize{400.f, 104.f};
constexpr int kTitleFontSize = 38;
constexpr engine::Vec2 kCloseOffset{-14.f, -14.f};
constexpr engine::Vec2 kCloseSize{96.f, 96.f};
// In the parchment's top-left corner, clear of the ribbon and of the window below.
constexpr engine::Vec2 kCompassOffset{84.f, -80.f};
constexpr engine::Vec2 kCompassSize{88.f, 88.f};
// Nodes sit a little below the row's middle, leaving room for a boss's crown.
constexpr float kNodeY = -16.f;

}  // namespace

// The nodes are made first, since both the delayed centring and the compass search them. The
// routine only starts here and scrolls after its wait, so the popup is already opening by then.
void PopupMapView::OnViewInit() {
    LoadNodes();
    StartRoutine(RunCentre());
    engine::Ref<PopupMapView> self(this);
    if (engine::Button* b = btnClose.Get())
        b->onClick().AddListener([self] {
            PopupMapView* view = self.Get();
            // Close has its own guard; this one also keeps the button sound from playing again
            // during the slide out.
            if (!view || view->closing_) return;
            PopupTransition::PlayEffect(AudioType::Button);
            view->Close();
        });
    if (engine::Button* b = btnCompass.Get())
        b->onClick().AddListener([self] {
            PopupMapView* view = self.Get();
            if (view && !view->closing_) view->OnCompass();
        });
    Open();
}

// A drag cancels the running scroll, whether the centring or the compass started it. Otherwise the
// tween and the player's finger would both set the row's position in each frame.
void PopupMapView::Update() {
    engine::ScrollRect* scroll = scrollMap.Get();
    engine::RectTransform* row = parentMap.Get();
    if (scroll && row && scroll->IsDragging()) engine::DoKill(row->transform());
}

// Builds the row anew: old nodes go, then one node is made per stage row in table order. When the
// table or the template is missing it stops early with an empty _nodes, which the scrolling
// methods accept, and the row keeps its width.
void PopupMapView::LoadNodes() {
    _nodes.clear();
    engine::RectTransform* parent = parentMap.Get();
    if (parent) {
        // Copied first: destroying a child changes the list.
        std::vector<engine::Transform*> children = parent->transform().Children();
        for (engine::Transform* child : children) engine().DestroyImmediate(&child->gameObject());
    }
    const ConfigManager* configs = Singleton<ConfigManager>::instance();
    if (!configs || !configs->stageConfig) {
        engine::Log::Error("PopupMapView: no stage table; the map is empty");
        return;
    }
    const std::string path = PopupManager::TemplatePath(&PopupAssets::stageNodeTemplate, StageMapView::kPath);
    const engine::Template* tmpl = engine().FindTemplate(path);
    if (!tmpl) {
        engine::Log::Error("PopupMapView: no stage node template at \"" + path + "\"; the map is empty");
        return;
    }
    // The first node stands half a spacing in from the margin and each next one a full spacing
    // further. For three nodes that is margin plus 0.5, 1.5 and 2.5 spacings, which leaves the
    // same room at the right end as at the left.
    float x = kRowMargin + kNodeSpacing * 0.5f;
    for (const StageConfigItem& row : configs->stageConfig->ItemList()) {
        engine::GameObject* node = engine().Instantiate(*tmpl);
        node->SetName(StageMapView::NodeName(row.mapId));
        StageMapView* view = node->GetComponent<StageMapView>();
        // A template without the view component still yields a usable node, as the id below needs
        // somewhere to go.
        if (!view) view = node->AddComponent<StageMapView>();
        // FocusNode finds the node by this id.
        view->stageId = row.mapId;
        if (parent) {
            node->transform().SetParent(&parent->transform(), false);
            if (auto* rect = node->GetComponent<engine::RectTransform>()) {
                // Anchored to the row's left edge, so x counts from there and stays right when the
                // row is widened after the loop.
                rect->SetAnchors(kLeft, kLeft);
                rect->SetAnchoredPosition({x, kNodeY});
            }
        }
        x += kNodeSpacing;
        _nodes.emplace_back(view);
    }
    if (parent) {
        // Three nodes give three spacings and two margins; an empty table gives the margins alone.
        // ScrollToNode limits its travel by this width, so it must follow any change in how the
        // nodes are spaced.
        const float width = static_cast<float>(_nodes.size()) * kNodeSpacing + 2.f * kRowMargin;
        parent->SetSizeDelta({width, parent->SizeDelta().y});
    }
}

engine::Routine PopupMapView::RunCentre() {
    co_await engine::WaitForSeconds(kCentreDelay, true);
    ScrollInCenter();
}

// Without models or a focus stage the id becomes -1, and the search gives null unless a table row
// carries that id. Callers must expect null.
StageMapView* PopupMapView::FocusNode() const {
    const ModelManager* models = Singleton<ModelManager>::instance();
    const StageModel* focus = models && models->stageListModel ? models->stageListModel->FocusStage() : nullptr;
    const int focusId = focus ? focus->Id() : -1;
    auto it = std::find_if(_nodes.begin(), _nodes.end(), [focusId](const engine::Ref<StageMapView>& node) {
        return node && node->stageId == focusId;
    });
    return it != _nodes.end() ? it->Get() : nullptr;
}

// Leaves the row where it is when no node has the focus, unlike the compass, which falls back to
// another node.
void PopupMapView::ScrollInCenter() {
    if (StageMapView* node = FocusNode()) ScrollToNode(*node);
}

void PopupMapView::OnCompass() {
    PopupTransition::PlayEffect(AudioType::Button);
    StageMapView* node = FocusNode();
    // With no focus node the compass goes to the last stage in table order, so a tap still moves
    // the map unless it is empty.
    if (!node && !_nodes.empty()) node = _nodes.back().Get();
    if (node) ScrollToNode(*node, kCompassScrollSeconds);
}

// Brings the node to the viewport's middle as far as the row's ends allow. With a viewport of 600
// and a row of 1500, a node at x 900 gives -600; one at 200 would give 100 and is held at 0; one
// at 1400 would give -1100 and is held at -900. A row narrower than the viewport has both limits
// at 0 and stays at the left.
void PopupMapView::ScrollToNode(const StageMapView& node, float seconds) {
    engine::RectTransform* row = parentMap.Get();
    engine::RectTransform* viewport = viewPortMap.Get();
    if (!row || !viewport) return;
    // Ends what is left of a fling, which would otherwise go on moving the row against the tween.
    if (engine::ScrollRect* scroll = scrollMap.Get()) scroll->StopMovement();
    engine::Transform& t = row->transform();
    // Measured in the row's own space, so the present scroll position does not alter it. The row's
    // left pivot makes it the distance from the left edge, which the clamp below relies on.
    const float x = t.InverseTransformPoint(node.transform().Position()).x;
    const float v = viewport->Size().x;
    const float w = row->Size().x;
    // The row's left edge sits at the viewport's at 0; it may move left until the right edges meet.
    const float target = std::clamp(v / 2.f - x, std::min(v - w, 0.f), 0.f);
    const engine::Vec3 p = t.LocalPosition();
    // Drops an earlier scroll first, so a second compass tap sets out from where the row is now
    // and two tweens never compete for it.
    engine::DoKill(t);
    engine::DoLocalMove(t, {target, p.y, p.z}, seconds).SetEase(engine::EaseType::InOutCirc);
}

void PopupMapView::Open() {
    PopupTransition::PlayEffect(AudioType::PopupOpen);
    PopupTransition::SlideOpen(cvgContent.Get(), content.Get());
}

void PopupMapView::Close() {
    if (closing_) return;
    // Set before the slide starts: the close and compass handlers test it, and a second Close
    // returns without another sound or slide.
    closing_ = true;
    // Nodes and buttons stop taking taps while the map slides out.
    if (engine::CanvasGroup* group = cvgContent.Get()) group->SetInteractable(false);
    PopupTransition::PlayEffect(AudioType::PopupClose);
    PopupTransition::SlideClose(gameObject(), cvgContent.Get(), content.Get());
}

engine::Template PopupMapView::BuildTemplate() {
    return {"PopupMap", [](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                UiFields<PopupMapView> fields;
                const std::string content = ZV_FIELD(fields, content);
                const std::string group = ZV_FIELD(fields, cvgContent);
                engine::GameObject& p =
                    PopupTransition::BuildSlidingFrame(root, content, group, "Sprites/Map/frame", kPanelSize);

                UiBuild::TitleRibbon(e, p, "Sprites/UI/ribbon", "Stages", kTitleFontSize, kTop, kRibbonOffset,
                                     kRibbonSize);

                // The scroll view's backdrop takes the drags that start between nodes.
                auto* scroll = UiBuild::Node(e, p, ZV_FIELD(fields, scrollMap), kCentre, kViewOffset, kViewSize);
                UiBuild::Image(scroll->gameObject(), "Sprites/Map/backdrop");
                // Viewport and row share a left pivot: the row's local x is then its scroll offset.
                auto* viewport = UiBuild::Fill(e, scroll->gameObject(), ZV_FIELD(fields, viewPortMap));
                viewport->Set({0.f, 0.f}, {1.f, 1.f}, kLeft, {}, {});
                auto* row = UiBuild::Node(e, viewport->gameObject(), ZV_FIELD(fields, parentMap), kLeft, {},
                                          {kViewSize.x, kViewSize.y});
                // The width is only a start value, as LoadNodes sets the real one from the number
                // of nodes; the height is kept.
                row->Set(kLeft, kLeft, kLeft, {}, {kViewSize.x, kViewSize.y});
                auto* scrollRect = scroll->gameObject().AddComponent<engine::ScrollRect>();
                // Sideways only, matching ScrollToNode, which changes x and keeps y.
                scrollRect->SetHorizontal(true);
                scrollRect->SetVertical(false);
                scrollRect->SetViewport(viewport);
                scrollRect->SetContent(row);

                auto* close = UiBuild::Node(e, p, ZV_FIELD(fields, btnClose), kTopRight, kCloseOffset, kCloseSize);
                UiBuild::Image(close->gameObject(), "Sprites/UI/close");
                close->gameObject().AddComponent<engine::Button>();

                auto* compass =
                    UiBuild::Node(e, p, ZV_FIELD(fields, btnCompass), kTopLeft, kCompassOffset, kCompassSize);
                compass->gameObject().AddComponent<engine::Button>()->SetTargetGraphic(
                    UiBuild::Image(compass->gameObject(), "Sprites/Map/compass"));

                fields.Fill(*root.AddComponent<PopupMapView>());
            }};
}

}  // namespace Zorvale
