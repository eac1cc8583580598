// A view bound to the application type App, found through its single instance.
#pragma once

#include "framework/Singleton.h"
#include "framework/mvc/ViewBase.h"

namespace KLOFramework::MVC {

template <class App>
class View : public ViewBase {
public:
    AppBase* GetApp() const override { return Singleton<App>::instance(); }
    App* app() const { return Singleton<App>::instance(); }
};

}  // namespace KLOFramework::MVC
