// The progression folder's one registration at start-up: its popups and the pet-choice card. A new
// popup is one AddPopup line here beside its own files.
#pragma once

namespace Zorvale {

class GameRegistry;

class ProgressionFeature {
public:
    static void Register(GameRegistry& registry);
    // The stage map popup and its node template; called by Register once battles can be played to
    // their end (tests register it themselves meanwhile).
    static void RegisterStageMap(GameRegistry& registry);
};

}  // namespace Zorvale
