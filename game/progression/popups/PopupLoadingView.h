// The loading popup: covers a scene change with the player's pet and a turning spinner, and fades out
// when the new scene is there. It has no open animation.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/mvc/IPopup.h"
#include "framework/mvc/View.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class PopupLoadingView : public KLOFramework::MVC::View<ZVGame>, public KLOFramework::MVC::IPopup {
public:
    static constexpr float kSpinSeconds = 1.f;
    static constexpr float kFadeOutSeconds = 0.3f;

    // The canvas group over the whole popup, the pet's picture and the spinner; set by the template.
    engine::Ref<engine::CanvasGroup> content;
    engine::Ref<engine::Image> imgPet;
    engine::Ref<engine::GameObject> goLoading;

    // Does nothing: the popup is shown as the template draws it.
    void Open() override {}
    // Fades the content out, then destroys the popup. A second call while fading does nothing.
    void Close() override;

    // The sprite shown: the current pet's icon, or before any pet the first evolution row's pet.
    static std::string PetSpritePath();

    // The template the popup manager opens for PopupType::Loading.
    static engine::Template BuildTemplate();

protected:
    void OnViewInit() override;

private:
    static void ShowPet(engine::Image& image);

    bool closing_ = false;
};

}  // namespace Zorvale
