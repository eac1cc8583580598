// The stat panels: their refreshes, the star burst and their layout.
#include "game/training/StatPanelView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "framework/StringHelper.h"
#include "game/data/ConfigManager.h"
#include "game/models/ModelManager.h"
#include "game/shell/AudioManager.h"
#include "game/shell/Palette.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"
#include "game/training/ArmorStatView.h"
#include "game/training/AttackStatView.h"
#include "game/training/HpStatView.h"

namespace Zorvale {

using engine::Vec2;
using KLOFramework::KLOHelper;
using KLOFramework::Singleton;
using KLOFramework::StringHelper;
using KLOFramework::MVC::DataChangedEvent;
using KLOFramework::MVC::DataChangedListener;
using KLOFramework::MVC::EventBase;

namespace {

using namespace UiAnchor;

// Layout of one panel, in screen pixels: the stat's icon and value on top, the level tag below the icon,
// the experience bar along the bottom, the star in the top right corner.
constexpr Vec2 kPanelSize{216.f, 132.f};
// Each offset runs from the node's anchor to its centre, with y growing upwards, so a node hung
// from the top has a negative y. The icon covers x 13 to 67, and the stat text, centred at 132 and
// 124 wide, starts at 70, just clear of it.
constexpr Vec2 kIconOffset{40.f, -38.f};
constexpr Vec2 kIconSize{54.f, 54.f};
constexpr Vec2 kStarOffset{-20.f, -20.f};
constexpr Vec2 kStarSize{40.f, 40.f};
// Heights are tight: the tag spans 66 to 94 pixels below the panel's top, and the bar's upper
// edge, 38 above the bottom of a 132 pixel panel, is also at 94. Making either one taller makes
// them overlap.
constexpr Vec2 kLevelTagOffset{58.f, -80.f};
constexpr Vec2 kLevelTagSize{92.f, 28.f};
constexpr Vec2 kLevelCaptionOffset{-20.f, 0.f};
constexpr Vec2 kLevelCaptionSize{36.f, 26.f};
constexpr Vec2 kLevelOffset{16.f, 0.f};
constexpr Vec2 kLevelSize{52.f, 26.f};
constexpr Vec2 kStatOffset{132.f, -38.f};
constexpr Vec2 kStatSize{124.f, 52.f};
constexpr Vec2 kBarOffset{0.f, 23.f};
constexpr Vec2 kBarSize{188.f, 30.f};
constexpr int kLevelCaptionFont = UiBuild::kSmallFont;
constexpr int kLevelFont = UiBuild::kSmallFont;
constexpr int kStatFont = 38;
constexpr int kPercentFont = UiBuild::kSmallFont;

// The name serves both as the panel node's name and as the label in log messages; an empty name
// means the stat has no panel.
struct PanelLook {
    const char* name;
    const char* icon;
    const char* fill;
};

PanelLook LookOf(StatType statType) {
    switch (statType) {
        case StatType::HP: return {"HpStatView", "Sprites/UI/heart", "Sprites/UI/barFillHp"};
        case StatType::Attack: return {"AttackStatView", "Sprites/UI/sword", "Sprites/UI/barFillAttack"};
        case StatType::Armor: return {"ArmorStatView", "Sprites/UI/shield", "Sprites/UI/barFillArmor"};
        default: return {"", "", ""};
    }
}

}  // namespace

// HP is spelled by hand because the data names use "Hp". Both names must match those PetModel
// raises its changes under, or the listeners set up in OnViewInit would not fire.
StatPanelView::StatPanelView(StatType statType) : statType_(statType) {
    const std::string stat = statType == StatType::HP ? "Hp" : KLOHelper::EnumName(statType);
    levelDataName_ = "Lv" + stat;
    expDataName_ = "Exp" + stat;
}

// Scaling by 100 twice before rounding is what keeps two decimals: 1/3 becomes 3333.33, rounds to
// 3333 and is divided back to 33.33. The ratio is not clamped, so 1.5 reads "150%".
std::string StatPanelView::PercentText(double ratio) {
    return StringHelper::ToInvariantString(StringHelper::RoundHalfEven(ratio * 100.0 * 100.0) / 100.0) + "%";
}

// Looked up afresh at every refresh rather than kept, so the panel follows a change of current
// pet. With nullptr the refreshes leave their labels as they were.
const PetModel* StatPanelView::CurrentPet() const {
    const ModelManager* models = Singleton<ModelManager>::instance();
    return models && models->petListModel ? models->petListModel->CurrentPet() : nullptr;
}

// The row of the pet's present level supplies both the stat value shown and the experience that
// counts as a full bar.
const ExpConfigItem* StatPanelView::Row(const PetModel& pet) const {
    const ConfigManager* configs = Singleton<ConfigManager>::instance();
    const int level = pet.GetLevel(statType_);
    const ExpConfigItem* row = configs ? configs->GetStatConfig(statType_, level) : nullptr;
    if (!row)
        engine::Log::Error(KLOHelper::Format("{0} panel: no {1} row for level {2}", LookOf(statType_).name, statType_,
                                             level));
    return row;
}

void StatPanelView::RefreshLevel(engine::Text& label) {
    if (const PetModel* pet = CurrentPet()) label.SetText(std::to_string(pet->GetLevel(statType_)));
}

void StatPanelView::RefreshStat(engine::Text& label) {
    const PetModel* pet = CurrentPet();
    if (!pet) return;
    if (const ExpConfigItem* row = Row(*pet)) label.SetText(std::to_string(row->value));
}

// The text jumps to the new percentage at once while the bar glides there. With 30 of 120
// experience the ratio is 0.25: the label reads "25%" and the bar heads for 0.25.
void StatPanelView::RefreshExp(engine::Text& label) {
    const PetModel* pet = CurrentPet();
    if (!pet) return;
    const ExpConfigItem* row = Row(*pet);
    if (!row) return;
    // A row that asks for nothing is full already; dividing by it would show "NaN%".
    const double ratio = row->exp > 0 ? pet->GetExp(statType_) / static_cast<double>(row->exp) : 1.0;
    label.SetText(PercentText(ratio));
    if (engine::Slider* slider = sldExp.Get()) {
        // A second gain within the slide time would otherwise leave two tweens writing the same
        // value. The new one starts from wherever the bar stands, and runs backwards when the
        // ratio has dropped.
        engine::DoKill(*slider);
        engine::DoTo(
            *slider, [slider] { return slider->Value(); }, [slider](float v) { slider->SetValue(v); },
            static_cast<float>(ratio), kSliderSeconds);
    }
}

void StatPanelView::StarBurst() {
    engine::Image* star = imgStar.Get();
    if (!star) return;
    engine::Transform& t = star->transform();
    // A burst may interrupt an earlier one, so the old tweens are stopped first and the pose is
    // reset after. The scale tween adds to the present scale, so a star caught halfway would
    // otherwise stay enlarged.
    engine::DoKill(t);
    t.SetLocalScale({1.f, 1.f, 1.f});
    t.SetLocalEulerAngles({0.f, 0.f, 0.f});
    // From scale 1 the star grows by 3.5 to 4.5, and the second loop brings it back to 1, 0.6
    // seconds in all.
    engine::DoBlendableScaleBy(t, {kStarScaleBy, kStarScaleBy, kStarScaleBy}, kStarSeconds)
        .SetLoops(2, engine::LoopType::Yoyo);
    // A turn about the vertical axis: the star flips round once on the way out and back on the way in.
    engine::Transform* target = &t;
    // The angles are tweened as plain numbers because 0 and 360 degrees are the same orientation;
    // a tween between orientations would see nothing to turn.
    engine::DoTo(
        t, [target] { return target->LocalEulerAngles(); },
        [target](engine::Vec3 e) { target->SetLocalEulerAngles(e); }, engine::Vec3{0.f, 360.f, 0.f}, kStarSeconds)
        .SetLoops(2, engine::LoopType::Yoyo);
}

// Updates take two steps: a model change notifies a text key, and the key runs the refresh bound
// to its label. The key strings must therefore be identical in both places.
void StatPanelView::OnViewInit() {
    AddDataKeyListen<engine::Text>("txtLv-text", txtLv.Get(),
                                   [this](engine::Text& label, const EventBase&) { RefreshLevel(label); });
    AddDataKeyListen<engine::Text>("txtStat-text", txtStat.Get(),
                                   [this](engine::Text& label, const EventBase&) { RefreshStat(label); });
    AddDataKeyListen<engine::Text>("txtExpPercent-text", txtExpPercent.Get(),
                                   [this](engine::Text& label, const EventBase&) { RefreshExp(label); });

    // None of these looks at the sender: the refreshes read the current pet.
    ListenDataChanged(PetModel::dataChangedEvent, levelDataName_, DataChangedListener::Callback([this](const DataChangedEvent&) {
                          // The burst and the sound belong to this listener alone, so switching to
                          // a pet of another level redraws the numbers without celebrating.
                          StarBurst();
                          if (AudioManager* audio = Singleton<AudioManager>::instance())
                              audio->PlayEffect(AudioType::LevelUp);
                          // The stat value is read from the level's row, so it goes stale together
                          // with the level. The percentage waits for the experience's own change.
                          NotifyDataChanged("txtLv-text");
                          NotifyDataChanged("txtStat-text");
                      }));
    ListenDataChanged(PetModel::dataChangedEvent, expDataName_,
                      DataChangedListener::Callback(
                          [this](const DataChangedEvent&) { NotifyDataChanged("txtExpPercent-text"); }));
    // Either change can put a different pet in front of the panel, so every bound label is
    // refreshed, not just one.
    for (const char* name : {"CurrentSlotId", "AddPet"})
        ListenDataChanged(PetListModel::dataChangedEvent, name,
                          DataChangedListener::Callback([this](const DataChangedEvent&) { NotifyAllDataChanged(); }));
}

StatPanelView* StatPanelView::Build(engine::Engine& e, engine::GameObject& parent, StatType statType, Vec2 offset) {
    const PanelLook look = LookOf(statType);
    // Checked before any node is created, so a refused stat leaves the parent untouched.
    if (!*look.name) {
        engine::Log::Error(KLOHelper::Format("No stat panel for stat {0}", statType));
        return nullptr;
    }
    engine::RectTransform* panel = UiBuild::Node(e, parent, look.name, {0.5f, 1.f}, offset, kPanelSize);
    engine::GameObject& go = panel->gameObject();
    // The panel's images are decoration and must not catch touches.
    UiBuild::Image(go, "Sprites/UI/panel")->SetRaycastTarget(false);
    UiFields<StatPanelView> fields;

    auto* icon = UiBuild::Node(e, go, "imgIcon", kTopLeft, kIconOffset, kIconSize);
    UiBuild::Image(icon->gameObject(), look.icon)->SetRaycastTarget(false);

    auto* tag = UiBuild::Node(e, go, "levelTag", kTopLeft, kLevelTagOffset, kLevelTagSize);
    UiBuild::Image(tag->gameObject(), "", Palette::kLevelTag)->SetRaycastTarget(false);
    // The caption is a fixed label outside the view's fields, which lets RefreshLevel write the
    // bare number.
    UiBuild::Label(UiBuild::Node(e, tag->gameObject(), "txtLvCaption", {0.5f, 0.5f}, kLevelCaptionOffset,
                                 kLevelCaptionSize)->gameObject(),
                   "Lv", kLevelCaptionFont);
    UiBuild::Label(UiBuild::Node(e, tag->gameObject(), ZV_FIELD(fields, txtLv), {0.5f, 0.5f}, kLevelOffset, kLevelSize)
                       ->gameObject(),
                   "1", kLevelFont);

    UiBuild::Label(UiBuild::Node(e, go, ZV_FIELD(fields, txtStat), kTopLeft, kStatOffset, kStatSize)->gameObject(), "0",
                   kStatFont);

    // The bar starts empty, so the first refresh slides it up from zero.
    auto* bar = UiBuild::Node(e, go, ZV_FIELD(fields, sldExp), {0.5f, 0.f}, kBarOffset, kBarSize);
    UiBuild::Bar(e, bar->gameObject(), "Sprites/UI/barBg", "fill", look.fill, 0.f);
    UiBuild::Label(UiBuild::Fill(e, bar->gameObject(), ZV_FIELD(fields, txtExpPercent))->gameObject(), "0%",
                   kPercentFont);

    auto* starRt = UiBuild::Node(e, go, ZV_FIELD(fields, imgStar), {1.f, 1.f}, kStarOffset, kStarSize);
    UiBuild::Image(starRt->gameObject(), "Sprites/Board/star")->SetRaycastTarget(false);

    StatPanelView* view = nullptr;
    switch (statType) {
        case StatType::HP: view = go.AddComponent<HpStatView>(); break;
        case StatType::Attack: view = go.AddComponent<AttackStatView>(); break;
        // Only Armor arrives here, since stats without a look were turned away above.
        default: view = go.AddComponent<ArmorStatView>(); break;
    }
    // The view is created after its nodes, so the fields collected along the way are handed over
    // here. OnViewInit binds the labels it finds in them, so they must be filled before it runs.
    fields.Fill(*view);
    return view;
}

}  // namespace Zorvale
