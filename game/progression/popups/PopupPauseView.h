// The battle's pause menu. The battle stands still while it is open (BattleController::Pause); "Go on"
// closes it and the battle goes on from where it stood, "Leave" gives the stage up as a defeat and goes
// back to training. It opens and closes on real time, since the game's own time stands still behind it.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/mvc/IPopup.h"
#include "framework/mvc/View.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class PopupPauseView : public KLOFramework::MVC::View<ZVGame>, public KLOFramework::MVC::IPopup {
public:
    static constexpr const char* kTitle = "Paused";
    static constexpr const char* kMessage = "The battle waits for you.\nLeaving counts as a defeat.";

    // Set by the template.
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::Button> btnGoOn;
    engine::Ref<engine::Button> btnLeave;

    // Scale pattern on real time, with the open sound.
    void Open() override;
    // Scale pattern on real time with the close sound, then the popup is destroyed and the battle resumes.
    // Once closing (or leaving), taps do nothing.
    void Close() override;
    bool IsClosing() const { return closing_; }

    // The template the popup manager opens for PopupType::Pause.
    static engine::Template BuildTemplate();

protected:
    void OnViewInit() override;
    // However the menu goes (Go on, the end of the stage, a scene change, a restart), the battle never
    // stays paused behind it.
    void OnDestroy() override;

private:
    // Button, the stage given up, then the interstitial rule of a lost stage's way home.
    void Leave();

    bool closing_ = false;
    bool _hasLeft = false;
};

}  // namespace Zorvale
