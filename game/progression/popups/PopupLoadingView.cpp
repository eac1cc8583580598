// The loading popup and its layout.
#include "game/progression/popups/PopupLoadingView.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Singleton.h"
#include "game/data/ConfigManager.h"
#include "game/models/ModelManager.h"
#include "game/shell/Palette.h"
#include "game/shell/PopupManager.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

using KLOFramework::Singleton;

namespace {

using namespace UiAnchor;
// Offsets are measured from the panel's centre, with y pointing up. The pet spans y from -50 to
// 190, the spinner from -143 to -47 and the label from -198 to -142, so the three stand almost
// edge to edge: moving or growing one means shifting the others.
constexpr engine::Vec2 kPanelSize{440.f, 520.f};
constexpr engine::Vec2 kPetOffset{0.f, 70.f};
constexpr engine::Vec2 kPetSize{240.f, 240.f};
constexpr engine::Vec2 kSpinnerOffset{0.f, -95.f};
constexpr engine::Vec2 kSpinnerSize{96.f, 96.f};
constexpr engine::Vec2 kLabelOffset{0.f, -170.f};
constexpr engine::Vec2 kLabelSize{400.f, 56.f};
constexpr int kLabelFontSize = 36;

}  // namespace

// Tries the current pet first and looks at the evolution table only when there is none. Either
// manager may be absent; the id then stays empty and so does the result.
std::string PopupLoadingView::PetSpritePath() {
    std::string petId;
    const ModelManager* models = Singleton<ModelManager>::instance();
    if (const PetModel* pet = models && models->petListModel ? models->petListModel->CurrentPet() : nullptr) {
        petId = pet->PetId();
    } else if (const ConfigManager* configs = Singleton<ConfigManager>::instance();
               configs && configs->evolutionConfig) {
        if (const EvolutionConfigItem* first = configs->evolutionConfig->GetConfigAt(0)) petId = first->petId;
    }
    // An empty result has three causes: no popup manager, no pet id, or no sprite for that id.
    // ShowPet treats them alike.
    const PopupManager* popups = Singleton<PopupManager>::instance();
    if (!popups || petId.empty()) return "";
    return popups->GetPetSprite(petId).value_or("");
}

// Static and handed its image, so the template can call it before a view exists and the key
// listener can call it later.
void PopupLoadingView::ShowPet(engine::Image& image) {
    std::string sprite = PetSpritePath();
    // Without a sprite an image draws a plain rect; show nothing instead.
    image.SetColor(sprite.empty() ? engine::Color::Clear() : engine::Color::White());
    // The string is moved only after the colour has been chosen from it; the other way round, the
    // emptiness test would read a moved-from string.
    image.SetSprite(std::move(sprite));
}

void PopupLoadingView::OnViewInit() {
    // The callback ignores the event and reads the models again through ShowPet, so it holds no
    // pet of its own.
    AddDataKeyListen<engine::Image>("imgPet-sprite", imgPet.Get(),
                                    [](engine::Image& image, const KLOFramework::MVC::EventBase&) {
                                        ShowPet(image);
                                    });
    // Each loop is one full turn of 360 degrees in kSpinSeconds, so it ends at the angle it began
    // with and the endless repeat shows no jump.
    if (goLoading) {
        engine::DoLocalRotate(goLoading->transform(), 360.f, kSpinSeconds, engine::RotateMode::FullTurns)
            .SetLoops(-1);
    }
}

void PopupLoadingView::Close() {
    if (closing_) return;
    closing_ = true;
    // The object may be gone by the time the fade ends, so destroy looks it up through the handle
    // then and does nothing when it finds none.
    engine::Ref<engine::GameObject> self(&gameObject());
    auto destroy = [self] {
        if (engine::GameObject* go = self.Get()) go->engine().Destroy(go);
    };
    // With no group to fade, the popup is destroyed at once rather than left covering the new
    // scene.
    engine::CanvasGroup* group = content.Get();
    if (!group) {
        destroy();
        return;
    }
    // Only the end of the fade destroys the popup, so the object lives on for kFadeOutSeconds
    // after Close returns.
    engine::DoFade(
        *group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.f,
        kFadeOutSeconds)
        .OnComplete(destroy);
}

engine::Template PopupLoadingView::BuildTemplate() {
    return {"PopupLoading", [](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                engine::RectTransform::Ensure(root)->Stretch();
                root.AddComponent<engine::Canvas>();
                auto* group = root.AddComponent<engine::CanvasGroup>();
                UiFields<PopupLoadingView> fields;

                // The backdrop takes every tap while the scene changes.
                UiBuild::Image(UiBuild::Fill(e, root, "backdrop")->gameObject(), "", Palette::kLoadingBackdrop);
                auto* panel = UiBuild::Node(e, root, "panel", kCentre, {}, kPanelSize);
                UiBuild::Image(panel->gameObject(), "Sprites/UI/panel");
                auto* pet =
                    UiBuild::Node(e, panel->gameObject(), ZV_FIELD(fields, imgPet), kCentre, kPetOffset, kPetSize);
                // Drawn at once: the popup is on screen a frame before its view initialises.
                auto* petImage = UiBuild::Image(pet->gameObject(), "");
                ShowPet(*petImage);
                petImage->SetPreserveAspect(true);
                petImage->SetRaycastTarget(false);
                auto* spinner = UiBuild::Node(e, panel->gameObject(), ZV_FIELD(fields, goLoading), kCentre,
                                              kSpinnerOffset, kSpinnerSize);
                UiBuild::Image(spinner->gameObject(), "Sprites/UI/spinner")->SetRaycastTarget(false);
                auto* label = UiBuild::Node(e, panel->gameObject(), "txtLoading", kCentre, kLabelOffset, kLabelSize);
                UiBuild::Label(label->gameObject(), "Loading...", kLabelFontSize);

                // The view is added last, so the nodes named through ZV_FIELD already exist when
                // Fill connects them to its members.
                auto* view = root.AddComponent<PopupLoadingView>();
                fields.Fill(*view);
                // The fading group is on the popup's own object.
                view->content = engine::Ref<engine::CanvasGroup>(group);
            }};
}

}  // namespace Zorvale
