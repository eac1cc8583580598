// The training scene's Attack panel.
#pragma once

#include "game/training/StatPanelView.h"

namespace Zorvale {

class AttackStatView : public StatPanelView {
public:
    AttackStatView() : StatPanelView(StatType::Attack) {}
};

}  // namespace Zorvale
