// One card of the pet choice popup: the pet's picture, its name, and a glow while it is the selected
// pet. A selected card grows to 1.3; the others stand at 1. A tap selects the card's pet.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/mvc/View.h"
#include "game/models/PetChooseModel.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class PetChooseView : public KLOFramework::MVC::View<ZVGame> {
public:
    // Where the card template is registered; the popup manager's pet choice template names it.
    static constexpr const char* kTemplatePath = "Prefabs/PetChoose";
    static constexpr float kSelectedScale = 1.3f;
    static constexpr float kScaleSeconds = 0.2f;

    // Set by the template.
    engine::Ref<engine::Image> imgPet;
    engine::Ref<engine::Image> imgGlow;
    engine::Ref<engine::Button> btnSelect;
    // The pet's display name; not bound to a key, it never changes once the card has its model.
    engine::Ref<engine::Text> txtName;

    // Gives the card its pet. A card that has initialised refreshes at once.
    void Set(std::shared_ptr<PetChooseModel> model);
    const PetChooseModel* Model() const { return _model.get(); }
    // This card's pet is the shared selection.
    bool IsSelected() const;

    // The card template at kTemplatePath.
    static engine::Template BuildTemplate();

protected:
    void OnViewInit() override;

private:
    void OnSelect();
    void ShowPet(engine::Image& image) const;
    void ShowSelected(engine::Image& glow);
    PetChooseModel* Shared() const;

    std::shared_ptr<PetChooseModel> _model;
};

}  // namespace Zorvale
