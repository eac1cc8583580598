// One entry of a sound table: the clip's resource path and the volume it plays at.
#pragma once

#include <string>
#include <utility>

namespace KLOFramework {

struct AudioConfig {
    AudioConfig(std::string path, float volume) : path(std::move(path)), volume(volume) {}

    std::string path;
    float volume;  // 0 to 1
};

}  // namespace KLOFramework
