// A model bound to the application type App: it announces on the application it was handed, typed as App.
#pragma once

#include "framework/mvc/ModelBase.h"

namespace KLOFramework::MVC {

template <class App>
class Model : public ModelBase {
public:
    using ModelBase::ModelBase;

    AppBase* GetApp() const override { return HandedApp(); }
    // Instantiated only where it is called, so a model's header can leave App incomplete. What it was
    // handed must be an App.
    App* app() const { return static_cast<App*>(HandedApp()); }
};

}  // namespace KLOFramework::MVC
