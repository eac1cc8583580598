// A stat's level and the experience gathered towards the next level.
#pragma once

namespace Zorvale {

struct StatProgress {
    int level = 1;
    double exp = 0;

    bool operator==(const StatProgress&) const = default;
};

}  // namespace Zorvale
