// The start scene's view: once the start scene's hooks have run, it asks the battle controller for
// the first switch, to the training scene.
#pragma once

#include "framework/mvc/View.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class LoadingView : public KLOFramework::MVC::View<ZVGame> {
protected:
    void OnViewInit() override;
};

}  // namespace Zorvale
