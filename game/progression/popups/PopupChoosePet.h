// The pet choice popup of a new player: one card per starting pet, and a confirm button that is live
// once a card is selected. Confirming makes the chosen pet, loads the training board and closes.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/mvc/IPopup.h"
#include "framework/mvc/View.h"
#include "game/progression/popups/PetChooseView.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class PopupChoosePet : public KLOFramework::MVC::View<ZVGame>, public KLOFramework::MVC::IPopup {
public:
    // The cards stand in rows of this many, centred under petParent.
    static constexpr int kCardsPerRow = 3;

    // Set by the template.
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::RectTransform> petParent;
    engine::Ref<engine::Button> btnConfirm;

    // Scale pattern with the open sound.
    void Open() override;
    // Scale pattern with the close sound, then the popup is destroyed. Once closing, taps do nothing.
    void Close() override;

    bool IsClosing() const { return closing_; }
    // The cards, in the order of the first pets.
    const std::vector<engine::Ref<PetChooseView>>& Cards() const { return cards_; }

    // The template the popup manager opens for PopupType::ChoosePet.
    static engine::Template BuildTemplate();

protected:
    // Makes the cards, wires confirm, binds "btnConfirm-interactable", then opens.
    void OnViewInit() override;

private:
    void LoadCards();
    void OnConfirm();
    bool HasSelection() const;

    std::vector<engine::Ref<PetChooseView>> cards_;
    bool closing_ = false;
};

}  // namespace Zorvale
