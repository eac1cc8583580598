// The training scene's HP panel.
#pragma once

#include "game/training/StatPanelView.h"

namespace Zorvale {

class HpStatView : public StatPanelView {
public:
    HpStatView() : StatPanelView(StatType::HP) {}
};

}  // namespace Zorvale
