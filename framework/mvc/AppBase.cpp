// The bus is made before the tick records; OnInit runs last, from Create.
#include "framework/mvc/AppBase.h"

namespace KLOFramework::MVC {

AppBase::AppBase() : _updateEvent(UpdateEvent, this), _fixedUpdateEvent(FixedUpdateEvent, this) {}

void AppBase::Update() {
    eventManager.Dispatch(_updateEvent);
    OnUpdate();
}

void AppBase::FixedUpdate() {
    eventManager.Dispatch(_fixedUpdateEvent);
    OnFixedUpdate();
}

}  // namespace KLOFramework::MVC
