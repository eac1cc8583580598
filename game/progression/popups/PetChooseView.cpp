// A pet card and its template.
#include "game/progression/popups/PetChooseView.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/Singleton.h"
#include "game/data/ConfigManager.h"
#include "game/models/ModelManager.h"
#include "game/progression/popups/PopupTransition.h"
#include "game/shell/PopupManager.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

using KLOFramework::Singleton;
using KLOFramework::MVC::EventBase;

namespace {

using namespace UiAnchor;
// Wide enough for the longest name at the smallest legible size inside the card's border.
constexpr engine::Vec2 kCardSize{160.f, 184.f};
// The glow reaches past the card on every side.
constexpr engine::Vec2 kGlowSize{206.f, 230.f};
constexpr engine::Vec2 kPetOffset{0.f, 16.f};
constexpr engine::Vec2 kPetSize{118.f, 118.f};
constexpr engine::Vec2 kNameOffset{0.f, -66.f};
constexpr engine::Vec2 kNameSize{156.f, 36.f};
constexpr int kNameFontSize = UiBuild::kSmallFont;

}  // namespace

// May be called before or after the view is initialised, and again for another pet. With a null
// model the name and picture are emptied and the card can be neither selected nor highlighted.
void PetChooseView::Set(std::shared_ptr<PetChooseModel> model) {
    _model = std::move(model);
    if (engine::Text* name = txtName.Get()) {
        std::string text;
        const ConfigManager* configs = Singleton<ConfigManager>::instance();
        // A new pet starts at HP level 1, in its first form: that form's name is the pet's.
        if (_model && configs && configs->evolutionConfig) {
            if (const EvolutionConfig::Stat* form = configs->evolutionConfig->GetStat(_model->PetId(), 1))
                text = form->name;
        }
        // Written even when no name was found, so a card that is set again does not keep the
        // previous pet's name.
        name->SetText(std::move(text));
    }
    // The picture and the glow are drawn by the listeners that OnViewInit adds, so before that
    // there is nothing to notify. Afterwards this call is what redraws them for the new model.
    if (IsInited()) NotifyAllDataChanged();
}

// The model that holds the player's current choice. It is separate from _model, which says which
// pet this card offers.
PetChooseModel* PetChooseView::Shared() const {
    ZVGame* game = app();
    ModelManager* models = game ? game->models() : nullptr;
    return models ? models->petChooseModel : nullptr;
}

bool PetChooseView::IsSelected() const {
    const PetChooseModel* shared = Shared();
    // Compared by pet id, since the card's model and the shared one are different objects.
    return _model && shared && _model->PetId() == shared->PetId();
}

void PetChooseView::OnViewInit() {
    engine::Ref<PetChooseView> self(this);
    if (engine::Button* button = btnSelect.Get())
        button->onClick().AddListener([self] {
            if (PetChooseView* view = self.Get()) view->OnSelect();
        });
    // The picture depends only on the card's own pet, so no model event is named here.
    AddDataKeyListen<engine::Image>("imgPet-sprite", imgPet.Get(),
                                    [this](engine::Image& image, const EventBase&) { ShowPet(image); });
    // The glow depends on the shared choice, so each card listens for its change. One tap thus
    // lights the tapped card and clears the one selected before, without the cards knowing each
    // other.
    AddDataKeyListen<engine::Image>(
        "imgGlow-active", imgGlow.Get(), [this](engine::Image& glow, const EventBase&) { ShowSelected(glow); },
        {PetChooseModel::dataChangedEvent});
}

// Changes only the shared model. The glow and the scale follow through its change event, which
// ends in ShowSelected.
void PetChooseView::OnSelect() {
    if (!_model) return;
    PopupTransition::PlayEffect(AudioType::Button);
    // The model raises "PetId" only when the value changes, so a tap on the selected card does nothing.
    if (PetChooseModel* shared = Shared()) shared->SetPetId(_model->PetId());
}

void PetChooseView::ShowPet(engine::Image& image) const {
    std::string sprite;
    const PopupManager* popups = Singleton<PopupManager>::instance();
    // A pet without a sprite becomes an empty string, which the next step turns into a clear
    // image.
    if (_model && popups) sprite = popups->GetPetSprite(_model->PetId()).value_or("");
    // Without a sprite an image draws a plain rect; show nothing instead.
    image.SetColor(sprite.empty() ? engine::Color::Clear() : engine::Color::White());
    // Moves the string away, so it must come after the emptiness test above.
    image.SetSprite(std::move(sprite));
}

void PetChooseView::ShowSelected(engine::Image& glow) {
    const bool selected = IsSelected();
    glow.gameObject().SetActive(selected);
    engine::Transform& t = transform();
    // Ends a scale tween that may still be running; after quick taps the old and new ones would
    // otherwise pull the same transform to different sizes.
    engine::DoKill(t);
    // Scales the root, so the face, picture, name and glow grow together. A card that is not
    // selected returns to 1.
    engine::DoScale(t, selected ? kSelectedScale : 1.f, kScaleSeconds);
}

engine::Template PetChooseView::BuildTemplate() {
    return {"PetChoose", [](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                engine::RectTransform::Ensure(root)->Set(kCentre, kCentre, kCentre, {}, kCardSize);
                UiFields<PetChooseView> fields;

                // Behind the card, so the card's face stays clear.
                auto* glow = UiBuild::Node(e, root, ZV_FIELD(fields, imgGlow), kCentre, {}, kGlowSize);
                UiBuild::Image(glow->gameObject(), "Sprites/UI/cardGlow")->SetRaycastTarget(false);
                // Starts hidden; ShowSelected turns it on when this card's pet is the chosen one.
                glow->gameObject().SetActive(false);

                // The card's face takes the tap for the whole card.
                auto* select = UiBuild::Fill(e, root, ZV_FIELD(fields, btnSelect));
                UiBuild::Image(select->gameObject(), "Sprites/UI/card");
                select->gameObject().AddComponent<engine::Button>();

                auto* pet = UiBuild::Node(e, root, ZV_FIELD(fields, imgPet), kCentre, kPetOffset, kPetSize);
                // Clear from the start, because an image without a sprite would show as a plain
                // rect until ShowPet runs.
                auto* petImage = UiBuild::Image(pet->gameObject(), "", engine::Color::Clear());
                petImage->SetPreserveAspect(true);
                // The picture covers much of the card's face and would otherwise take the taps
                // meant for the button.
                petImage->SetRaycastTarget(false);

                auto* name = UiBuild::Node(e, root, ZV_FIELD(fields, txtName), kCentre, kNameOffset, kNameSize);
                UiBuild::Label(name->gameObject(), "", kNameFontSize);

                // Comes last, so the nodes named through ZV_FIELD already exist when the view's
                // fields are filled.
                fields.Fill(*root.AddComponent<PetChooseView>());
            }};
}

}  // namespace Zorvale
