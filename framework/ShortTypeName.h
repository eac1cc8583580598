// The class name of a type without its namespaces ("PopupManager" for Zorvale::PopupManager), for messages.
#pragma once

#include <string>
#include <typeinfo>

namespace KLOFramework {

// Demangles a type_info name and drops the namespace and enclosing-class qualifiers of the outer name.
std::string ShortTypeNameOf(const std::type_info& type);

template <class T>
const std::string& ShortTypeName() {
    static const std::string name = ShortTypeNameOf(typeid(T));
    return name;
}

}  // namespace KLOFramework
