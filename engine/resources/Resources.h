// Loads assets by resource path: a slash-separated path under the asset root, written without extension.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    // The folder resource paths are resolved against ("assets" relative to the working folder until set).
    static void SetRoot(std::string dir);
    static const std::string& Root();

    // The contents of the first of <path>.csv, <path>.json, <path>.txt that exists.
    // A missing resource gives nullopt without logging: callers know what the resource was for.
    static std::optional<std::string> LoadText(std::string_view resourcePath);

    // The full file path of the first <path><extension> that exists, trying the extensions in order.
    static std::optional<std::string> ResolveFile(std::string_view resourcePath,
                                                  std::initializer_list<std::string_view> extensions);

    // True when the path stays inside the root: relative, no "..", no backslash, no NUL, not empty.
    static bool IsSafePath(std::string_view resourcePath);
};

}  // namespace engine
