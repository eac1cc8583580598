// The quest row and its template.
#include "game/progression/popups/QuestItemView.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "game/data/ConfigManager.h"
#include "game/data/QuestConfig.h"
#include "game/models/QuestModel.h"
#include "game/progression/QuestController.h"
#include "game/progression/popups/PopupTransition.h"
#include "game/shell/Palette.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

using KLOFramework::KLOHelper;
using KLOFramework::Singleton;
using KLOFramework::MVC::DataChangedEvent;
using KLOFramework::MVC::EventBase;

namespace {

using namespace UiAnchor;
// The row art: 572 x 148 with its badge well centred 74 px from the left, 4 px above the middle.
constexpr engine::Vec2 kRowSize{572.f, 148.f};
constexpr engine::Vec2 kIconOffset{74.f, 4.f};
constexpr engine::Vec2 kIconSize{96.f, 96.f};
// Name and description share a left edge beside the badge; the right column holds the reward above
// the bar or the claim button.
constexpr float kTextLeft = 138.f;
constexpr float kTextWidth = 236.f;
// A box is placed by its centre, so half the width is added to the left edge: 138 + 118 = 256. The
// text ends at 374, and the right column begins at 572 - 184 = 388.
constexpr engine::Vec2 kNameOffset{kTextLeft + kTextWidth / 2.f, 34.f};
constexpr engine::Vec2 kNameSize{kTextWidth, 40.f};
constexpr int kNameFont = 28;
constexpr engine::Vec2 kDescOffset{kTextLeft + kTextWidth / 2.f, -20.f};
constexpr engine::Vec2 kDescSize{kTextWidth, 64.f};
constexpr int kDescFont = UiBuild::kSmallFont;
// The boxes of the right column count from here. The bar and the claim button, both 168 wide, run
// from 184 to 16 units left of the edge.
constexpr float kColumnX = -100.f;  // from the right edge
constexpr engine::Vec2 kCreditOffset{kColumnX - 40.f, 34.f};
constexpr engine::Vec2 kCreditSize{44.f, 44.f};
// The amount's box begins 118 units from the right edge, exactly where the credit icon ends, so a
// change to one offset or width needs the other checked.
constexpr engine::Vec2 kAmountOffset{kColumnX + 30.f, 34.f};
constexpr engine::Vec2 kAmountSize{96.f, 40.f};
constexpr int kAmountFont = 30;
constexpr engine::Vec2 kBarOffset{kColumnX, -26.f};
constexpr engine::Vec2 kBarSize{168.f, 40.f};
constexpr int kProgressFont = UiBuild::kSmallFont;
constexpr engine::Vec2 kClaimOffset{kColumnX, -24.f};
constexpr engine::Vec2 kClaimSize{168.f, 74.f};
constexpr int kClaimFont = 28;

// Indexed by the number of the quest type, so the order must match that enum; a new type needs its
// icon at the same position.
constexpr const char* kIcons[] = {"Sprites/Quest/iconPetLevel", "Sprites/Quest/iconWatchAds",
                                  "Sprites/Quest/iconPlayBattle", "Sprites/Quest/iconWinBattle",
                                  "Sprites/Quest/iconRoll12", "Sprites/Quest/iconFeed"};

// The listeners hear changes of every quest model, so each row has to pick out its own. The cast
// to the base makes both sides the same pointer type before the addresses are compared, and a row
// without a model matches nothing.
bool FromModel(const DataChangedEvent& e, const QuestModel* model) {
    return model && e.sender() == static_cast<const KLOFramework::MVC::ModelBase*>(model);
}

engine::Text* InkLabel(engine::Engine& e, engine::GameObject& parent, const char* name, engine::Vec2 anchor,
                       engine::Vec2 offset, engine::Vec2 size, int fontSize, engine::Text::Alignment align) {
    auto* node = UiBuild::Node(e, parent, name, anchor, offset, size);
    engine::Text* label = UiBuild::Label(node->gameObject(), "", fontSize);
    label->SetOutline(false);
    label->SetColor(Palette::kInkText);
    label->SetAlignment(align);
    return label;
}

}  // namespace

// Drops the cached config row along with the old model, so the next Config call looks up the new
// quest. The texts and the icon are written in OnViewInit, so this has to come before it.
void QuestItemView::Init(std::shared_ptr<QuestModel> questModel) {
    model_ = questModel;
    _questConfig = nullptr;
    configLooked_ = false;
}

// Looks the row up once and remembers even a failure, so a missing row is logged once and not at
// each progress update. The first call must therefore come when the app and its configs are in
// place: a null found too early stays until Init.
const QuestConfigItem* QuestItemView::Config() {
    if (configLooked_) return _questConfig;
    configLooked_ = true;
    const QuestModel* model = Model();
    const ZVGame* game = app();
    const ConfigManager* configs = game ? game->configs() : nullptr;
    if (model && configs && configs->questConfig) _questConfig = configs->questConfig->GetConfig(model->Id());
    if (!_questConfig) {
        std::string message = "QuestItemView: quest ";
        message.append(model ? std::to_string(model->Id()) : std::string("(none)"))
            .append(" has no row in the quest table; the row shows no quest");
        engine::Log::Error(message);
    }
    return _questConfig;
}

QuestController* QuestItemView::Controller() const { return Singleton<QuestController>::instance(); }

// With a target of 3, "Win {0} battles" first becomes the same text with colour tags around {0},
// and then the 3 is put in. A template without a placeholder passes through with no colour.
std::string QuestItemView::Describe(const std::string& descTemplate, int target) {
    std::string coloured = "<color=";
    coloured.append(kTargetColour).append(">{0}</color>");
    std::string marked;
    // Every placeholder of the template gets the colour, then the target fills them all.
    for (size_t at = 0;;) {
        size_t found = descTemplate.find("{0}", at);
        if (found == std::string::npos) {
            marked.append(descTemplate, at, std::string::npos);
            break;
        }
        marked.append(descTemplate, at, found - at).append(coloured);
        // Steps over the three characters of the placeholder. The search runs on the template and
        // not on the text being built, so the placeholder inside the added tags is not found
        // again.
        at = found + 3;
    }
    return KLOHelper::Format(marked, target);
}

// Built from the object's name. OnViewInit takes the key once and uses that copy for both binding
// and notifying, so a later rename cannot separate the two.
std::string QuestItemView::VisibilityKey() const {
    std::string key = gameObject().Name();
    key.append("-active");
    return key;
}

void QuestItemView::OnViewInit() {
    const QuestConfigItem* row = Config();
    const QuestModel* model = Model();
    if (engine::Image* icon = imgIcon.Get()) {
        // Without a config row the index is -1, which takes the same path as a type beyond the
        // icon list: the icon is left blank.
        const int index = row ? static_cast<int>(row->questType) : -1;
        if (index >= 0 && index < static_cast<int>(sprIcons.size())) {
            icon->SetSprite(sprIcons[static_cast<size_t>(index)]);
        } else {
            // Logged only when there is a row, since Config has already reported a missing one.
            if (row)
                engine::Log::Error(KLOHelper::Format("QuestItemView: no icon for quest type {0} in the row template",
                                                     row->questType));
            icon->SetSprite("");
        }
    }
    const ConfigManager* configs = app() ? app()->configs() : nullptr;
    if (engine::Text* t = txtAmount.Get()) t->SetText(row ? KLOHelper::Format("{0}", row->reward) : "");
    if (engine::Text* t = txtName.Get()) t->SetText(row && configs ? configs->GetQuestName(row->questType) : "");
    // The target goes into the lookup of the description and again into Describe, which fills the
    // placeholders with it.
    if (engine::Text* t = txtDesc.Get())
        t->SetText(row && configs ? Describe(configs->GetQuestDesc(row->questType, row->value), row->value) : "");

    // The model events do not touch the widgets directly. They notify a key, and the function
    // bound to that key reads the model's present state, so several changes in a row still end in
    // the right picture.
    AddDataKeyListen<engine::Slider>("sldProgress-value", sldProgress.Get(),
                                     [this](engine::Slider& slider, const EventBase&) { ShowProgress(slider); });
    const std::string visibility = VisibilityKey();
    AddDataKeyListen<engine::GameObject>(visibility, &gameObject(), [this](engine::GameObject& go, const EventBase&) {
        const QuestModel* quest = Model();
        // A claimed quest hides its whole row, and so does a row that has no quest.
        go.SetActive(quest && !quest->IsClaim());
    });
    ListenDataChanged(QuestModel::dataChangedEvent, "Counter", [this](const DataChangedEvent& e) {
        if (FromModel(e, Model())) NotifyDataChanged("sldProgress-value");
    });
    ListenDataChanged(QuestModel::dataChangedEvent, "IsClaim", [this, visibility](const DataChangedEvent& e) {
        if (FromModel(e, Model())) NotifyDataChanged(visibility);
    });

    engine::Ref<QuestItemView> self(this);
    if (engine::Button* b = btnClaim.Get())
        b->onClick().AddListener([self] {
            if (QuestItemView* view = self.Get()) view->OnClaim();
        });
    if (!model) engine::Log::Error("QuestItemView: a row without a quest; it shows nothing");
}

// Draws either the bar or the claim button, never both, as they share one place. With a target of
// 5, a count of 4 shows the bar with 4/5, and a count of 5 swaps it for the button.
void QuestItemView::ShowProgress(engine::Slider& slider) {
    const QuestModel* model = Model();
    const QuestConfigItem* row = Config();
    const QuestController* controller = Controller();
    const int count = model && controller ? controller->GetCounter(model->Id()) : 0;
    const int target = row ? row->value : 0;
    float p = model ? model->Progress() : 0.f;
    // Lifts a very small fill to the least visible one, so the first bit of progress can be seen.
    // Zero stays zero, and an untouched quest keeps an empty bar.
    if (p > 0.f && p < kMinFill) p = kMinFill;
    // Set without notifying, so drawing the progress is not taken for a change made by the player.
    slider.SetValueWithoutNotify(p);
    if (engine::Text* t = txtProgress.Get()) t->SetText(KLOHelper::Format("{0}/{1}", count, target));
    // The row is tested as well because without one the target is 0, and a count of 0 would pass
    // as reached.
    const bool reached = row && count >= target;
    slider.gameObject().SetActive(!reached);
    if (engine::Button* b = btnClaim.Get()) b->gameObject().SetActive(reached);
}

// Plays the row's exit first and pays when it ends: the content fades while the row slides left,
// then FinishClaim calls the controller. OnDestroy covers the case where the row goes away before
// the slide is done.
void QuestItemView::OnClaim() {
    // The mended fault: without this a second tap during the slide would start a second claim.
    if (claiming_) return;
    QuestModel* model = Model();
    QuestController* controller = Controller();
    // Asked before claiming_ is raised, so a tap that cannot be honoured yet leaves the row ready
    // for the next one.
    if (!model || !controller || !controller->IsCanClaim(model->Id())) {
        if (!controller) engine::Log::Error("QuestItemView: no QuestController; the claim waits");
        return;
    }
    claiming_ = true;
    if (engine::Button* b = btnClaim.Get()) b->SetInteractable(false);
    PopupTransition::PlayEffect(AudioType::PopupClose);
    PopupTransition::PlayEffect(AudioType::GetItem);
    if (engine::CanvasGroup* group = cvgContent.Get()) {
        group->SetInteractable(false);
        engine::CanvasGroup* g = group;
        engine::DoFade(
            *group, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, 0.f, kClaimSeconds)
            .SetEase(engine::EaseType::Linear);
    }
    engine::Ref<QuestItemView> self(this);
    engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    // With nothing to slide there is no tween to end the claim, so it is paid at once.
    if (!rect) {
        FinishClaim();
        return;
    }
    // The target is one full width to the left, x = -572 for a row of the template's size. The
    // setter reads the current y at each step, so MoveToY can shift the row at the same time.
    engine::DoTo(
        *rect, [rect] { return rect->AnchoredPosition().x; },
        [rect](float x) { rect->SetAnchoredPosition({x, rect->AnchoredPosition().y}); }, -rect->Size().x,
        kClaimSeconds)
        .SetEase(engine::EaseType::Linear)
        .OnComplete([self] {
            if (QuestItemView* view = self.Get()) view->FinishClaim();
        });
}

// Moves the row to a new height, at once when seconds is zero or less. An earlier move is killed
// in both cases, or it would drag the row back to its old target.
void QuestItemView::MoveToY(float y, float seconds) {
    move_.Kill();
    engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    if (seconds <= 0.f) {
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
        return;
    }
    // Only y: the claim's own tween owns x.
    move_ = engine::DoTo(
        *rect, [rect] { return rect->AnchoredPosition().y; },
        [rect](float v) { rect->SetAnchoredPosition({rect->AnchoredPosition().x, v}); }, y, seconds);
}

// Reached from the end of the slide, from a row that cannot slide and from OnDestroy, so it has to
// bear repeated calls. A row destroyed without a claim stops at the first check and pays nothing.
void QuestItemView::FinishClaim() {
    if (!claiming_ || paid_) return;
    // Raised before ClaimQuest, because the claim may change the list and destroy this row, which
    // would lead back here through OnDestroy.
    paid_ = true;
    QuestModel* model = Model();
    QuestController* controller = Controller();
    if (!model) return;
    if (!controller) {
        std::string message = "QuestItemView: no QuestController to pay quest ";
        message.append(std::to_string(model->Id())).append("; it stays claimable");
        engine::Log::Error(message);
        return;
    }
    controller->ClaimQuest(*model);
}

// Closing the list during the slide must not cost the player the reward, so a claim under way is
// paid here. It comes before the base class's own clean-up, while the view can still reach its
// model.
void QuestItemView::OnDestroy() {
    FinishClaim();
    View<ZVGame>::OnDestroy();
}

// The root is what slides and what the list places; the content group under it is what fades.
// OnClaim relies on that split when it runs both tweens at once.
engine::Template QuestItemView::BuildTemplate() {
    return {"QuestItem", [](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                UiFields<QuestItemView> fields;
                engine::RectTransform::Ensure(root)->SetSizeDelta(kRowSize);
                auto* group = UiBuild::Fill(e, root, ZV_FIELD(fields, cvgContent));
                engine::GameObject& p = group->gameObject();
                p.AddComponent<engine::CanvasGroup>();
                // The card takes the drags that start on it, so the list scrolls under the finger anywhere.
                UiBuild::Image(p, "Sprites/Quest/row");

                auto* icon = UiBuild::Node(e, p, ZV_FIELD(fields, imgIcon), kLeft, kIconOffset, kIconSize);
                // Left without a sprite here, as the quest type is known only when OnViewInit
                // runs.
                UiBuild::Image(icon->gameObject(), "")->SetRaycastTarget(false);

                using Align = engine::Text::Alignment;
                InkLabel(e, p, ZV_FIELD(fields, txtName), kLeft, kNameOffset, kNameSize, kNameFont, Align::MiddleLeft);
                InkLabel(e, p, ZV_FIELD(fields, txtDesc), kLeft, kDescOffset, kDescSize, kDescFont, Align::UpperLeft)
                    ->SetWordWrap(true);

                auto* credit = UiBuild::Node(e, p, "imgCredit", kRight, kCreditOffset, kCreditSize);
                UiBuild::Image(credit->gameObject(), "Sprites/UI/foodCredit")->SetRaycastTarget(false);
                InkLabel(e, p, ZV_FIELD(fields, txtAmount), kRight, kAmountOffset, kAmountSize, kAmountFont,
                         Align::MiddleLeft);

                auto* bar = UiBuild::Node(e, p, ZV_FIELD(fields, sldProgress), kRight, kBarOffset, kBarSize);
                UiBuild::Bar(e, bar->gameObject(), "Sprites/UI/barBg", "fill", "Sprites/UI/barFill", 0.f);
                // The label is a child of the bar, so it disappears together with it when
                // ShowProgress brings up the button. The text is a filler until then.
                UiBuild::Label(UiBuild::Fill(e, bar->gameObject(), ZV_FIELD(fields, txtProgress))->gameObject(),
                               "0/0", kProgressFont);

                auto* claim = UiBuild::Node(e, p, ZV_FIELD(fields, btnClaim), kRight, kClaimOffset, kClaimSize);
                auto* claimImage = UiBuild::Image(claim->gameObject(), "Sprites/Quest/btnClaim");
                auto* button = claim->gameObject().AddComponent<engine::Button>();
                button->SetTargetGraphic(claimImage);
                UiBuild::Label(UiBuild::Fill(e, claim->gameObject(), "txtClaim")->gameObject(), "Claim", kClaimFont);
                // Starts hidden, in line with an unfinished quest; ShowProgress decides from then
                // on.
                claim->gameObject().SetActive(false);

                auto* view = root.AddComponent<QuestItemView>();
                fields.Fill(*view);
                // The icons are copied into the view, and OnViewInit checks its index against that
                // copy and not against the table above.
                view->sprIcons.assign(std::begin(kIcons), std::end(kIcons));
            }};
}

}  // namespace Zorvale
