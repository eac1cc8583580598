// A stage map node and its template.
#include "game/progression/popups/StageMapView.h"

#include <climits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "framework/Singleton.h"
#include "game/battle/BattleController.h"
#include "game/data/StageConfig.h"
#include "game/models/ModelManager.h"
#include "game/models/StageListModel.h"
#include "game/progression/popups/PopupTransition.h"
#include "game/shell/InputTouchView.h"
#include "game/shell/PopupManager.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

using KLOFramework::Singleton;
using KLOFramework::MVC::EventBase;

namespace {

using namespace UiAnchor;
// Turns a stage number into a map node that shows whether the stage is won, current or locked, and
// starts its battle on a tap. The template makes the objects, records them under their field names
// and copies references and sprite paths into the view; OnViewInit then binds the text, sprite and
// interactable keys. The node stores no state of its own: each callback works it out from the
// list's focus stage, so nodes restyle themselves when a stage event arrives. A tap closes the
// popups, detaches the touch listeners and only then passes the stage number to the
// BattleController.
constexpr engine::Vec2 kNodeSize{112.f, 112.f};
constexpr engine::Vec2 kGlowSize{164.f, 164.f};
// The road runs from this node's centre to the next one's, behind both.
constexpr engine::Vec2 kRoadOffset{70.f, -4.f};
constexpr engine::Vec2 kRoadSize{140.f, 28.f};
constexpr engine::Vec2 kTextOffset{0.f, 4.f};
constexpr int kTextFontSize = 36;
constexpr engine::Vec2 kBadgeOffset{36.f, -34.f};
constexpr engine::Vec2 kBadgeSize{48.f, 48.f};
constexpr engine::Vec2 kCrownOffset{0.f, 66.f};
constexpr engine::Vec2 kCrownSize{72.f, 50.f};
// Both sprite sets are indexed by the numeric value of StageType, so their order must follow the
// enum: Done 0, Focus 1, Lock 2.
constexpr std::array<const char*, 3> kSprStages{"Sprites/Map/nodeDone", "Sprites/Map/nodeFocus",
                                                 "Sprites/Map/nodeLock"};
constexpr std::array<const char*, 3> kSprBossStages{"Sprites/Map/bossDone", "Sprites/Map/bossFocus",
                                                     "Sprites/Map/bossLock"};

// Null while there is no ModelManager, so callers have to check the result.
const StageListModel* Stages() {
    const ModelManager* models = Singleton<ModelManager>::instance();
    return models ? models->stageListModel : nullptr;
}

// A marker that takes no taps: the disc under it does.
engine::GameObject* Marker(engine::Engine& e, engine::GameObject& parent, const char* name, engine::Vec2 offset,
                           engine::Vec2 size, const char* sprite) {
    auto* node = UiBuild::Node(e, parent, name, kCentre, offset, size);
    UiBuild::Image(node->gameObject(), sprite)->SetRaycastTarget(false);
    // Markers start hidden; ShowType switches on the ones that fit the stage when the sprite key
    // is refreshed.
    node->gameObject().SetActive(false);
    return &node->gameObject();
}

}  // namespace

StageMapView::StageType StageMapView::GetStageType(int stageId) {
    const StageListModel* stages = Stages();
    const StageModel* focus = stages ? stages->FocusStage() : nullptr;
    // INT_MAX stands for "no focus stage", which puts every real id below it. With focus 7, stage
    // 6 is Done, 7 is Focus and 8 is Lock; with no focus all three are Done. A missing list takes
    // the same path.
    const int focusId = focus ? focus->Id() : INT_MAX;
    if (stageId < focusId) return StageType::Done;
    return stageId == focusId ? StageType::Focus : StageType::Lock;
}

bool StageMapView::IsBossStage() const { return StageConfig::IsBossStage(stageId); }

void StageMapView::OnViewInit() {
    // A won stage announces on its own type, not the list's; either moves the focus stage.
    const std::vector<KLOFramework::MVC::EventTypeBase> kStageEvents{StageListModel::dataChangedEvent,
                                                                     StageModel::dataChangedEvent};
    // The tap listener holds a handle instead of this, so a tap that comes after the view has gone
    // finds null and does nothing.
    engine::Ref<StageMapView> self(this);
    if (engine::Button* b = btnStage.Get())
        b->onClick().AddListener([self] {
            if (StageMapView* view = self.Get()) view->OnStage();
        });
    // The number depends on stageId alone, so unlike the two keys below this one does not follow
    // the stage events.
    AddDataKeyListen<engine::Text>("txtStage-text", txtStage.Get(), [this](engine::Text& text, const EventBase&) {
        text.SetText(IsBossStage() ? std::string() : std::to_string(stageId));
    });
    AddDataKeyListen<engine::Image>(
        "imgStage-sprite", imgStage.Get(), [this](engine::Image& image, const EventBase&) { ShowType(image); },
        kStageEvents);
    // OnStage does not look at the stage type itself; this key is what keeps a tap from starting a
    // locked stage.
    AddDataKeyListen<engine::Button>(
        "btnStage-interactable", btnStage.Get(),
        [this](engine::Button& button, const EventBase&) { button.SetInteractable(Type() != StageType::Lock); },
        kStageEvents);
}

void StageMapView::ShowType(engine::Image& image) const {
    const StageType type = Type();
    const bool boss = IsBossStage();
    // The boss flag picks the set and the type picks the entry, so a locked boss stage uses
    // sprBossStages[2].
    image.SetSprite((boss ? sprBossStages : sprStages)[static_cast<size_t>(type)]);
    if (engine::GameObject* go = goBoss.Get()) go->SetActive(boss);
    // One of these three conditions holds at a time, so switching all of them on each refresh also
    // clears the marker of the previous state. The crown above is independent and can appear
    // beside any of them.
    if (engine::GameObject* go = goDone.Get()) go->SetActive(type == StageType::Done);
    if (engine::GameObject* go = goFocus.Get()) go->SetActive(type == StageType::Focus);
    if (engine::GameObject* go = goLock.Get()) go->SetActive(type == StageType::Lock);
}

// The popup and touch steps are skipped when their manager does not exist, while a missing
// BattleController is logged as an error, since then no battle starts.
void StageMapView::OnStage() {
    PopupTransition::PlayEffect(AudioType::Button);
    // The map is among the popups and slides out; the board must not take the finger while the battle loads.
    if (PopupManager* popups = Singleton<PopupManager>::instance()) popups->CloseAllPopup();
    if (InputTouchView* touch = Singleton<InputTouchView>::instance()) touch->RemoveAllListeners();
    if (BattleController* battle = Singleton<BattleController>::instance())
        battle->StartMap(stageId);
    else
        engine::Log::Error("StageMapView: no BattleController; stage " + std::to_string(stageId) + " not started");
}

engine::Template StageMapView::BuildTemplate() {
    return {"StageNode", [](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                engine::RectTransform::Ensure(root)->Set(kCentre, kCentre, kCentre, {}, kNodeSize);
                UiFields<StageMapView> fields;

                // The children are made from back to front: road and glow come before the disc,
                // number, badges and crown after it. Changing this order changes what covers what.
                auto* road = UiBuild::Node(e, root, "imgRoad", kCentre, kRoadOffset, kRoadSize);
                UiBuild::Image(road->gameObject(), "Sprites/Map/road")->SetRaycastTarget(false);
                Marker(e, root, ZV_FIELD(fields, goFocus), {}, kGlowSize, "Sprites/Map/focusGlow");

                // The disc takes the tap for the whole node; a drag that starts on it goes on to the map.
                auto* stage = UiBuild::Fill(e, root, ZV_FIELD(fields, btnStage));
                auto* button = stage->gameObject().AddComponent<engine::Button>();
                auto* face = UiBuild::Fill(e, stage->gameObject(), ZV_FIELD(fields, imgStage));
                auto* image = UiBuild::Image(face->gameObject(), kSprStages[static_cast<size_t>(StageType::Lock)]);
                // The button sits on btnStage but its picture is on the child imgStage, so the
                // button has to be told which graphic is its own.
                button->SetTargetGraphic(image);

                auto* text = UiBuild::Node(e, root, ZV_FIELD(fields, txtStage), kCentre, kTextOffset, kNodeSize);
                UiBuild::Label(text->gameObject(), "", kTextFontSize);

                Marker(e, root, ZV_FIELD(fields, goDone), kBadgeOffset, kBadgeSize, "Sprites/UI/check");
                Marker(e, root, ZV_FIELD(fields, goLock), kBadgeOffset, kBadgeSize, "Sprites/UI/lock");
                Marker(e, root, ZV_FIELD(fields, goBoss), kCrownOffset, kCrownSize, "Sprites/Map/bossCrown");

                auto* view = root.AddComponent<StageMapView>();
                // Comes after the last ZV_FIELD above, when each recorded name has its object.
                fields.Fill(*view);
                // One loop fills both sets, so the two arrays must keep the same length.
                for (size_t i = 0; i < kSprStages.size(); ++i) {
                    view->sprStages[i] = kSprStages[i];
                    view->sprBossStages[i] = kSprBossStages[i];
                }
            }};
}

}  // namespace Zorvale
