// A table that can load itself; the registry holds every table through this.
#pragma once

namespace KLOFramework::Config {

class IConfigs {
public:
    virtual ~IConfigs() = default;
    virtual void Load() = 0;
};

}  // namespace KLOFramework::Config
