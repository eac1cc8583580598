// An object template: a name and a builder that fills a fresh object (components, children).
#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

struct Template {
    std::string name;
    std::function<void(GameObject&)> build;
};

}  // namespace engine
