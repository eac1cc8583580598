// The listener list the bus keeps for one event type.
#pragma once

#include "framework/mvc/EventBase.h"
#include "framework/mvc/EventInvoker.h"

namespace KLOFramework::MVC {

class EventInkoverBase : public EventInvoker<const EventBase&> {
public:
    using EventInvoker<const EventBase&>::EventInvoker;
};

}  // namespace KLOFramework::MVC
