// One row type of a table: reads its cells in column order and names its id.
#pragma once

#include <string>

#include "framework/config/IConfigReader.h"

namespace KLOFramework::Config {

class IConfigItem {
public:
    virtual ~IConfigItem() = default;

    // Must read exactly as many cells as the table has columns; every later row shifts otherwise.
    virtual void OnReadImpl(IConfigReader& reader) = 0;
    virtual std::string GetId() const = 0;
};

}  // namespace KLOFramework::Config
