// Implemented by every popup component. Open shows it; Close hides it and must end with the destruction
// of the popup's object, which is how the popup manager learns that it is gone.
#pragma once

namespace KLOFramework::MVC {

class IPopup {
public:
    virtual ~IPopup() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

}  // namespace KLOFramework::MVC
