// The settings popup: a switch for sound effects and one for music, each showing its state as an image
// and "On" or "Off". Each switch writes the settings model as it changes it; music follows at once.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/mvc/IPopup.h"
#include "framework/mvc/View.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class SettingModel;

class PopupSettingView : public KLOFramework::MVC::View<ZVGame>, public KLOFramework::MVC::IPopup {
public:
    static constexpr const char* kTextOn = "On";
    static constexpr const char* kTextOff = "Off";

    // Set by the template.
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnSound;
    engine::Ref<engine::Image> imgBtnSound;
    engine::Ref<engine::Text> txtSound;
    engine::Ref<engine::Button> btnMusic;
    engine::Ref<engine::Image> imgBtnMusic;
    engine::Ref<engine::Text> txtMusic;
    // Sprite paths of the switch images.
    std::string sprOn;
    std::string sprOff;

    // Scale pattern with the open sound.
    void Open() override;
    // Scale pattern with the close sound, then the popup is destroyed. Once closing, taps do nothing.
    void Close() override;

    bool IsClosing() const { return closing_; }

    // The template the popup manager opens for PopupType::Setting.
    static engine::Template BuildTemplate();

protected:
    // Wires the three buttons, binds the two switch keys, then opens.
    void OnViewInit() override;

private:
    void OnSound();
    void OnMusic();
    SettingModel* Settings() const;
    void WriteSettings() const;
    void ShowSwitch(engine::Image& image, const engine::Ref<engine::Text>& label, bool on) const;

    bool closing_ = false;
};

}  // namespace Zorvale
