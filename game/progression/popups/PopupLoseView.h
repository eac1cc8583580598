// The lost stage's popup: home or retry, either of which may first show an interstitial ad.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/mvc/IPopup.h"
#include "framework/mvc/View.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class PopupLoseView : public KLOFramework::MVC::View<ZVGame>, public KLOFramework::MVC::IPopup {
public:
    // Set by the template.
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnRetry;

    // Scale pattern, without a sound.
    void Open() override;
    // Scale pattern with the close sound, then the popup is destroyed.
    void Close() override;
    bool IsClosing() const { return closing_; }

    // The template the popup manager opens for PopupType::Lose.
    static engine::Template BuildTemplate();

    // The interstitial rule of every way out of a lost stage (Home, Retry, and Leave in the battle's pause
    // menu): below the daily limit, an ad when one may be shown, and the count rises either way (the user
    // record is written).
    static void InterstitialRule(ZVGame* game);

protected:
    void OnViewInit() override;

private:
    // Button, then the interstitial rule; the choice itself follows.
    void BeforeLeaving();

    bool closing_ = false;
    bool _hasLeft = false;
};

}  // namespace Zorvale
