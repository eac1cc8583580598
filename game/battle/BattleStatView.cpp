// The battle stat panel's refreshes and its two layouts: the player's panel along the bottom, the
// enemy's card in the top-left corner.
#include "game/battle/BattleStatView.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "game/battle/BattleController.h"
#include "game/battle/PetBattleModel.h"
#include "game/data/ConfigManager.h"
#include "game/data/EvolutionConfig.h"
#include "game/data/ZVConfig.h"
#include "game/models/PetModel.h"
#include "game/shell/Palette.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

using engine::Vec2;
using KLOFramework::KLOHelper;
using KLOFramework::MVC::DataChangedEvent;
using KLOFramework::MVC::DataChangedListener;
using KLOFramework::MVC::EventBase;

namespace {

using namespace UiAnchor;

// The two panels, in screen pixels. The player's runs along the bottom of the screen under its pet:
// name and level with the ready tag, the HP bar, attack, armor and the expected damage, the gauge at full
// size. The enemy's is a compact card in the top-left corner, clear of the enemy standing high on the right
// whatever its form's size: the same rows narrower, the expected damage on its own row, the gauge at under
// half size, and the ready tag and the bonus hanging under the card. Each gauge leaves room on its right for the
// power's number. The gauge frame's art is 624 x 96 with 12
// wells of 40 x 52, well i at x 28 + 48 i, y 20 from its top left; its fill spans the wells exactly.
struct Spot {
    // The offset runs from the parent's anchor point to the piece's centre, with y growing
    // upwards: {-96, -30} from the top right puts the centre 96 px left of that corner and 30 px
    // below it.
    Vec2 anchor;
    Vec2 offset;
    Vec2 size;
};

struct PanelLayout {
    Vec2 edge;  // the canvas point the panel hangs from
    Vec2 offset;
    Vec2 size;
    Spot name, level, ready, hpBar, attackIcon, attack, armorIcon, armor, damage, gauge, power, bonus, dice, icon;
    float gaugeScale;
    int nameFont, levelFont, hpFont, statFont, damageFont, powerFont, bonusFont;
    engine::Text::Alignment damageAlignment;
    // Whose panel it is: a tab over its top edge, above the name, so "Actual Damage" reads as this pet's.
    Spot owner;
    const char* ownerCaption;
    const char* ownerTab;
    int ownerFont;
};

constexpr Vec2 kIconSize{44.f, 44.f};
constexpr Vec2 kHpIconOffset{-8.f, 0.f};
constexpr Vec2 kGaugeSize{624.f, 96.f};
// The glow is 48 px larger than the frame both ways, so it shows as a 24 px rim around it.
constexpr Vec2 kGlowSize{672.f, 144.f};
constexpr Vec2 kStepSize{40.f, 52.f};
constexpr float kFirstWellX = 28.f;
constexpr float kWellStep = 48.f;
constexpr float kWellTop = 20.f;
// Twelve wells without the gap after the last: 11 x 48 + 40 = 568 px.
constexpr Vec2 kStepsSize{568.f, 52.f};
constexpr Vec2 kMarkerSize{8.f, 8.f};
constexpr int kReadyFont = 24;

const PanelLayout kUserLayout{
    UiAnchor::kBottom, {0.f, 274.f}, {688.f, 248.f},
    {UiAnchor::kTopLeft, {174.f, -30.f}, {300.f, 40.f}},
    {UiAnchor::kTopRight, {-232.f, -30.f}, {110.f, 34.f}},
    {UiAnchor::kTopRight, {-96.f, -30.f}, {140.f, 44.f}},
    {UiAnchor::kTop, {20.f, -76.f}, {560.f, 34.f}},
    {UiAnchor::kTopLeft, {40.f, -120.f}, kIconSize},
    {UiAnchor::kTopLeft, {112.f, -120.f}, {96.f, 36.f}},
    {UiAnchor::kTopLeft, {190.f, -120.f}, kIconSize},
    {UiAnchor::kTopLeft, {262.f, -120.f}, {96.f, 36.f}},
    // Ends where the power's number does, clear of the panel's border, with room for a five-digit damage.
    {UiAnchor::kTopRight, {-206.f, -120.f}, {340.f, 34.f}},
    {UiAnchor::kBottom, {-34.f, 54.f}, kGaugeSize},
    {UiAnchor::kBottomRight, {-44.f, 54.f}, {72.f, 64.f}},
    // Above the panel's right half, on the arena floor beside the player's pet.
    {UiAnchor::kTopRight, {-150.f, 26.f}, {260.f, 44.f}},
    // The die stops over the middle of the gauge; the orbs rise from the gauge's left end.
    {UiAnchor::kBottom, {0.f, 150.f}, kMarkerSize},
    {UiAnchor::kBottomLeft, {60.f, 54.f}, kMarkerSize},
    0.9f, 30, 26, 24, 28, 24, 40, 34, engine::Text::Alignment::MiddleRight,
    {UiAnchor::kTopLeft, {88.f, 12.f}, {128.f, 44.f}}, BattleStatView::kUserCaption, "Sprites/Battle/tabYou", 26,
};

const PanelLayout kEnemyLayout{
    UiAnchor::kTopLeft, {188.f, -188.f}, {344.f, 236.f},
    {UiAnchor::kTopLeft, {116.f, -26.f}, {200.f, 34.f}},
    // Room for a three-digit level.
    {UiAnchor::kTopRight, {-60.f, -26.f}, {100.f, 30.f}},
    {UiAnchor::kBottomRight, {-72.f, -26.f}, {124.f, 40.f}},
    {UiAnchor::kTop, {12.f, -62.f}, {280.f, 32.f}},
    {UiAnchor::kTopLeft, {34.f, -98.f}, {36.f, 36.f}},
    {UiAnchor::kTopLeft, {96.f, -98.f}, {80.f, 32.f}},
    {UiAnchor::kTopLeft, {174.f, -98.f}, {36.f, 36.f}},
    {UiAnchor::kTopLeft, {236.f, -98.f}, {80.f, 32.f}},
    {UiAnchor::kTop, {0.f, -132.f}, {320.f, 30.f}},
    {UiAnchor::kBottom, {-18.f, 46.f}, kGaugeSize},
    {UiAnchor::kBottomRight, {-26.f, 46.f}, {44.f, 40.f}},
    {UiAnchor::kBottomLeft, {104.f, -26.f}, {196.f, 40.f}},
    {UiAnchor::kBottom, {0.f, 120.f}, kMarkerSize},
    {UiAnchor::kBottomLeft, {40.f, 46.f}, kMarkerSize},
    0.46f, 24, UiBuild::kSmallFont, UiBuild::kSmallFont, 24, UiBuild::kSmallFont, 26, 26,
    engine::Text::Alignment::MiddleCenter,
    {UiAnchor::kTopLeft, {76.f, 10.f}, {116.f, 40.f}}, BattleStatView::kEnemyCaption, "Sprites/Battle/tabEnemy",
    UiBuild::kSmallFont,
};

// All pieces of a layout pass through here or through the helpers built on it, so a Spot means the
// same thing everywhere.
engine::RectTransform* NodeAt(engine::Engine& e, engine::GameObject& parent, const std::string& name, const Spot& at) {
    return UiBuild::Node(e, parent, name, at.anchor, at.offset, at.size);
}

engine::Text* LabelAt(engine::Engine& e, engine::GameObject& parent, const std::string& name, const Spot& at,
                      const std::string& text, int font,
                      engine::Text::Alignment alignment = engine::Text::Alignment::MiddleCenter) {
    engine::Text* label = UiBuild::Label(NodeAt(e, parent, name, at)->gameObject(), text, font);
    label->SetAlignment(alignment);
    return label;
}

void Icon(engine::Engine& e, engine::GameObject& parent, const std::string& name, const std::string& sprite,
          const Spot& at) {
    engine::Image* image = UiBuild::Image(NodeAt(e, parent, name, at)->gameObject(), sprite);
    // The two layouts give square boxes of different sizes; a sprite that isn't square is fitted
    // inside instead of stretched.
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
}

// The whole panel under root, laid out by one of the two layouts.
void BuildPanel(engine::GameObject& root, const PanelLayout& l) {
    engine::Engine& e = root.engine();
    UiFields<BattleStatView> fields;
    engine::RectTransform::Ensure(root)->Set(l.edge, l.edge, kCentre, l.offset, l.size);
    UiBuild::Image(root, "Sprites/UI/panel")->SetRaycastTarget(false);

    LabelAt(e, root, ZV_FIELD(fields, txtName), l.name, "", l.nameFont, engine::Text::Alignment::MiddleLeft);
    auto* owner = NodeAt(e, root, "imgOwner", l.owner);
    UiBuild::Image(owner->gameObject(), l.ownerTab)->SetRaycastTarget(false);
    UiBuild::Label(UiBuild::Fill(e, owner->gameObject(), "txtOwner")->gameObject(), l.ownerCaption, l.ownerFont);
    auto* levelTag = NodeAt(e, root, "levelTag", l.level);
    UiBuild::Image(levelTag->gameObject(), "", Palette::kLevelTag)->SetRaycastTarget(false);
    UiBuild::Label(UiBuild::Fill(e, levelTag->gameObject(), ZV_FIELD(fields, txtLevel))->gameObject(), "Lv.1",
                   l.levelFont);

    auto* ready = NodeAt(e, root, ZV_FIELD(fields, goReady), l.ready);
    UiBuild::Image(ready->gameObject(), "Sprites/UI/btnGreen")->SetRaycastTarget(false);
    UiBuild::Label(UiBuild::Fill(e, ready->gameObject(), "txtReady")->gameObject(), "READY", kReadyFont);
    ready->gameObject().SetActive(false);

    auto* hpBar = NodeAt(e, root, ZV_FIELD(fields, sldHp), l.hpBar);
    UiBuild::Bar(e, hpBar->gameObject(), "Sprites/UI/barBg", "fill", "Sprites/UI/barFillHp", 1.f);
    UiBuild::Label(UiBuild::Fill(e, hpBar->gameObject(), ZV_FIELD(fields, txtHp))->gameObject(), "0/0", l.hpFont);
    Icon(e, hpBar->gameObject(), "imgHp", "Sprites/UI/heart", {kLeft, kHpIconOffset, kIconSize});

    Icon(e, root, "imgAttack", "Sprites/UI/sword", l.attackIcon);
    LabelAt(e, root, ZV_FIELD(fields, txtAttack), l.attack, "0", l.statFont, engine::Text::Alignment::MiddleLeft);
    Icon(e, root, "imgArmor", "Sprites/UI/shield", l.armorIcon);
    LabelAt(e, root, ZV_FIELD(fields, txtArmor), l.armor, "0", l.statFont, engine::Text::Alignment::MiddleLeft);
    LabelAt(e, root, ZV_FIELD(fields, txtDamage), l.damage, "", l.damageFont, l.damageAlignment);

    // The gauge: the glow behind it, the frame, the empty steps and the fill.
    auto* gauge = NodeAt(e, root, "gauge", l.gauge);
    gauge->transform().SetLocalScale({l.gaugeScale, l.gaugeScale, 1.f});
    engine::GameObject& g = gauge->gameObject();
    auto* glow = UiBuild::Node(e, g, ZV_FIELD(fields, goEffect), kCentre, {}, kGlowSize);
    UiBuild::Image(glow->gameObject(), "Sprites/Battle/gaugeGlow")->SetRaycastTarget(false);
    glow->gameObject().SetActive(false);
    UiBuild::Image(UiBuild::Fill(e, g, "imgGaugeFrame")->gameObject(), "Sprites/Battle/gaugeFrame")
        ->SetRaycastTarget(false);
    for (int i = 0; i < ZVConfig::CONST::MAX_POWER; ++i) {
        const Vec2 at{kFirstWellX + kWellStep * static_cast<float>(i) + kStepSize.x / 2.f,
                      -(kWellTop + kStepSize.y / 2.f)};
        std::string name = "step";
        name += std::to_string(i);
        UiBuild::Image(UiBuild::Node(e, g, name, kTopLeft, at, kStepSize)->gameObject(),
                       "Sprites/Battle/gaugeEmpty")
            ->SetRaycastTarget(false);
    }
    const Vec2 stepsAt{kFirstWellX + kStepsSize.x / 2.f, -(kWellTop + kStepsSize.y / 2.f)};
    auto* steps = UiBuild::Node(e, g, ZV_FIELD(fields, imgPower), kTopLeft, stepsAt, kStepsSize);
    engine::Image* power = UiBuild::Image(steps->gameObject(), "Sprites/Battle/gaugeSteps");
    power->SetType(engine::Image::Type::Filled);
    power->SetFillMethod(engine::Image::FillMethod::Horizontal);
    power->SetFillAmount(0.f);
    power->SetRaycastTarget(false);
    LabelAt(e, root, ZV_FIELD(fields, txtPower), l.power, "0", l.powerFont);

    engine::Text* bonus = LabelAt(e, root, ZV_FIELD(fields, txtBonus), l.bonus, BattleStatView::kBonusText, l.bonusFont);
    bonus->SetColor(Palette::kBonusText);
    bonus->gameObject().SetActive(false);

    NodeAt(e, root, ZV_FIELD(fields, posDice), l.dice);
    NodeAt(e, root, ZV_FIELD(fields, posIcon), l.icon);

    fields.Fill(*root.AddComponent<BattleStatView>());
}

}  // namespace

// Both models are stored before the refresh, because the name and level need the two together.
// Before the view is initialised they are merely kept. Nothing has to be unsubscribed when the
// model changes: the listeners compare each sender with the current one, so an earlier model is
// ignored from here on.
void BattleStatView::Set(std::shared_ptr<PetBattleModel> battleModel, std::shared_ptr<PetModel> petModel) {
    _battleModel = std::move(battleModel);
    _model = std::move(petModel);
    if (IsInited()) NotifyAllDataChanged();
}

// The opponent of the pet shown here, whichever side this panel is on. Of its data the refreshes
// use just the armor, for the expected damage.
void BattleStatView::SetEnemy(std::shared_ptr<PetBattleModel> battleModel, std::shared_ptr<PetModel> petModel) {
    _battleEnemyModel = std::move(battleModel);
    _modelEnemy = std::move(petModel);
    if (IsInited()) NotifyAllDataChanged();
}

// This is the power gauge's fill, not the HP slider; nullptr once the image is gone.
engine::Transform* BattleStatView::sldPos() const {
    engine::Image* gauge = imgPower.Get();
    return gauge ? &gauge->transform() : nullptr;
}

engine::Transform* BattleStatView::iconPos() const {
    engine::RectTransform* at = posIcon.Get();
    return at ? &at->transform() : nullptr;
}

engine::Transform* BattleStatView::dicePos() const {
    engine::RectTransform* at = posDice.Get();
    return at ? &at->transform() : nullptr;
}

// The estimate uses the same formula as a real strike, without the critical factor: attack 50
// against armor 10 gives 50 / 1.6 = 31.25, rounded up to 32.
int BattleStatView::ActualDamage(int attack, int armor) { return BattleController::CaculateDamage(false, attack, armor); }

const EvolutionConfigItem::EvolutionStat* BattleStatView::cfg() const {
    const ConfigManager* configs = KLOFramework::Singleton<ConfigManager>::instance();
    // A missing model or config manager gives nullptr without a message, while a pet and level
    // without a row are logged below, since that points at the data.
    if (!_model || !configs || !configs->evolutionConfig) return nullptr;
    const EvolutionConfigItem::EvolutionStat* row = configs->evolutionConfig->GetStat(_model->PetId(), _model->LvHp());
    if (!row)
        engine::Log::Error(KLOHelper::Format("BattleStatView: pet {0} has no evolution row for HP level {1}",
                                             _model->PetId(), _model->LvHp()));
    return row;
}

bool BattleStatView::IsFromOwnModel(const void* sender) const {
    // The sender arrives as a bare address, so the own model is first turned into its ModelBase
    // part: with several base classes that part can have another address than the whole object.
    // Without a model no sender matches.
    return _battleModel && sender == static_cast<const KLOFramework::MVC::ModelBase*>(_battleModel.get());
}

void BattleStatView::RefreshInfo(engine::Text& name) {
    // One key refreshes four labels; the name is the one passed in, the others are looked up and
    // skipped when absent.
    if (!_battleModel || !_model) return;
    // The name belongs to the evolution form, so it follows the HP level, which is also the level
    // shown. Without a row the previous name stays and the other labels still refresh.
    if (const EvolutionConfigItem::EvolutionStat* form = cfg()) name.SetText(form->name);
    if (engine::Text* level = txtLevel.Get()) level->SetText(KLOHelper::Format("Lv.{0}", _model->LvHp()));
    if (engine::Text* attack = txtAttack.Get()) attack->SetText(std::to_string(_battleModel->Attack()));
    if (engine::Text* armor = txtArmor.Get()) armor->SetText(std::to_string(_battleModel->Armor()));
}

void BattleStatView::RefreshHp(engine::Text& label) {
    if (!_battleModel) return;
    // The numbers change at once while the bar slides after them.
    label.SetText(KLOHelper::Format("{0}/{1}", _battleModel->Hp(), _battleModel->MaxHp()));
    engine::Slider* slider = sldHp.Get();
    if (!slider) return;
    // A pet without hit points to lose shows an empty bar rather than a division by zero.
    const int maxHp = _battleModel->MaxHp();
    // The division is done in double, as two integers would give 0 for any pet below full health:
    // 45 of 60 gives 0.75.
    const float ratio = maxHp > 0 ? static_cast<float>(static_cast<double>(_battleModel->Hp()) / maxHp) : 0.f;
    // A slide still under way would pull the bar towards its old goal. The new one starts from the
    // value on screen, so two quick hits read as one continuous drop.
    engine::DoKill(*slider);
    engine::DoTo(
        *slider, [slider] { return slider->Value(); }, [slider](float v) { slider->SetValue(v); }, ratio, kHpSeconds);
}

void BattleStatView::RefreshDamage(engine::Text& label) {
    // The expected damage needs both sides, so the label keeps its text until Set and SetEnemy
    // have both been called.
    if (!_battleModel || !_battleEnemyModel) return;
    label.SetText(KLOHelper::Format("Actual Damage: {0}", ActualDamage(_battleModel->Attack(), _battleEnemyModel->Armor())));
}

void BattleStatView::RefreshPower(engine::Text& label) {
    if (!_battleModel) return;
    label.SetText(std::to_string(_battleModel->Power()));
    engine::Transform& t = label.transform();
    // Killing a pulse halfway leaves the label enlarged, so the scale is put back to 1 before the
    // next one starts; otherwise quick rolls would start from odd sizes.
    engine::DoKill(t);
    t.SetLocalScale({1.f, 1.f, 1.f});
    // Up to the pulse scale, then back to 1. The sequence is given the label's transform as its
    // target, which is what lets the DoKill above find it on the next change.
    engine::CreateSequence()
        .Append(engine::DoScale(t, kPowerPulseScale, kPowerPulseSeconds))
        .Append(engine::DoScale(t, 1.f, kPowerPulseSeconds))
        .SetTarget(engine::TweenTarget(t));
    if (engine::Image* gauge = imgPower.Get()) {
        // The fill also starts from the amount on screen, so it runs backwards when the power
        // drops.
        engine::DoKill(*gauge);
        engine::DoFillAmount(
            *gauge, [gauge] { return gauge->FillAmount(); }, [gauge](float v) { gauge->SetFillAmount(v); },
            _battleModel->PercentPower(), kPowerFillSeconds);
    }
}

void BattleStatView::ShowEffect(engine::GameObject& effect, bool full) {
    // Read before SetActive overwrites it: only the change between hidden and shown may start or
    // stop the pulse.
    const bool wasShown = effect.ActiveSelf();
    effect.SetActive(full);
    engine::Image* glow = effect.GetComponent<engine::Image>();
    // A refresh that leaves the state as it was returns here, so a running pulse isn't thrown back
    // to its start by each notification at full power.
    if (!glow || full == wasShown) return;
    // The pulse loops without end, so it has to be killed when the glow hides.
    engine::DoKill(*glow);
    if (!full) return;
    engine::Color c = glow->GetColor();
    // The last pulse may have been stopped at any alpha. Starting at 1 gives the full swing down
    // to kGlowLowAlpha and back.
    c.a = 1.f;
    glow->SetColor(c);
    engine::DoFade(
        *glow, [glow] { return glow->GetColor(); }, [glow](engine::Color v) { glow->SetColor(v); }, kGlowLowAlpha,
        kGlowPulseSeconds)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

// Binding has two halves: first each key gets a widget and a refresh, then each model property
// gets the keys it affects. A change of Power thus travels from the model's event through the
// sender check to NotifyDataChanged and on to the refresh of that key. A key misspelt in one half
// leaves its widget unrefreshed by the event.
void BattleStatView::OnViewInit() {
    AddDataKeyListen<engine::GameObject>("goReady-active", goReady.Get(), [this](engine::GameObject& go, const EventBase&) {
        if (_battleModel) go.SetActive(_battleModel->IsReady());
    });
    AddDataKeyListen<engine::Text>("info-text", txtName.Get(),
                                   [this](engine::Text& label, const EventBase&) { RefreshInfo(label); });
    AddDataKeyListen<engine::Text>("txtHp-text", txtHp.Get(),
                                   [this](engine::Text& label, const EventBase&) { RefreshHp(label); });
    AddDataKeyListen<engine::Text>("txtDamage-text", txtDamage.Get(),
                                   [this](engine::Text& label, const EventBase&) { RefreshDamage(label); });
    AddDataKeyListen<engine::Text>("txtBonus-text", txtBonus.Get(), [this](engine::Text& label, const EventBase&) {
        // The bonus depends on the exact maximum, as the glow does, so both appear and vanish on
        // the same change.
        if (_battleModel) label.gameObject().SetActive(_battleModel->Power() == ZVConfig::CONST::MAX_POWER);
    });
    AddDataKeyListen<engine::GameObject>("goEffect-active", goEffect.Get(),
                                         [this](engine::GameObject& go, const EventBase&) {
                                             if (_battleModel)
                                                 ShowEffect(go, _battleModel->Power() == ZVConfig::CONST::MAX_POWER);
                                         });
    AddDataKeyListen<engine::Text>("txtPower-text", txtPower.Get(),
                                   [this](engine::Text& label, const EventBase&) { RefreshPower(label); });

    // Both pets' models announce on the same type: each panel hears only its own pet.
    auto onOwn = [this](std::initializer_list<const char*> keys) {
        // The keys are copied into strings because the array behind an initializer_list ends with
        // the call, while the callback lives on and holds its own copy.
        std::vector<std::string> names(keys.begin(), keys.end());
        return DataChangedListener::Callback([this, names](const DataChangedEvent& e) {
            if (!IsFromOwnModel(e.sender())) return;
            for (const std::string& key : names) NotifyDataChanged(key);
        });
    };
    // One change of power moves the number, the gauge, the glow and the bonus. No model event is
    // tied here to "info-text" or "txtDamage-text"; Set and SetEnemy refresh those.
    ListenDataChanged(PetBattleModel::dataChangedEvent, "Power",
                      onOwn({"goEffect-active", "txtPower-text", "txtBonus-text"}));
    ListenDataChanged(PetBattleModel::dataChangedEvent, "IsReady", onOwn({"goReady-active"}));
    ListenDataChanged(PetBattleModel::dataChangedEvent, "Hp", onOwn({"txtHp-text"}));
}

engine::Template BattleStatView::BuildUserTemplate() {
    // The layout is a constant of this namespace, so the builder can use it without a capture,
    // however late the template is instantiated.
    return {"BattleStatUser", [](engine::GameObject& root) { BuildPanel(root, kUserLayout); }};
}

engine::Template BattleStatView::BuildEnemyTemplate() {
    // The same builder as the player's, so a row added to BuildPanel appears in both panels and
    // needs a spot in both layouts.
    return {"BattleStatEnemy", [](engine::GameObject& root) { BuildPanel(root, kEnemyLayout); }};
}

}  // namespace Zorvale
