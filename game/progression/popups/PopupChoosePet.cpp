// The pet choice popup and its template.
#include "game/progression/popups/PopupChoosePet.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Singleton.h"
#include "game/data/ZVConfig.h"
#include "game/models/ModelManager.h"
#include "game/progression/ChoosePetController.h"
#include "game/progression/popups/PetChooseView.h"
#include "game/progression/popups/PopupTransition.h"
#include "game/shell/Palette.h"
#include "game/shell/PopupManager.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"
#include "game/training/GameController.h"

namespace Zorvale {

using KLOFramework::Singleton;
using KLOFramework::MVC::EventBase;

namespace {

using namespace UiAnchor;
// The frame is drawn at its own size; its inner well runs from 120 px below the top to 70 px above the
// bottom.
constexpr engine::Vec2 kFrameSize{600.f, 800.f};
constexpr engine::Vec2 kRibbonOffset{0.f, -6.f};
constexpr engine::Vec2 kRibbonSize{480.f, 120.f};
constexpr int kTitleFontSize = 38;
constexpr engine::Vec2 kHintOffset{0.f, -128.f};
constexpr engine::Vec2 kHintSize{520.f, 40.f};
constexpr int kHintFontSize = 24;
constexpr engine::Vec2 kPetParentOffset{0.f, 0.f};
constexpr engine::Vec2 kPetParentSize{520.f, 440.f};
// The pitch between card centres. Three columns span 3 * 172 = 516 and two rows 2 * 210 = 420,
// which fits the 520 by 440 parent; a third row would need 630 and run out of it.
constexpr engine::Vec2 kCardSpacing{172.f, 210.f};
constexpr engine::Vec2 kConfirmOffset{0.f, 125.f};
constexpr engine::Vec2 kConfirmSize{280.f, 104.f};
constexpr int kConfirmFontSize = 36;
// Both must stay in step with the button's interactable flag: the template starts on the grey one,
// and the key bound in OnViewInit swaps them from then on.
constexpr const char* kConfirmOn = "Sprites/UI/btnGreen";
constexpr const char* kConfirmOff = "Sprites/UI/btnGrey";

}  // namespace

// A missing game, model manager or choice model counts as no selection, so callers need no null
// checks of their own. Both the look of the confirm button and OnConfirm ask here, which keeps
// them from disagreeing.
bool PopupChoosePet::HasSelection() const {
    ZVGame* game = app();
    const ModelManager* models = game ? game->models() : nullptr;
    return models && models->petChooseModel && models->petChooseModel->PetId() != PetChooseModel::NONE;
}

void PopupChoosePet::OnViewInit() {
    LoadCards();
    // The click listener holds this handle and resolves it at each tap, so a tap that finds no
    // popup behind it does nothing.
    engine::Ref<PopupChoosePet> self(this);
    if (engine::Button* confirm = btnConfirm.Get())
        confirm->onClick().AddListener([self] {
            if (PopupChoosePet* popup = self.Get()) popup->OnConfirm();
        });
    AddDataKeyListen<engine::Button>(
        "btnConfirm-interactable", btnConfirm.Get(),
        [this](engine::Button& button, const EventBase&) {
            // One answer drives both the flag and the sprite, worked out afresh from the model
            // each time the choice model reports a change.
            const bool on = HasSelection();
            button.SetInteractable(on);
            if (auto* image = button.gameObject().GetComponent<engine::Image>())
                image->SetSprite(on ? kConfirmOn : kConfirmOff);
        },
        {PetChooseModel::dataChangedEvent});
    Open();
}

// Makes one card per entry of FIRST_PETS and lays them out as a grid around the parent's centre.
// Without the card template it logs and returns, and the popup still opens, only empty.
void PopupChoosePet::LoadCards() {
    cards_.clear();
    const std::string path = PopupManager::TemplatePath(&PopupAssets::petChooseTemplate, PetChooseView::kTemplatePath);
    const engine::Template* tmpl = engine().FindTemplate(path);
    if (!tmpl) {
        engine::Log::Error("PopupChoosePet: no pet card template at \"" + path + "\"; no cards shown");
        return;
    }
    engine::RectTransform* parent = petParent.Get();
    const auto& ids = ZVConfig::CONST::FIRST_PETS;
    const int count = static_cast<int>(ids.size());
    // Division rounded up: 3 pets give 5 / 3 = 1 row, 4 give 6 / 3 = 2, and none give 0, in which
    // case the loop below does not run.
    const int rows = (count + kCardsPerRow - 1) / kCardsPerRow;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* card = engine().Instantiate(*tmpl);
        card->SetName("card@" + ids[i]);
        auto* view = card->GetComponent<PetChooseView>();
        if (view) {
            // Each card gets a model of its own holding its pet id; the current choice is read
            // elsewhere, from the model manager's petChooseModel.
            view->Set(std::make_shared<PetChooseModel>(ids[i]));
            cards_.emplace_back(view);
        }
        if (!parent) continue;
        card->transform().SetParent(&parent->transform(), true);
        // Rows of kCardsPerRow, centred in the parent; the last row centres what it holds.
        const int row = i / kCardsPerRow;
        // With 4 pets, row 0 is not the last and holds 3, while row 1 holds 4 - 1 * 3 = 1.
        const int inRow = row + 1 < rows ? kCardsPerRow : count - row * kCardsPerRow;
        const int col = i % kCardsPerRow;
        // Columns spread evenly about 0: three cards stand at -172, 0 and 172, two at -86 and 86,
        // a single one at 0.
        const float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) * 0.5f) * kCardSpacing.x;
        // The first row gets the highest y: two rows stand at 105 and -105, a single row at 0.
        const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * kCardSpacing.y;
        if (auto* rect = card->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({x, y});
    }
}

// The selection is checked again here rather than trusting the button state, and closing_ keeps a
// second tap during the closing animation from choosing a pet twice. The pet is made before the
// board is loaded. A missing controller is logged and its step skipped, so the popup closes either
// way.
void PopupChoosePet::OnConfirm() {
    if (closing_ || !HasSelection()) return;
    PopupTransition::PlayEffect(AudioType::Button);
    if (ChoosePetController* controller = Singleton<ChoosePetController>::instance())
        controller->ChoosePet();
    else
        engine::Log::Error("PopupChoosePet: no ChoosePetController in the scene; no pet made");
    if (GameController* game = Singleton<GameController>::instance())
        game->LoadTraining();
    else
        engine::Log::Error("PopupChoosePet: no GameController in the scene; the board is not loaded");
    Close();
}

void PopupChoosePet::Open() { PopupTransition::OpenScaled(content.Get()); }

// closing_ goes along because nothing else in this class changes it, and OnConfirm depends on it
// to ignore taps once closing has begun.
void PopupChoosePet::Close() { PopupTransition::CloseScaled(gameObject(), content.Get(), closing_); }

engine::Template PopupChoosePet::BuildTemplate() {
    return {"PopupChoosePet", [](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                UiFields<PopupChoosePet> fields;
                auto* panel = PopupTransition::BuildScaledFrame(root, ZV_FIELD(fields, content),
                                                                "Sprites/UI/popupFrame", kFrameSize);

                UiBuild::TitleRibbon(e, panel->gameObject(), "Sprites/UI/ribbon", "Choose your pet", kTitleFontSize,
                                     kTop, kRibbonOffset, kRibbonSize);

                auto* hint = UiBuild::Node(e, panel->gameObject(), "txtHint", kTop, kHintOffset, kHintSize);
                engine::Text* hintLabel = UiBuild::Label(hint->gameObject(), "Tap a pet, then confirm", kHintFontSize);
                hintLabel->SetOutline(false);
                hintLabel->SetColor(Palette::kInkText);

                engine::GameObject& p = panel->gameObject();
                UiBuild::Node(e, p, ZV_FIELD(fields, petParent), kCentre, kPetParentOffset, kPetParentSize);

                auto* confirm =
                    UiBuild::Node(e, p, ZV_FIELD(fields, btnConfirm), kBottom, kConfirmOffset, kConfirmSize);
                UiBuild::Image(confirm->gameObject(), kConfirmOff);
                auto* confirmButton = confirm->gameObject().AddComponent<engine::Button>();
                // The grey sprite already says "not yet"; no extra fading on top of it.
                confirmButton->SetTints(Palette::kButtonPlainTint, confirmButton->PressedTint(), Palette::kButtonPlainTint);
                // Starts disabled to match the grey sprite, as a fresh popup has no confirmed
                // selection to show until the bound key refreshes the button.
                confirmButton->SetInteractable(false);
                auto* caption = UiBuild::Fill(e, confirm->gameObject(), "txtConfirm");
                UiBuild::Label(caption->gameObject(), "Confirm", kConfirmFontSize);

                // Comes last, once the nodes named through ZV_FIELD exist, so that content,
                // petParent and btnConfirm can be filled in on the new component.
                fields.Fill(*root.AddComponent<PopupChoosePet>());
            }};
}

}  // namespace Zorvale
