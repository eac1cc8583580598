// The training scene's Armor panel.
#pragma once

#include "game/training/StatPanelView.h"

namespace Zorvale {

class ArmorStatView : public StatPanelView {
public:
    ArmorStatView() : StatPanelView(StatType::Armor) {}
};

}  // namespace Zorvale
