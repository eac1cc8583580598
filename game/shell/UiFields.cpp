// Finding a layout's field objects by name.
#include "game/shell/UiFields.h"

#include <string>

#include "engine/core/Log.h"

namespace Zorvale::UiFieldsDetail {

// Resolves a field name to a single object for UiFields::Fill and reports what could not be bound.
// Both failures are logged under the view's name and leave the layout running with an empty field.
engine::GameObject* FindOnly(engine::GameObject& root, std::string_view name, std::string_view viewName) {
    engine::GameObject* found = nullptr;
    int count = 0;
    root.VisitSubtree(true, [&](engine::GameObject& go) {
        // Counts past the first match so duplicates are noticed: two matches leave the first in
        // found and count at 2, and the result is nullptr.
        if (go.Name() == name && count++ == 0) found = &go;
        return true;
    });
    if (count == 1) return found;
    engine::Log::Error(std::string(viewName) + ": " + std::to_string(count) + " objects named \"" + std::string(name) +
                       "\" for the field of that name; it stays empty");
    return nullptr;
}

void MissingComponent(std::string_view name, std::string_view viewName) {
    engine::Log::Error(std::string(viewName) + ": the object \"" + std::string(name) +
                       "\" lacks the component its field holds; it stays empty");
}

}  // namespace Zorvale::UiFieldsDetail
