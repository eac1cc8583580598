// The progression folder's one registration at start-up: its popups and the pet-choice card. A new
// popup is one AddPopup line here beside its own files.
#pragma once

namespace Zorvale {

class GameRegistry;

class ProgressionFeature {
public:
    static void Register(GameRegistry& registry);
};

}  // namespace Zorvale
